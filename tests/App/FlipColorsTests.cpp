/*
 * Checks that helper::FlipColors reverses the byte order within each four-byte pixel of a render
 * image or a QImage, so a second call restores the pixels. A null image, or a QImage format
 * without four bytes a pixel, is left alone.
 */
#include "Modules/App/Render/Steps/FlipColors.h"

#include "App/RenderStepTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;

TEST(FlipColorsTest, ReversesTheBytesOfEveryPixelAndBack)
{
    RenderImagePtr image = MakeImage(3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    helper::FlipColors(image);
    EXPECT_EQ(Pixels(static_cast<KvImage8&>(*image)), (Bytes {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}));
    helper::FlipColors(image);
    EXPECT_EQ(Pixels(static_cast<KvImage8&>(*image)), (Bytes {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    RenderImagePtr none;
    // A null pointer must pass without effect.
    helper::FlipColors(none);
}

TEST(FlipColorsTest, PicturesRowByRow)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 40)); // bytes 30, 20, 10, 40
    QImage const original = picture;
    helper::FlipColors(picture);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture.pixel(x, y), qRgba(20, 10, 40, 30)) << x << ", " << y;
    }
    EXPECT_EQ(original.pixel(0, 0), qRgba(10, 20, 30, 40)); // a shared copy keeps its pixels
    helper::FlipColors(picture);
    EXPECT_EQ(picture, original);

    QImage grey(3, 2, QImage::Format_Grayscale8); // not four bytes a pixel: left alone
    grey.fill(7);
    helper::FlipColors(grey);
    EXPECT_EQ(grey.pixelColor(2, 1), QColor(7, 7, 7));
}

} // namespace
} // namespace tsr::app
