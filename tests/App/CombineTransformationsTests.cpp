/*
 * Tests the steps that build a layer's transform: CombineLayerTransformation places an image from
 * a TransformationTransformItem's offset fractions, scale and rotation,
 * CombineCanvasTransformation moves to the picture centre, and CombineWorkspaceTransformation
 * applies the canvas centre, zoom and pan at a preview scale. The CreateCanvasTransform and
 * CreateExportTransform helpers chain these for one layer. Each test starts from a QTransform,
 * runs a step and checks where chosen points land, with the expected numbers traced from image
 * size, canvas size and downsample factor.
 */
#include "Modules/App/Render/Steps/CombineTransformations.h"
#include "Modules/App/Render/Steps/CreateLayerTransforms.h"

#include "App/RenderStepTestSupport.h"

#include <QPointF>

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

void ExpectPoint(QPointF const& actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

TEST(CombineLayerTransformationTest, NullItemLeavesTheTransformAlone)
{
    QTransform transform;
    transform.translate(3, 4).rotate(10).scale(2, 3);
    QTransform const before = transform;
    // A null item returns early, even when the transform already holds a translation, rotation and
    // scale.
    CombineLayerTransformation(nullptr, 400, 300, 1000, 800, transform, KvDownsampleQuarter);
    EXPECT_EQ(transform, before);
}

TEST(CombineLayerTransformationTest, OffsetIsTheTruncatedTravelTimesTheFraction)
{
    // Image 400 x 300 at factor 3 on a canvas of 1000 x 800: the travel is 225 x 175 pixels.
    TransformationTransformItem const item(0.2, -0.1, 0.5, -0.5, 0.0);
    QTransform transform;
    // The centre goes to 0.2 x 225 = 45 and -0.1 x 175 = -17.5; the scales 0.5 and -0.5 put the
    // corners 100 and 75 away from it, the negative one flipping y.
    CombineLayerTransformation(&item, 400, 300, 1000, 800, transform, KvDownsampleQuarter);

    ExpectPoint(transform.map(QPointF(200, 150)), 45.0, -17.5); // the image centre
    ExpectPoint(transform.map(QPointF(0, 0)), 45.0 - 100.0, -17.5 + 75.0); // halved, flipped vertically
    ExpectPoint(transform.map(QPointF(400, 300)), 45.0 + 100.0, -17.5 - 75.0);
}

TEST(CombineLayerTransformationTest, FractionsOfTheTravelAtFullSize)
{
    struct Case {
        char const* name;
        double translateX;
        double expectedX;
    } const cases[] = {
        {"no offset", 0.0, 0.0},
        {"whole travel", 1.0, 700.0}, // half the canvas (500) plus half the image (200)
        {"backwards", -0.5, -350.0},
    };
    // At full size the travel is half of canvas plus image, (1000 + 400) / 2 = 700, so each
    // fraction is simply that travel times translateX.
    for (Case const& c : cases) {
        TransformationTransformItem const item(c.translateX, 0.0, 1.0, 1.0, 0.0);
        QTransform transform;
        CombineLayerTransformation(&item, 400, 300, 1000, 800, transform, KvDownsampleNone);
        ExpectPoint(transform.map(QPointF(200, 150)), c.expectedX, 0.0);
    }
}

TEST(CombineLayerTransformationTest, RotatesAboutTheImageCentreBeforeTheOffset)
{
    TransformationTransformItem const item(0.0, 0.0, 1.0, 1.0, 90.0);
    QTransform transform;
    transform.translate(10, 20); // held already: applies after the layer placement
    // The image centre is (2, 1); the point (4, 1), 2 to its right, turns to 2 below it, and the
    // held translation then adds (10, 20), giving (10, 22).
    CombineLayerTransformation(&item, 4, 2, 100, 100, transform, KvDownsampleNone);
    // The right end of the image's middle line turns down by 90 degrees.
    ExpectPoint(transform.map(QPointF(4, 1)), 10.0, 22.0);
}

TEST(CombineLayerTransformationTest, OffsetUsesTheScaleMagnitudeInSinglePrecision)
{
    // 0.7f lies below 0.7: half of 100000 x 0.7f is 34999.9994, truncated 34999; in double precision
    // the product rounds to 35000. The scale itself keeps double precision.
    TransformationTransformItem const item(1.0, 0.0, -0.7, 1.0, 0.0);
    QTransform transform;
    // With a zero canvas the travel is the scaled image half alone, and (50000, 1) is the image
    // centre, so the mapped x is the truncated travel.
    CombineLayerTransformation(&item, 100000, 2, 0, 0, transform, KvDownsampleNone);
    ExpectPoint(transform.map(QPointF(50000, 1)), 34999.0, 0.0);
    EXPECT_DOUBLE_EQ(transform.m11(), -0.7);
}

TEST(CombineCanvasTransformationTest, MovesToThePictureCentreUnrounded)
{
    QTransform transform;
    CombineCanvasTransformation(1001, 600, transform, KvDownsampleNone);
    // 1001 / 2 = 500.5 is kept unrounded, and the quarter picture gets 125.125 and 75.
    ExpectPoint(transform.map(QPointF(0, 0)), 500.5, 300.0);

    QTransform quarter;
    CombineCanvasTransformation(1001, 600, quarter, KvDownsampleQuarter);
    ExpectPoint(quarter.map(QPointF(0, 0)), 125.125, 75.0);
}

TEST(CombineWorkspaceTransformationTest, TruncatesCentreAndPanAtThePreviewScale)
{
    auto const project = MakeStepProject();
    Canvas* canvas = project->GetCanvas();
    canvas->SetCentre(512, 384);
    canvas->SetPosition(-10, 7);
    canvas->SetScale(0.8f);

    QTransform transform;
    CombineWorkspaceTransformation(project, transform, KvDownsampleQuarter);
    double const zoom = 0.8f; // the canvas keeps its zoom in single precision
    QTransform expected;
    expected.translate(128, 96).scale(zoom, zoom).translate(-2, 1); // -2.5 truncates to -2
    ExpectSameTransform(transform, expected);
    ExpectPoint(transform.map(QPointF(0, 0)), 128 - 2 * zoom, 96 + zoom);

    QTransform untouched;
    // A null project leaves the transform as it was, here the identity.
    CombineWorkspaceTransformation(nullptr, untouched, KvDownsampleNone);
    EXPECT_TRUE(untouched.isIdentity());
}

TEST(CreateLayerTransformsTest, WithoutATransformationItemTheImageIsDrawnUnmoved)
{
    auto const project = MakeStepProject();
    project->GetCanvas()->SetCentre(300, 200);
    TransformList onlyFit;
    onlyFit.Add(std::make_shared<FitTransformItem>(FitToCanvas));
    // A FitTransformItem alone leaves both transforms the identity, since only a
    // TransformationTransformItem moves the image.
    EXPECT_TRUE(helper::CreateCanvasTransform(project, QSize(40, 30), onlyFit, KvDownsampleNone).isIdentity());
    EXPECT_TRUE(helper::CreateExportTransform(project, QSize(40, 30), QSize(1000, 800), onlyFit).isIdentity());
}

TEST(CreateLayerTransformsTest, CanvasTransformIsTheWorkspaceThenThePlacement)
{
    auto const project = MakeStepProject();
    Canvas* canvas = project->GetCanvas();
    canvas->SetCentre(512, 384);
    canvas->SetPosition(-10, 7);
    canvas->SetScale(0.5f);
    TransformList list;
    list.Add(std::make_shared<FitTransformItem>(FitNone)); // the first transformation item counts
    list.Add(std::make_shared<TransformationTransformItem>(0.2, -0.1, 0.5, -0.5, 0.0));
    list.Add(std::make_shared<TransformationTransformItem>(0.9, 0.9, 3.0, 3.0, 45.0));

    // The later transformation item, with its large offset, scale and rotation, would move the
    // centre far from the expected point, so only the first is applied.
    QTransform const transform = helper::CreateCanvasTransform(project, QSize(400, 300), list, KvDownsampleQuarter);
    // Image centre: offset (45, -17.5), then zoom 0.5 about the pan (-2, 1) and centre (128, 96).
    ExpectPoint(transform.map(QPointF(200, 150)), 128 + 0.5 * (-2 + 45), 96 + 0.5 * (1 - 17.5));
}

TEST(CreateLayerTransformsTest, ExportTransformCentresInThePictureAtFullSize)
{
    auto const project = MakeStepProject(); // canvas 1000 x 800
    project->GetCanvas()->SetScale(0.25f);  // the zoom plays no part in an export
    TransformList list;
    list.Add(std::make_shared<TransformationTransformItem>(1.0, 0.0, 1.0, 1.0, 0.0));
    QTransform const transform = helper::CreateExportTransform(project, QSize(400, 300), QSize(1400, 1200), list);
    // The picture centre (700, 600) plus the whole travel (1000 + 400) / 2 = 700 gives x 1400; the
    // 0.25 zoom would have shrunk this if it were used.
    ExpectPoint(transform.map(QPointF(200, 150)), 700.0 + 700.0, 600.0);
}

} // namespace
} // namespace tsr::app
