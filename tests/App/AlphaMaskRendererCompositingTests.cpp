// Applying a foreground's masks to an image's alpha: the combination rule, the bands of rows,
// the three entry points and the preview cache.

#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"

#include "Modules/App/Model/Masks/MaskList.h"

#include "MaskRenderTestSupport.h"

#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace tsr::app {
namespace {

using kvn::image::KvImage8;
using test::Alphas;
using test::AlphaAt;
using test::Colours;
using test::CornerMask;
using test::MaskOptions;
using test::MaskTables;
using test::PatternImage;
using test::Rectangle;
using test::ScopedCoreCount;

QPainterPath RectPath(double left, double top, double width, double height)
{
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

MaskList ListOf(std::vector<std::shared_ptr<Mask>> const& masks)
{
    MaskList list;
    for (auto const& mask : masks)
        list.Add(mask);
    return list;
}

// Each case pairs a mask mode with the new alpha expected for an old alpha a and a coverage m.
// Three cases use 255 - m, and only the inverted remove mask uses m directly.
TEST(AlphaMaskCompositingTest, CoverageCombinesIntoAlphaByTheMaskMode)
{
    struct Case {
        bool remove;
        bool inverted;
        std::function<int(int, int)> rule;
    };
    // Worked for alpha 100 and coverage 60: a retain mask gives max(100, 195) = 195, a remove mask
    // gives min(100, 195) = 100, and an inverted remove mask gives min(100, 60) = 60.
    const std::vector<Case> cases{
        {false, false, [](int a, int m) { return std::max(a, 255 - m); }},
        {false, true, [](int a, int m) { return std::max(a, 255 - m); }},
        {true, false, [](int a, int m) { return std::min(a, 255 - m); }},
        {true, true, [](int a, int m) { return std::min(a, m); }},
    };
    const std::vector<unsigned char> alphas{0, 100, 255};
    const std::vector<unsigned char> coverages{0, 60, 255};
    for (Case const& c : cases) {
        // Every alpha against every coverage, one pair a pixel; 9 pixels on a row are more than a
        // block of the vector path on some rows and less on others.
        for (unsigned int width : {9u, 41u}) {
            auto image = PatternImage(width, 2, 0);
            auto coverage = std::make_shared<AlphaMask>(width, 2, true);
            // Alpha cycles with every pixel and coverage with every third pixel, so each run of
            // nine pixels holds all nine pairs. For example, pixel 4 has alpha alphas[1] = 100 and
            // coverage coverages[1] = 60.
            for (unsigned int i = 0; i < width * 2; ++i) {
                image->Buffer()[i * 4 + 3] = alphas[i % 3];
                coverage->Buffer()[i] = coverages[(i / 3) % 3];
            }
            // The colours are taken before compositing to show that only the alpha byte, at offset
            // 3 of each 4-byte pixel, is written.
            const auto colours = Colours(*image);
            EXPECT_TRUE(AlphaMaskRenderer::CompositeMask(coverage, image, c.remove, c.inverted));
            for (unsigned int i = 0; i < width * 2; ++i)
                ASSERT_EQ(image->Buffer()[i * 4 + 3], c.rule(alphas[i % 3], coverages[(i / 3) % 3]))
                    << "remove " << c.remove << " inverted " << c.inverted << " pixel " << i;
            EXPECT_EQ(Colours(*image), colours);
        }
    }
}

TEST(AlphaMaskCompositingTest, OnlyTheOverlapOfImageAndCoverageIsCombined)
{
    // A 5 x 4 image with alpha 200 meets a 3 x 2 coverage, so only the top-left 3 x 2 pixels
    // overlap.
    auto image = PatternImage(5, 4, 200);
    auto coverage = std::make_shared<AlphaMask>(3, 2, true); // all 0: a remove mask clears nothing...
    std::memset(coverage->Buffer(), 255, coverage->BufferSize()); // ...255 clears everything it covers
    // For a remove mask that is not inverted, the overlap gets min(200, 255 - 255) = 0. Every
    // pixel outside it keeps 200.
    EXPECT_TRUE(AlphaMaskRenderer::CompositeMask(coverage, image, true, false));
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 5; ++x)
            ASSERT_EQ(AlphaAt(*image, x, y), x < 3 && y < 2 ? 0 : 200) << x << "," << y;

    // A buffer larger than the image is read only where the image has pixels.
    auto small = PatternImage(2, 1, 200);
    auto wide = std::make_shared<AlphaMask>(7, 3, false);
    std::memset(wide->Buffer(), 255, wide->BufferSize());
    // The call still reports success when the coverage is wider and taller than the image, and
    // both image pixels end at 0.
    EXPECT_TRUE(AlphaMaskRenderer::CompositeMask(wide, small, true, false));
    EXPECT_EQ(Alphas(*small), (std::vector<unsigned char>{0, 0}));
}

TEST(AlphaMaskCompositingTest, BandsGiveTheSameResultOnAnyNumberOfWorkers)
{
    // 3 rows on 8 workers leaves workers without rows; 37 x 23 splits unevenly.
    for (auto size : {std::pair{37u, 3u}, std::pair{37u, 23u}, std::pair{1u, 1u}}) {
        // Coverage i * 37 wrapped to a byte makes neighbouring pixels differ, so a band that
        // started on the wrong row would change the result.
        auto coverage = std::make_shared<AlphaMask>(size.first, size.second, false);
        for (std::uint64_t i = 0; i < coverage->BufferSize(); ++i)
            coverage->Buffer()[i] = static_cast<unsigned char>(i * 37);
        std::vector<unsigned char> expected;
        for (std::uint64_t i = 0; i < coverage->BufferSize(); ++i)
            expected.push_back(std::min<unsigned char>(150, coverage->Buffer()[i]));
        for (int count : {1, 3, 8}) {
            // Each worker count runs on a fresh image, so one run's output never feeds the next.
            ScopedCoreCount cores(count);
            auto image = PatternImage(size.first, size.second, 150);
            EXPECT_TRUE(AlphaMaskRenderer::CompositeMask(coverage, image, true, true));
            EXPECT_EQ(Alphas(*image), expected) << size.first << "x" << size.second << " on " << count;
        }
    }
}

TEST(AlphaMaskCompositingTest, RemoveMaskClearsItsInsideAndLowersItsEdge)
{
    // The opaque 12 x 10 image meets a triangle with corners (2,2), (10.5,2) and (2,8.5). Pixel
    // (3,3) lies inside it, and (11,9) and (0,0) lie outside. Default options give a remove mask.
    auto image = PatternImage(12, 10, 255);
    const auto list = ListOf({CornerMask({QPointF(2, 2), QPointF(10.5, 2), QPointF(2, 8.5)})});
    // An empty crop path, an identity transform and no downsampling draw the coverage at image
    // size.
    AlphaMaskRenderer::ApplyAlphaMasks(list, image, MaskTables(), QTransform(), QPainterPath(),
                                       kvn::image::KvDownsampleNone);
    EXPECT_EQ(AlphaAt(*image, 3, 3), 0);
    EXPECT_EQ(AlphaAt(*image, 11, 9), 255);
    EXPECT_EQ(AlphaAt(*image, 0, 0), 255);
    // The corners at 10.5 and 8.5 put the slanted edge across pixels, so antialiasing must leave
    // some alphas strictly between 0 and 255.
    int partial = 0;
    for (int alpha : Alphas(*image))
        partial += alpha > 0 && alpha < 255;
    EXPECT_GT(partial, 0);
}

TEST(AlphaMaskCompositingTest, RetainMaskGivesBackAlphaOnlyInsideTheCropRegion)
{
    // The outline covers columns 2..9, the crop region columns 0..5.
    MaskOptions retain;
    retain.remove = false;
    const auto crop = RectPath(0, 0, 6, 8);
    // The image starts fully transparent, so any alpha of 255 can only come from the retain mask.
    auto image = PatternImage(12, 8, 0);
    AlphaMaskRenderer::ApplyExportAlphaMasks(ListOf({CornerMask(Rectangle(2, 1, 10, 7), retain)}), image,
                                             MaskTables(), QTransform(), crop);
    // Pixel (3,3) is inside both the outline and the crop region. Pixel (8,3) is inside the
    // outline only, and (0,3) is inside the crop region only.
    EXPECT_EQ(AlphaAt(*image, 3, 3), 255);
    EXPECT_EQ(AlphaAt(*image, 8, 3), 0);
    EXPECT_EQ(AlphaAt(*image, 0, 3), 0);

    // After a remove mask with the same outline, the retain mask makes the inside opaque again,
    // but only within the crop region.
    auto opaque = PatternImage(12, 8, 255);
    const auto colours = Colours(*opaque);
    AlphaMaskRenderer::ApplyExportAlphaMasks(
        ListOf({CornerMask(Rectangle(2, 1, 10, 7)), CornerMask(Rectangle(2, 1, 10, 7), retain)}), opaque,
        MaskTables(), QTransform(), crop);
    // The remove mask clears columns 2..9, and the retain mask then restores the columns of the
    // outline inside the crop region. Column 8 therefore stays cleared, while column 11, outside
    // the outline, stays opaque.
    EXPECT_EQ(AlphaAt(*opaque, 3, 3), 255);
    EXPECT_EQ(AlphaAt(*opaque, 8, 3), 0);
    EXPECT_EQ(AlphaAt(*opaque, 11, 3), 255);
    // Neither mask touches the colour bytes.
    EXPECT_EQ(Colours(*opaque), colours);
}

TEST(AlphaMaskCompositingTest, DisabledOpenAndEmptyListsChangeNothingAndCacheNothing)
{
    MaskOptions disabled;
    disabled.enabled = false;
    MaskOptions open;
    open.closed = false;
    const auto off = CornerMask(Rectangle(0, 0, 8, 8), disabled);
    const auto unfinished = CornerMask(Rectangle(0, 0, 8, 8), open);
    // A disabled mask and an open mask share one list; neither may change alpha.
    const auto list = ListOf({off, unfinished});

    // Only the cached entry point could leave cache entries behind, so this renderer is what the
    // checks below inspect.
    AlphaMaskRenderer renderer(8, 8, kvn::image::KvDownsampleQuarter);
    auto image = PatternImage(8, 8, 255);
    const auto before = test::Bytes(*image);
    renderer.ApplyCachedAlphaMasks(list, image, MaskTables(), QTransform(), QPainterPath(),
                                   kvn::image::KvDownsampleNone);
    AlphaMaskRenderer::ApplyAlphaMasks(list, image, MaskTables(), QTransform(), QPainterPath(),
                                       kvn::image::KvDownsampleNone);
    AlphaMaskRenderer::ApplyExportAlphaMasks(MaskList(), image, MaskTables(), QTransform(), QPainterPath());
    // All three entry points, including the export call on an empty list, must leave every byte as
    // it was.
    EXPECT_EQ(test::Bytes(*image), before);
    EXPECT_FALSE(renderer.HasMaskCache(off->Id()));
    EXPECT_FALSE(renderer.HasMaskCache(unfinished->Id()));
}

TEST(AlphaMaskCompositingTest, MissingOrEmptyImagesAreNothingToDo)
{
    const auto list = ListOf({CornerMask(Rectangle(0, 0, 8, 8))});
    AlphaMaskRenderer renderer(8, 8, kvn::image::KvDownsampleQuarter);
    // This is a null image pointer.
    AlphaMaskRenderer::ImagePtr none;
    renderer.ApplyCachedAlphaMasks(list, none, MaskTables(), QTransform(), QPainterPath(),
                                   kvn::image::KvDownsampleNone);
    AlphaMaskRenderer::ApplyExportAlphaMasks(list, none, MaskTables(), QTransform(), QPainterPath());
    // Zero width with five rows gives an image that has no pixels.
    AlphaMaskRenderer::ImagePtr empty = std::make_shared<KvImage8>(0, 5, kvn::image::KvChannelOrderBGRA, true);
    AlphaMaskRenderer::ApplyAlphaMasks(list, empty, MaskTables(), QTransform(), QPainterPath(),
                                       kvn::image::KvDownsampleNone);
    // The cached call got a null image, so no coverage was drawn or stored for the mask.
    EXPECT_FALSE(renderer.HasMaskCache((*list.Begin())->Id()));
    // A null coverage is reported as failure.
    EXPECT_FALSE(AlphaMaskRenderer::CompositeMask(nullptr, empty, true, false));
}

TEST(AlphaMaskCompositingTest, CachedCoverageIsDrawnOncePerScaleUntilInvalidated)
{
    // Moving the outline without invalidating shows which buffer is reused: the stale outline.
    const auto mask = CornerMask(Rectangle(0, 0, 2, 2));
    const auto list = ListOf({mask});
    // A 16 x 12 window with quarter buffers makes the quarter buffer 4 x 3. This matches the
    // images passed with KvDownsampleQuarter.
    AlphaMaskRenderer renderer(16, 12, kvn::image::KvDownsampleQuarter);
    const auto apply = [&](kvn::image::KvDownsampleFactor factor, unsigned int width, unsigned int height) {
        auto image = PatternImage(width, height, 255);
        // At full size the outline is scaled by 4, so the same mask covers the same part of the
        // picture at both scales.
        const QTransform transform = factor == kvn::image::KvDownsampleNone ? QTransform::fromScale(4, 4)
                                                                             : QTransform();
        renderer.ApplyCachedAlphaMasks(list, image, MaskTables(), transform, QPainterPath(), factor);
        return Alphas(*image);
    };
    // The first quarter-scale call draws and caches the square 0..2, so pixel (0,0) is cleared.
    const auto first = apply(kvn::image::KvDownsampleQuarter, 4, 3);
    EXPECT_EQ(first[0], 0);
    EXPECT_TRUE(renderer.HasMaskCache(mask->Id()));

    // The outline moves to (2,1)-(4,3) without invalidating the cache, so the quarter call reuses
    // the cached buffer and returns the same alphas.
    mask->Clear();
    for (QPointF corner : Rectangle(2, 1, 4, 3))
        mask->Add(std::make_shared<MaskHandle>(corner));
    EXPECT_EQ(apply(kvn::image::KvDownsampleQuarter, 4, 3), first);
    // The full-size buffer has never been drawn: it gets the moved outline.
    const auto full = apply(kvn::image::KvDownsampleNone, 16, 12);
    EXPECT_EQ(full[0], 255);
    EXPECT_EQ(full[std::size_t(5) * 16 + 9], 0);

    // Invalidating this id forces a redraw: (2,1) is now inside the outline and (0,0) outside.
    renderer.InvalidateMaskCache(mask->Id());
    const auto redrawn = apply(kvn::image::KvDownsampleQuarter, 4, 3);
    EXPECT_NE(redrawn, first);
    EXPECT_EQ(redrawn[0], 255);
    EXPECT_EQ(redrawn[std::size_t(1) * 4 + 2], 0);

    // An empty outline draws no coverage after everything is invalidated, so all 12 quarter pixels
    // stay at 255.
    mask->Clear();
    renderer.InvalidateAllMaskCache();
    EXPECT_EQ(apply(kvn::image::KvDownsampleQuarter, 4, 3), std::vector<unsigned char>(12, 255));

    // This drops the entry that the calls above created.
    renderer.RemoveMaskCache(mask->Id());
    EXPECT_FALSE(renderer.HasMaskCache(mask->Id()));
}

TEST(AlphaMaskCompositingTest, QuarterBuffersRoundTheWindowSizeUp)
{
    // A remove mask far larger than the picture clears every pixel its buffer covers.
    const auto list = ListOf({CornerMask(Rectangle(-10, -10, 1000, 1000))});
    // Quarter buffers rounded up are 320 x 256, since 1279 / 4 = 319.75 and 1023 / 4 = 255.75.
    // That is one column and one row short of the 321 x 257 image.
    AlphaMaskRenderer renderer(1279, 1023, kvn::image::KvDownsampleQuarter);
    auto image = PatternImage(321, 257, 255);
    renderer.ApplyCachedAlphaMasks(list, image, MaskTables(), QTransform(), QPainterPath(),
                                   kvn::image::KvDownsampleQuarter);
    // Pixel (319,255) is the last one the buffer covers. Column 320 and row 256 lie beyond it and
    // keep 255.
    EXPECT_EQ(AlphaAt(*image, 319, 255), 0);
    EXPECT_EQ(AlphaAt(*image, 320, 100), 255);
    EXPECT_EQ(AlphaAt(*image, 100, 256), 255);
}

TEST(AlphaMaskCompositingTest, EachEntryPointScalesTheFeatherItsOwnWay)
{
    // What the masks do with a given radius, built from the renderer's own steps.
    const auto withRadius = [](std::shared_ptr<Mask> const& mask, int radius) {
        auto picture = test::TransparentPicture(23, 17);
        AlphaMaskRenderer::RenderMask(mask, picture, QTransform());
        AlphaMaskRenderer::FeatherMask(radius, picture, MaskTables(), mask->IsRemove(), mask->IsInverted(),
                                       QPainterPath());
        auto coverage = std::make_shared<AlphaMask>(23, 17, true);
        AlphaMaskRenderer::CreateAlphaMaskCache(coverage, picture);
        auto image = PatternImage(23, 17, 255);
        AlphaMaskRenderer::CompositeMask(coverage, image, mask->IsRemove(), mask->IsInverted());
        return Alphas(*image);
    };
    MaskOptions feathered;
    // With feather 10 and scale -0.5, the expectations below show three radii: export uses 10, the
    // uncached quarter preview matches radius 2, and the cached quarter preview matches radius 1.
    feathered.feather = 10;
    feathered.scale = -0.5f;
    const auto mask = CornerMask(Rectangle(5, 4, 17, 13), feathered);
    const auto list = ListOf({mask});
    // Radii 1 and 2 must give different results, or the two preview checks below could not tell
    // their scalings apart.
    ASSERT_NE(withRadius(mask, 1), withRadius(mask, 2));

    auto preview = PatternImage(23, 17, 255);
    AlphaMaskRenderer::ApplyAlphaMasks(list, preview, MaskTables(), QTransform(), QPainterPath(),
                                       kvn::image::KvDownsampleQuarter);
    EXPECT_EQ(Alphas(*preview), withRadius(mask, 2));

    AlphaMaskRenderer renderer(92, 68, kvn::image::KvDownsampleQuarter); // quarter buffers of 23 x 17
    auto cached = PatternImage(23, 17, 255);
    renderer.ApplyCachedAlphaMasks(list, cached, MaskTables(), QTransform(), QPainterPath(),
                                   kvn::image::KvDownsampleQuarter);
    EXPECT_EQ(Alphas(*cached), withRadius(mask, 1));

    auto exported = PatternImage(23, 17, 255);
    AlphaMaskRenderer::ApplyExportAlphaMasks(list, exported, MaskTables(), QTransform(), QPainterPath());
    EXPECT_EQ(Alphas(*exported), withRadius(mask, 10));
}

TEST(AlphaMaskCompositingTest, FeatheredMasksGiveTheSameAlphaOnAnyNumberOfWorkers)
{
    MaskOptions retain;
    retain.remove = false;
    retain.inverted = true;
    retain.feather = 3;
    MaskOptions remove;
    remove.feather = 5;
    // A feathered remove triangle is followed by an inverted, feathered retain rectangle, so both
    // feather branches and the crop run together.
    const auto list =
        ListOf({CornerMask({QPointF(1, 1), QPointF(30, 4), QPointF(12, 20)}, remove),
                CornerMask(Rectangle(6, 3, 25, 16), retain)});
    // The crop starts at 2.5 and ends at 26.5, so partly covered pixels lie on both of its edges.
    const auto crop = RectPath(2.5, 0, 24, 21);
    std::vector<unsigned char> single;
    // The single-worker result is the reference that the 2- and 8-worker runs must match byte for
    // byte.
    for (int count : {1, 2, 8}) {
        ScopedCoreCount cores(count);
        auto image = PatternImage(33, 21, 180);
        AlphaMaskRenderer::ApplyExportAlphaMasks(list, image, MaskTables(), QTransform(), crop);
        if (count == 1)
            single = Alphas(*image);
        else
            EXPECT_EQ(Alphas(*image), single) << count << " workers";
    }
}

} // namespace
} // namespace tsr::app
