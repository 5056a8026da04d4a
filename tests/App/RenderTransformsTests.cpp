/*
 * Checks two image-drawing helpers. RenderTransforms draws a shared KvImage8 into another through
 * a QTransform. With the identity it clears the destination and copies the top-left overlap; with
 * a move it draws over what is there, keeping colour bytes as they are and combining alpha
 * source-over. TransformImage does the same for QImage pictures: it converts other formats to
 * ARGB32 and detaches the caller's picture before drawing. Pixel(image, i) reads the four bytes of
 * pixel number y * width + x.
 */
#include "Modules/App/Render/Steps/RenderTransforms.h"

#include "App/RenderStepTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;

// Builds a pure translation; whole-pixel offsets make each source pixel land on exactly one
// destination pixel, so results can be compared byte for byte.
QTransform Translation(double dx, double dy)
{
    QTransform transform;
    transform.translate(dx, dy);
    return transform;
}

TEST(RenderTransformsTest, IdentityClearsAndCopiesTheTopLeftOverlap)
{
    auto const source = MakeNoiseImage(3, 2);
    auto const larger = MakeFilledImage(5, 4, {9, 9, 9, 9});
    helper::RenderTransforms(source, larger, QTransform(), true);
    for (unsigned int y = 0; y < 4; ++y) {
        for (unsigned int x = 0; x < 5; ++x) {
            // Inside the 3 x 2 source the destination holds the source's pixel; everywhere else
            // the 9s were cleared to four zero bytes.
            Bytes const expected = (x < 3 && y < 2) ? Pixel(*source, y * 3 + x) : Bytes(4, 0);
            EXPECT_EQ(Pixel(*larger, y * 5 + x), expected) << x << ", " << y;
        }
    }

    auto const smaller = MakeFilledImage(2, 1, {9, 9, 9, 9});
    helper::RenderTransforms(source, smaller, QTransform(), false);
    // The 2 x 1 destination receives the first two pixels of the source's top row and nothing of
    // its second row.
    EXPECT_EQ(Pixels(*smaller), (Bytes {Pixel(*source, 0)[0], Pixel(*source, 0)[1], Pixel(*source, 0)[2],
                                        Pixel(*source, 0)[3], Pixel(*source, 1)[0], Pixel(*source, 1)[1],
                                        Pixel(*source, 1)[2], Pixel(*source, 1)[3]}));
}

TEST(RenderTransformsTest, WholePixelMoveCopiesColourAndAlphaExactly)
{
    // Pixel 0 is transparent with a colour; the others are opaque or half covered.
    auto const source = MakeImage(3, 1, {50, 100, 200, 0, 1, 2, 3, 255, 40, 50, 60, 128});
    // Smooth and unsmoothed drawing must agree exactly for a whole-pixel move.
    for (bool smooth : {false, true}) {
        auto const destination = MakeFilledImage(5, 2, {7, 7, 7, 0});
        helper::RenderTransforms(source, destination, Translation(1, 1), smooth);
        EXPECT_EQ(Pixel(*destination, 0), (Bytes {7, 7, 7, 0})) << "column 0 keeps what the caller filled in";
        EXPECT_EQ(Pixel(*destination, 1), (Bytes {7, 7, 7, 0})) << "row 0 is not covered";
        // Destination pixel 6 is (1, 1), where source pixel 0 lands after the (1, 1) move; pixels
        // 7 and 8 take source pixels 1 and 2, and pixel 9 at (4, 1) lies beyond the source.
        EXPECT_EQ(Pixel(*destination, 6), (Bytes {50, 100, 200, 0})) << "colour kept where alpha is 0";
        EXPECT_EQ(Pixel(*destination, 7), (Bytes {1, 2, 3, 255}));
        EXPECT_EQ(Pixel(*destination, 8), (Bytes {40, 50, 60, 128})) << "colour never darkened by alpha";
        EXPECT_EQ(Pixel(*destination, 9), (Bytes {7, 7, 7, 0}));
    }
}

TEST(RenderTransformsTest, AlphaIsASourceOverDrawOntoTheFormerAlpha)
{
    auto const source = MakeImage(1, 1, {10, 20, 30, 128});
    auto const destination = MakeFilledImage(2, 1, {0, 0, 0, 128});
    helper::RenderTransforms(source, destination, Translation(1, 0), false);
    Bytes const drawn = Pixel(*destination, 1);
    EXPECT_EQ(Bytes(drawn.begin(), drawn.begin() + 3), (Bytes {10, 20, 30}));
    // The alpha follows source-over, 128 + 128 * (255 - 128) / 255 = 191.75, about 192, while the
    // colour bytes are the source's own.
    EXPECT_NEAR(drawn[3], 128 + 128 * (255 - 128) / 255.0, 1.0); // 192
    EXPECT_EQ(Pixel(*destination, 0), (Bytes {0, 0, 0, 128}));
}

TEST(RenderTransformsTest, EmptyOrMissingImagesDrawNothing)
{
    auto const destination = MakeFilledImage(2, 2, {5, 5, 5, 5});
    Bytes const before = Pixels(*destination);
    // A zero-width image, a null source and a null destination must each return without touching
    // anything.
    auto const empty = std::make_shared<KvImage8>(0, 3, kvn::image::KvChannelOrderBGRA, true);
    EXPECT_NO_THROW(helper::RenderTransforms(empty, destination, Translation(1, 0), true));
    EXPECT_NO_THROW(helper::RenderTransforms(nullptr, destination, Translation(1, 0), true));
    EXPECT_NO_THROW(helper::RenderTransforms(MakeNoiseImage(2, 2), nullptr, QTransform(), true));
    EXPECT_EQ(Pixels(*destination), before);
}

TEST(RenderTransformsTest, IdentityIgnoresSourcesOfAnotherLayout)
{
    // A source in ARGB channel order does not match the BGRA destination, so even the identity
    // leaves the destination's 5s in place rather than clearing them.
    auto const source = MakeNoiseImage(2, 2, 7, kvn::image::KvChannelOrderARGB);
    auto const destination = MakeFilledImage(2, 2, {5, 5, 5, 5});
    helper::RenderTransforms(source, destination, QTransform(), true);
    EXPECT_EQ(Pixels(*destination), Bytes(16, 5));
}

TEST(TransformImageTest, DrawsIntoTheCallersPicture)
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.fill(qRgba(200, 100, 50, 0));
    source.setPixel(1, 1, qRgba(1, 2, 3, 255));
    QImage destination(4, 3, QImage::Format_ARGB32);
    destination.fill(0);
    // This picture is implicitly shared with destination; because the helper writes into a
    // detached copy, it must still read 0 afterwards.
    QImage const shared = destination; // shares the pixels until the drawing

    helper::TransformImage(source, destination, Translation(2, 1), true);
    // Source (0, 0) moves to (2, 1) with its colour kept although its alpha is 0, and source (1,
    // 1) moves to (3, 2).
    EXPECT_EQ(destination.pixel(2, 1), qRgba(200, 100, 50, 0));
    EXPECT_EQ(destination.pixel(3, 2), qRgba(1, 2, 3, 255));
    EXPECT_EQ(destination.pixel(1, 1), 0u);
    EXPECT_EQ(shared.pixel(3, 2), 0u);
    EXPECT_EQ(source.pixel(0, 0), qRgba(200, 100, 50, 0)); // the source is only read
}

TEST(TransformImageTest, PicturesInOtherFormatsAreConvertedFirst)
{
    QImage source(2, 1, QImage::Format_RGB888); // three bytes a pixel: read as ARGB32 only after converting
    source.fill(QColor(10, 20, 30));
    QImage destination(3, 1, QImage::Format_RGB32);
    destination.fill(Qt::black);
    helper::TransformImage(source, destination, Translation(1, 0), false);
    EXPECT_EQ(destination.format(), QImage::Format_ARGB32);
    // An RGB32 pixel filled with black reads back as opaque black, and (2, 0) receives source
    // pixel (1, 0) after the one-pixel move.
    EXPECT_EQ(destination.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(destination.pixel(2, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(source.format(), QImage::Format_RGB888);
}

} // namespace
} // namespace tsr::app
