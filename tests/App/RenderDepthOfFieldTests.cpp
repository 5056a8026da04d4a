/*
 * Tests how the depth-of-field step turns an item, picture and project canvas into engine
 * arguments, and that its two render entry points draw in place. DepthOfFieldArgumentsFor is
 * checked for export, where the focus sits in the bordered full-size picture and the canvas scale
 * plays no part. It is also checked for preview, where the focus passes through the workspace
 * centre and the blur shrinks with the render scale. The blur radius is capped by the picture
 * width, and rendering matches a direct processor call at one and four workers. Missing, disabled
 * or inactive items and a missing picture return their status codes.
 */
#include "Modules/App/Render/Steps/RenderDepthOfField.h"

#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"

#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/Effects/DepthOfFieldRenderer.h"

#include <gtest/gtest.h>

#include <limits>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;
using kvn::maths::KvPoint2;
using kvn::maths::KvRect;

// Builds an enabled, active item with angle 30, spread 0.1, range 0.3 and transparency 0.2, so
// each test varies only the origin and the blur radius.
template <typename Item>
std::shared_ptr<Item> DepthItem(QPointF const& origin, unsigned int blur)
{
    return WithFlags(std::make_shared<Item>(kvn::image::KvDepthOfFieldPoint, origin, 30.0, blur, 0.1, 0.3, 0.2),
                     true, true);
}

TEST(RenderDepthOfFieldTest, ExportPutsTheFocusInTheBorderedPictureAtFullSize)
{
    auto const project = MakeStepProject();
    project->GetCanvas()->SetScale(0.5f); // no part in an export
    DeepImageStandIn const picture(3400, 2400); // 3000 x 2000 with a border of 200
    KvRect const canvas(KvPoint2(200, 200), KvPoint2(3200, 2200));
    auto const item = DepthItem<BackgroundDepthOfFieldFilterItem>(QPointF(0.0, 0.0), 20);

    auto const a = helper::DepthOfFieldArgumentsFor(*item, &picture, 3000, 2000, project, 1.0, canvas,
                                                    KvDownsampleNone, true);
    EXPECT_EQ(a.type, kvn::image::KvDepthOfFieldPoint);
    // The focus lands at the centre of the 3400 by 2400 bordered picture, (1700, 1200), with y
    // negated. The length is the 3000-wide canvas, and the radius stays 20 at scale 1.
    EXPECT_EQ(a.focusPoint, kvn::maths::KvPoint2F(1700.0, -1200.0));
    EXPECT_EQ(a.angle, 30.0);
    EXPECT_EQ(a.radius, 20u);
    EXPECT_EQ(a.spread, 0.1);
    EXPECT_EQ(a.range, 0.3);
    EXPECT_EQ(a.transparency, 0.2);
    EXPECT_EQ(a.length, 3000.0);
    EXPECT_EQ(a.bounds, canvas);
    EXPECT_EQ(a.renderScale, 1.0);
}

TEST(RenderDepthOfFieldTest, PreviewPlacesTheFocusThroughTheWorkspaceAndScalesTheBlur)
{
    auto const project = MakeStepProject();
    Canvas* canvas = project->GetCanvas();
    canvas->SetDimensions(3000, 2000);
    canvas->SetCentre(512, 384); // (128, 96) at a quarter
    canvas->SetScale(0.5f);
    DeepImageStandIn const picture(360, 225);
    auto const item = DepthItem<DepthOfFieldCompositeItem>(QPointF(0.5, -0.25), 20);

    auto const a = helper::DepthOfFieldArgumentsFor(*item, &picture, 3000, 2000, project, 0.5, KvRect(),
                                                    KvDownsampleQuarter, false);
    // Offset (3000 x 0.5 x 0.25, 2000 x -0.25 x 0.25) = (375, -125), zoomed by 0.5 about the centre.
    EXPECT_EQ(a.focusPoint, kvn::maths::KvPoint2F(128.0 + 187.5, -(96.0 - 62.5)));
    // The blur of 20 is halved by the render scale of 0.5, and the length is 3000 times 0.25 times
    // 0.5 = 375.
    EXPECT_EQ(a.radius, 10u);
    EXPECT_EQ(a.length, 375.0);
    EXPECT_EQ(a.renderScale, 0.5);
}

TEST(RenderDepthOfFieldTest, FileBlurIsKeptWithinThePicture)
{
    auto const project = MakeStepProject();
    DeepImageStandIn const picture(90, 70);
    auto const item = DepthItem<BackgroundDepthOfFieldFilterItem>(QPointF(), std::numeric_limits<unsigned int>::max());
    // An unbounded blur is cut to the 90-pixel width of the picture at export.
    EXPECT_EQ(helper::DepthOfFieldArgumentsFor(*item, &picture, 90, 70, project, 1.0, KvRect(), KvDownsampleNone, true)
                  .radius,
              90u);
    // In preview at render scale 2 with quarter downsampling the cap becomes 360, four times the
    // width.
    EXPECT_EQ(helper::DepthOfFieldArgumentsFor(*item, &picture, 90, 70, project, 2.0, KvRect(), KvDownsampleQuarter,
                                               false)
                  .radius,
              360u); // a quarter-size picture: the engine divides by four again
}

TEST(RenderDepthOfFieldTest, RendersInPlaceWithTheseArguments)
{
    auto const project = MakeStepProject();
    Canvas* canvas = project->GetCanvas();
    canvas->SetDimensions(16, 10);
    canvas->SetCentre(9, 6);
    auto const item = DepthItem<BackgroundDepthOfFieldFilterItem>(QPointF(0.25, 0.0), 3);
    auto const source = MakeNoiseImage(19, 13);
    KvRect bounds(KvPoint2(1, 1), KvPoint2(17, 11));

    // The expected pixels come straight from the processor. Focus x is the centre 9 plus 0.25
    // times the width 16 = 13, y is the centre 6 negated, and the length is the canvas width 16.
    Bytes const expected = RunProcessor(*source, [](kvn::image::KvImageProcessor& processor) {
                               return processor.SetDepthOfField(kvn::image::KvDepthOfFieldPoint,
                                                                kvn::maths::KvPoint2F(13.0, -6.0), 30.0, 3, 0.1, 0.3, 0.2,
                                                                16.0, KvRect(KvPoint2(1, 1), KvPoint2(17, 11)), 1.0);
                           }, RunOptions {KvDownsampleNone, true, 0}).pixels;
    // The effect must change the noise, or equal pixels would prove nothing.
    ASSERT_FALSE(expected == Pixels(*source));
    // One and four workers must give identical pixels.
    for (int workers : {1, 4}) {
        ScopedWorkerCount forced(workers);
        auto const picture = CopyOf(*source);
        EXPECT_EQ(helper::RenderBackgroundDepthOfField(item, picture.get(), 16, 10, project, 1.0, bounds, Tables(),
                                                       KvDownsampleNone, false),
                  TSSuccess);
        EXPECT_TRUE(Pixels(*picture) == expected) << workers << " workers";
    }
}

TEST(RenderDepthOfFieldTest, MissingOrOffItemsDrawNothing)
{
    auto const project = MakeStepProject();
    auto const picture = MakeNoiseImage(9, 7);
    Bytes const before = Pixels(*picture);
    KvRect bounds;
    // A null item is reported as not found instead of drawing nothing.
    EXPECT_EQ(helper::RenderCompositeDepthOfField(nullptr, picture.get(), 9, 7, project, 1.0, bounds, Tables(),
                                                  KvDownsampleNone, false),
              TSEffectItemNotFound);
    EXPECT_EQ(helper::RenderBackgroundDepthOfField(nullptr, picture.get(), 9, 7, project, 1.0, bounds, Tables(),
                                                   KvDownsampleNone, false),
              TSEffectItemNotFound);
    // Disabled or inactive items return success without touching the picture, which the comparison
    // after the loop confirms.
    for (auto const& [enabled, active] : {std::pair(false, true), std::pair(true, false)}) {
        auto const item = WithFlags(DepthItem<DepthOfFieldCompositeItem>(QPointF(), 5), enabled, active);
        EXPECT_EQ(helper::RenderCompositeDepthOfField(item, picture.get(), 9, 7, project, 1.0, bounds, Tables(),
                                                      KvDownsampleNone, false),
                  TSSuccess);
    }
    EXPECT_EQ(Pixels(*picture), before);
    // A null picture is refused with its own code.
    EXPECT_EQ(helper::RenderCompositeDepthOfField(DepthItem<DepthOfFieldCompositeItem>(QPointF(), 5), nullptr, 9, 7,
                                                  project, 1.0, bounds, Tables(), KvDownsampleNone, false),
              TSNoInputImage);
}

} // namespace
} // namespace tsr::app
