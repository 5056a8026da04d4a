/*
 * Tests the filter step, which reads a source image and writes the filtered result into a separate
 * destination. Filters that the composition applies itself are passed over; here these are
 * transparency, shadow cast and background depth of field. Disabled and inactive filters are
 * passed over too, and the rest run in list order at the render scale. Missing, empty or deep
 * sources and a missing destination are refused without touching the destination.
 */
#include "Modules/App/Render/Steps/RenderFilters.h"

#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"

#include "App/RenderStepTestSupport.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;

using FilterRun = StepRun;

// The filter step from a copy of source into a fresh destination, with every worker count.
FilterRun RunFilters(KvImage8 const& source, FilterList const& filters, double scale = 1.0, unsigned char fill = 0)
{
    // The canvas rectangle is the same (1, 2, 3, 4) for every run and every worker count.
    return RunStepWithAllWorkerCounts(source, fill, [&](auto const& input, auto const& output) {
        return helper::RenderFilters(input, output, filters, Tables(), QRect(1, 2, 3, 4), scale, KvDownsampleNone);
    });
}

TEST(RenderFiltersTest, FiltersTheCompositionAppliesThemselvesArePassedOver)
{
    auto const source = MakeNoiseImage(9, 7);
    FilterList filters;
    filters.Add(WithFlags(std::make_shared<TransparencyFilterItem>(0.5), true, true));
    filters.Add(WithFlags(std::make_shared<ShadowCastFilterItem>(), true, true));
    filters.Add(WithFlags(std::make_shared<BackgroundDepthOfFieldFilterItem>(), true, true));
    filters.Add(WithFlags(std::make_shared<BrightnessFilterItem>(0.5, kvn::image::KvChannelsColour), false, true));
    filters.Add(WithFlags(std::make_shared<BlurFilterItem>(3.0), true, false));

    // With no filter taking part, the destination ends as an exact copy of the source.
    FilterRun const run = RunFilters(*source, filters, 1.0, 99);
    EXPECT_EQ(run.status, TSSuccess);
    EXPECT_TRUE(run.pixels == Pixels(*source));

    auto const other = MakeFilledImage(7, 9, {1, 2, 3, 4});
    // A destination whose size differs from the source is left as it was.
    EXPECT_EQ(helper::RenderFilters(source, other, filters, Tables(), QRect(), 1.0, KvDownsampleNone), TSSuccess);
    EXPECT_EQ(Pixels(*other), Pixels(*MakeFilledImage(7, 9, {1, 2, 3, 4})));
}

TEST(RenderFiltersTest, RunsTheTakingPartFiltersInListOrderAtTheRenderScale)
{
    auto const source = MakeNoiseImage(9, 7);
    FilterList filters;
    filters.Add(WithFlags(std::make_shared<BrightnessFilterItem>(0.4, kvn::image::KvChannelsColour), true, true));
    filters.Add(WithFlags(std::make_shared<TransparencyFilterItem>(0.5), true, true));
    filters.Add(WithFlags(std::make_shared<BlurFilterItem>(4.0), true, true));

    FilterRun const run = RunFilters(*source, filters, 0.5);
    EXPECT_EQ(run.status, TSSuccess);
    // The expected run applies brightness, then a stack blur of radius 2, which is the blur of 4
    // halved by the render scale of 0.5. Transparency does not appear, and the two statuses are
    // combined with OR.
    EXPECT_TRUE(run.pixels == RunProcessor(*source, [](kvn::image::KvImageProcessor& processor) {
                                  int const status = processor.SetBrightness(0.4, kvn::image::KvChannelsColour);
                                  return status | processor.SetStackBlur(2, true, true, kvn::image::KvChannelsAll);
                              }).pixels);

    FilterList reversed;
    reversed.Add(WithFlags(std::make_shared<BlurFilterItem>(4.0), true, true));
    reversed.Add(WithFlags(std::make_shared<BrightnessFilterItem>(0.4, kvn::image::KvChannelsColour), true, true));
    // The same two filters in the other order give different pixels, so the list order is kept.
    EXPECT_FALSE(RunFilters(*source, reversed, 0.5).pixels == run.pixels);
}

TEST(RenderFiltersTest, RefusesMissingEmptyAndDeepSources)
{
    FilterList filters;
    filters.Add(WithFlags(std::make_shared<BlurFilterItem>(4.0), true, true));
    auto const destination = MakeFilledImage(2, 2, {5, 5, 5, 5});
    auto const empty = std::make_shared<KvImage8>(0, 0, kvn::image::KvChannelOrderBGRA, true);
    auto const deep = std::make_shared<DeepImageStandIn>(2, 2);
    // A null source, a 0 by 0 image, a deep image and a null destination each return their code.
    EXPECT_EQ(helper::RenderFilters(nullptr, destination, filters, Tables(), QRect(), 1.0, KvDownsampleNone),
              TSNoInputImage);
    EXPECT_EQ(helper::RenderFilters(empty, destination, filters, Tables(), QRect(), 1.0, KvDownsampleNone),
              TSNoInputImage);
    EXPECT_EQ(helper::RenderFilters(deep, destination, filters, Tables(), QRect(), 1.0, KvDownsampleNone),
              TSNot8BitImage);
    EXPECT_EQ(helper::RenderFilters(MakeNoiseImage(2, 2), nullptr, filters, Tables(), QRect(), 1.0, KvDownsampleNone),
              TSNoInputImage);
    // 16 bytes of 5: the 2 by 2 destination with four channels is unchanged after all four
    // refusals.
    EXPECT_EQ(Pixels(*destination), Bytes(16, 5));
}

} // namespace
} // namespace tsr::app
