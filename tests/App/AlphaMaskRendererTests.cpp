// Drawing, feathering and caching of mask coverage.

#include "Modules/App/Render/Masks/AlphaMaskRenderer.h"

#include "Modules/App/Model/Masks/DualControlMaskHandle.h"
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"

#include "MaskRenderTestSupport.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace tsr::app {
namespace {

using test::Alphas;
using test::AlphaAt;
using test::CornerMask;
using test::MaskOptions;
using test::MaskTables;
using test::Rectangle;
using test::ScopedCoreCount;
using test::TransparentPicture;

// The picture a path gives when filled as the renderer fills an outline.
QImage ReferenceFill(QPainterPath const& path, int width, int height)
{
    // This is an ARGB32 picture cleared to 0 and filled antialiased black with no pen, so no
    // stroke widens the outline. The renderer must match it pixel for pixel.
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(0);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 255));
    painter.drawPath(path);
    return picture;
}

// This draws the mask onto a transparent width x height picture through the transform.
std::shared_ptr<QImage> Rendered(std::shared_ptr<Mask> const& mask, int width, int height,
                                 QTransform const& transform = QTransform())
{
    auto picture = TransparentPicture(width, height);
    AlphaMaskRenderer::RenderMask(mask, picture, transform);
    return picture;
}

// EXPECT_TRUE fails the calling test whenever FeatherMask reports failure. The default 13 x 11
// size holds Rectangle(3, 2, 9, 8).
std::shared_ptr<QImage> Feathered(std::shared_ptr<Mask> const& mask, int radius, bool remove, bool inverted,
                                  QPainterPath const& crop, int width = 13, int height = 11)
{
    auto picture = Rendered(mask, width, height);
    EXPECT_TRUE(AlphaMaskRenderer::FeatherMask(radius, picture, MaskTables(), remove, inverted, crop));
    return picture;
}

QPainterPath RectPath(double left, double top, double width, double height)
{
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

TEST(AlphaMaskRendererTest, TriangleOfCornersIsFilledOpaqueBlackWithAntialiasedEdges)
{
    // The triangle has corners (1,1), (15,1) and (1,15). Pixel (3,3) is inside it and drawn opaque
    // black, while (14,14) and (0,0) are outside.
    const auto picture = Rendered(CornerMask({QPointF(1, 1), QPointF(15, 1), QPointF(1, 15)}), 16, 16);
    EXPECT_EQ(picture->pixel(3, 3), qRgba(0, 0, 0, 255));
    EXPECT_EQ(AlphaAt(*picture, 14, 14), 0);
    EXPECT_EQ(AlphaAt(*picture, 0, 0), 0);
    // The hypotenuse cuts pixels diagonally: some are partly covered.
    bool partial = false;
    // Pixel (x, 15 - x) has its centre on x + y = 16, the hypotenuse from (15,1) to (1,15).
    for (int x = 0; x < 16; ++x) {
        const int alpha = AlphaAt(*picture, x, 15 - x);
        partial = partial || (alpha > 0 && alpha < 255);
    }
    EXPECT_TRUE(partial);
}

TEST(AlphaMaskRendererTest, TransformPlacesTheOutlineAndAnOpenMaskIsStillDrawnClosed)
{
    MaskOptions open;
    open.closed = false;
    const auto mask = CornerMask(Rectangle(1, 1, 3, 3), open);
    // An open mask with corners 1..3, scaled by 2, must equal the closed rectangle 2..6 filled by
    // ReferenceFill.
    const auto picture = Rendered(mask, 8, 8, QTransform::fromScale(2, 2));
    EXPECT_EQ(Alphas(*picture), Alphas(ReferenceFill(RectPath(2, 2, 4, 4), 8, 8)));
    EXPECT_EQ(AlphaAt(*picture, 3, 3), 255);
}

TEST(AlphaMaskRendererTest, OutlineCrossingItselfLeavesTheTwiceEnclosedAreaEmpty)
{
    // A pentagram: its centre is enclosed twice.
    const auto picture = Rendered(CornerMask({QPointF(16, 1), QPointF(25, 30), QPointF(1, 12), QPointF(31, 12),
                                              QPointF(7, 30)}),
                                  32, 32);
    // Pixel (16,17) lies in the inner pentagon, which is enclosed twice and expected empty, as
    // with an odd-even fill.
    EXPECT_EQ(AlphaAt(*picture, 16, 17), 0);
    EXPECT_EQ(AlphaAt(*picture, 16, 5), 255); // the top point, enclosed once
}

TEST(AlphaMaskRendererTest, OutlinesWithoutAreaDrawNothing)
{
    // The masks below have no handles, one handle and two handles. None of them encloses any area,
    // so all 64 alphas stay 0.
    auto empty = std::make_shared<Mask>();
    empty->SetClosed(true);
    const std::vector<std::shared_ptr<Mask>> masks{
        empty, CornerMask({QPointF(4, 4)}), CornerMask({QPointF(1, 1), QPointF(7, 7)})};
    for (auto const& mask : masks)
        EXPECT_EQ(Alphas(*Rendered(mask, 8, 8)), std::vector<unsigned char>(64, 0)) << mask->Size() << " handles";
}

TEST(AlphaMaskRendererTest, CurvedHandlesGiveTheirControlPoints)
{
    struct Case {
        std::string name;
        std::vector<std::shared_ptr<AbstractMaskHandle>> handles;
        QPainterPath expected;
    };
    std::vector<Case> cases;
    {
        // The corner's own position is the first control point; the dual handle's left offset
        // bends the arriving curve and its right offset the leaving one.
        QPainterPath path(QPointF(2, 2));
        // The dual handle's left offset gives (28,28) + (-18,0) = (10,28) and its right offset
        // gives (28,28) + (0,-14) = (28,14).
        path.cubicTo(QPointF(2, 2), QPointF(10, 28), QPointF(28, 28));
        path.cubicTo(QPointF(28, 14), QPointF(28, 2), QPointF(28, 2));
        path.lineTo(QPointF(2, 2));
        cases.push_back({"corner, dual, corner",
                         {std::make_shared<MaskHandle>(QPointF(2, 2)),
                          std::make_shared<DualControlMaskHandle>(QPointF(28, 28), QPointF(-18, 0), QPointF(0, -14)),
                          std::make_shared<MaskHandle>(QPointF(28, 2))},
                         path});
    }
    {
        // One offset used on both sides: both curves bend towards position + offset.
        QPainterPath path(QPointF(2, 2));
        // Position (16,16) plus offset (12,-6) gives (28,10), the control point on both sides.
        path.cubicTo(QPointF(2, 2), QPointF(28, 10), QPointF(16, 16));
        path.cubicTo(QPointF(28, 10), QPointF(2, 30), QPointF(2, 30));
        path.lineTo(QPointF(2, 2));
        cases.push_back({"corner, mono, corner",
                         {std::make_shared<MaskHandle>(QPointF(2, 2)),
                          std::make_shared<MonoControlMaskHandle>(QPointF(16, 16), QPointF(12, -6)),
                          std::make_shared<MaskHandle>(QPointF(2, 30))},
                         path});
    }
    {
        // The closing segment runs from the last handle back to the first, curved too.
        QPainterPath path(QPointF(4, 16));
        // The leaving point is (4,16) + (0,-12) = (4,4) and the arriving point is (28,16) + (0,12)
        // = (28,28). The closing curve uses (28,4) and (4,28).
        path.cubicTo(QPointF(4, 4), QPointF(28, 28), QPointF(28, 16));
        path.cubicTo(QPointF(28, 4), QPointF(4, 28), QPointF(4, 16));
        cases.push_back({"dual, dual",
                         {std::make_shared<DualControlMaskHandle>(QPointF(4, 16), QPointF(0, 12), QPointF(0, -12)),
                          std::make_shared<DualControlMaskHandle>(QPointF(28, 16), QPointF(0, 12), QPointF(0, -12))},
                         path});
    }
    // Each case builds a mask from its handles in order and compares it with the reference fill of
    // the expected path.
    for (Case const& c : cases) {
        auto mask = std::make_shared<Mask>();
        for (auto const& handle : c.handles)
            mask->Add(handle);
        EXPECT_EQ(Alphas(*Rendered(mask, 32, 32)), Alphas(ReferenceFill(c.expected, 32, 32))) << c.name;
    }
}

TEST(AlphaMaskRendererTest, FeatherZeroKeepsTheDrawingAndNegativeFeathersBlurLikePositiveOnes)
{
    const auto mask = CornerMask(Rectangle(3, 2, 9, 8));
    const auto drawn = Rendered(mask, 13, 11);
    // Radius 0 must leave the drawn alphas unchanged.
    EXPECT_EQ(Alphas(*Feathered(mask, 0, true, false, QPainterPath())), Alphas(*drawn));

    const auto blurred = Feathered(mask, 5, true, false, QPainterPath());
    EXPECT_NE(Alphas(*blurred), Alphas(*drawn));
    // Radius -5 matches radius 5, so only the magnitude counts.
    EXPECT_EQ(Alphas(*Feathered(mask, -5, true, false, QPainterPath())), Alphas(*blurred));
}

TEST(AlphaMaskRendererTest, FeathersBeyondThePictureAreClampedToItsLargerSide)
{
    const auto mask = CornerMask(Rectangle(3, 2, 9, 8));
    // 13 is the larger side of the 13 x 11 picture. Every larger magnitude, INT_MIN included, must
    // give the same result.
    const auto widest = Alphas(*Feathered(mask, 13, true, false, QPainterPath()));
    for (int radius : {14, 100000, INT_MAX, -INT_MAX, INT_MIN})
        EXPECT_EQ(Alphas(*Feathered(mask, radius, true, false, QPainterPath())), widest) << radius;
}

TEST(AlphaMaskRendererTest, RemoveMasksIgnoreTheCropPath)
{
    const auto mask = CornerMask(Rectangle(3, 2, 9, 8));
    // For remove masks, any crop path with either inversion gives the coverage drawn without a
    // crop.
    const auto reference = Alphas(*Feathered(mask, 2, true, false, QPainterPath()));
    EXPECT_EQ(Alphas(*Feathered(mask, 2, true, false, RectPath(0, 0, 4, 4))), reference);
    EXPECT_EQ(Alphas(*Feathered(mask, 2, true, true, RectPath(5, 5, 2, 2))), reference);
}

TEST(AlphaMaskRendererTest, RetainMasksAreInvertedUnlessInvertedAndKeptOutsideTheCropRegion)
{
    const auto mask = CornerMask(Rectangle(3, 2, 9, 8));
    // The coverage c of the remove mode is the reference for the retain results below.
    const auto coverage = Alphas(*Feathered(mask, 2, true, false, QPainterPath()));

    // Crop region the whole picture: 255 - c everywhere, or c when inverted.
    const auto whole = RectPath(0, 0, 13, 11);
    // A crop covering all 13 x 11 pixels shows the plain retain rule on every pixel.
    const auto retained = Alphas(*Feathered(mask, 2, false, false, whole));
    for (std::size_t i = 0; i < coverage.size(); ++i)
        ASSERT_EQ(retained[i], 255 - coverage[i]) << "pixel " << i;
    EXPECT_EQ(Alphas(*Feathered(mask, 2, false, true, whole)), coverage);

    // Crop region the left columns 0..5: c there when inverted, 255 to its right.
    const auto inverted = Feathered(mask, 2, false, true, RectPath(0, 0, 6, 11));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(AlphaAt(*inverted, x, y), coverage[std::size_t(y) * 13 + x]) << x << "," << y;
        for (int x = 6; x < 13; ++x)
            ASSERT_EQ(AlphaAt(*inverted, x, y), 255) << x << "," << y;
    }

    // An empty crop region keeps nothing of the outline.
    for (bool invert : {false, true})
        EXPECT_EQ(Alphas(*Feathered(mask, 2, false, invert, QPainterPath())), std::vector<unsigned char>(143, 255));
}

TEST(AlphaMaskRendererTest, FeatheringGivesTheSameCoverageOnAnyNumberOfWorkers)
{
    const auto mask = CornerMask({QPointF(2, 1), QPointF(24, 6), QPointF(10, 18)});
    std::vector<unsigned char> single;
    {
        ScopedCoreCount cores(1);
        // A crop from 1.5 to 21.5 splits pixel columns 1 and 21 of the 27 x 19 picture, and one
        // worker gives the reference.
        single = Alphas(*Feathered(mask, 4, false, false, RectPath(1.5, 0, 20, 17), 27, 19));
    }
    for (int count : {3, 8}) {
        ScopedCoreCount cores(count);
        EXPECT_EQ(Alphas(*Feathered(mask, 4, false, false, RectPath(1.5, 0, 20, 17), 27, 19)), single) << count;
    }
}

TEST(AlphaMaskRendererTest, CoverageIsCopiedOverThePartBothCover)
{
    auto picture = TransparentPicture(3, 2);
    // Only the alpha of each picture pixel is copied; the colour (1, 2, 3) is not expected in the
    // buffer.
    picture->setPixel(0, 0, qRgba(1, 2, 3, 10));
    picture->setPixel(2, 1, qRgba(0, 0, 0, 200));

    auto larger = std::make_shared<AlphaMask>(4, 3, false);
    std::memset(larger->Buffer(), 77, larger->BufferSize());
    // The 3 x 2 overlap takes the picture's alphas row by row, while every other byte of the 4 x 3
    // buffer keeps 77.
    AlphaMaskRenderer::CreateAlphaMaskCache(larger, picture);
    EXPECT_EQ(std::vector<unsigned char>(larger->Buffer(), larger->Buffer() + 12),
              (std::vector<unsigned char>{10, 0, 0, 77, 0, 0, 200, 77, 77, 77, 77, 77}));

    auto smaller = std::make_shared<AlphaMask>(2, 1, true);
    AlphaMaskRenderer::CreateAlphaMaskCache(smaller, picture);
    // The 2 x 1 buffer takes only the first two alphas of row 0.
    EXPECT_EQ(std::vector<unsigned char>(smaller->Buffer(), smaller->Buffer() + 2), (std::vector<unsigned char>{10, 0}));
}

TEST(AlphaMaskRendererTest, MaintenanceOfUnknownIdsCreatesNoEntry)
{
    AlphaMaskRenderer renderer(8, 8, kvn::image::KvDownsampleQuarter);
    // A fresh id that has never been drawn must gain no entry from any of the maintenance calls.
    const QUuid id = QUuid::createUuid();
    renderer.InvalidateAllMaskCache();
    renderer.InvalidateMaskCache(id);
    renderer.RemoveMaskCache(id);
    EXPECT_FALSE(renderer.HasMaskCache(id));
}

} // namespace
} // namespace tsr::app
