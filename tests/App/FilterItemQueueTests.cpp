// How each filter item queues its step on a real image processor: the item's call must render
// exactly like a direct processor call with the arguments the item is meant to pass, with one
// worker and with several.

#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorBalanceFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorTemperatureFilterItem.h"
#include "Modules/App/Model/Items/Filters/ContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/DefocusFilterItem.h"
#include "Modules/App/Model/Items/Filters/DiffuseFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueColorizeFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueShiftFilterItem.h"
#include "Modules/App/Model/Items/Filters/MirrorFilterItem.h"
#include "Modules/App/Model/Items/Filters/SaturationFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/SharpenFilterItem.h"
#include "Modules/App/Model/Items/Filters/SilhouetteFilterItem.h"
#include "Modules/App/Model/Items/Filters/SuperContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"

#include "App/RenderItemTestSupport.h"

#include "KvCommon/KvSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using kvn::image::KvDownsampleFactor;
using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;
using kvn::image::KvImageProcessor;
using kvn::image::KvPixel8_RGB;

using ProcessorCall = std::function<int(KvImageProcessor&)>;
using MakeItem = std::function<std::shared_ptr<AbstractFilterItem>()>;

// Casts an int to the engine's channel-selection enum, so cases can give channel sets as numbers
// such as 3, 4 or 5.
kvn::image::KvChannelsToProcess Channels(int value)
{
    return static_cast<kvn::image::KvChannelsToProcess>(value);
}

// Sets the three colour fields of an engine RGB pixel for the silhouette calls.
KvPixel8_RGB Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    KvPixel8_RGB rgb;
    rgb.red = red;
    rgb.green = green;
    rgb.blue = blue;
    return rgb;
}

// The factory captures the constructor arguments by value, so each call builds a fresh T from the
// same arguments, as Make<BlurFilterItem>(2.6) does for the blur cases.
template <typename T, typename... Args>
MakeItem Make(Args... args)
{
    return [=] { return std::make_shared<T>(args...); };
}

// One row of the parameterized test: the item is queued at renderScale on a ProcessorRun built
// with factor, and its output is compared with expected run directly on a second ProcessorRun with
// the same factor.
struct QueueCase {
    std::string name;
    MakeItem make;
    // Passed to AddToImageProcessor; cases use 1.0 unless the scale itself is under test.
    double renderScale;
    KvDownsampleFactor factor;
    // The call the item stands for; empty when the item must queue nothing.
    ProcessorCall expected;
    // Calls with a plausible wrong argument, to show the picture tells them apart.
    std::vector<ProcessorCall> wrong;
};

// Radius for BlurNaNIsNone, which must queue a blur of radius 0.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

// Test names and failures show the case's name rather than its bytes.
void PrintTo(QueueCase const& c, std::ostream* os)
{
    *os << c.name;
}

// The expected arguments are worked out by hand: a blur radius is multiplied by the render scale
// and truncated, so 2.6 gives 2, 6.0 at 0.5 gives 3 and 2.6 at 0.25 gives 0.65, hence 0, while
// negative and NaN radii give 0. Sharpen, defocus and diffuse radii are passed unscaled with the
// render scale as the last argument, and a negative sharpen radius becomes 0.
std::vector<QueueCase> QueueCases()
{
    // Huge radii are clamped to the engine distance limit of the 13 x 9 picture: 13 at full size
    // and, with a quarter factor, 13 / 0.25 = 52.
    KvDownsampleFactor const none = KvDownsampleNone;
    // Cases with values such as brightness 1.5, contrast 2.5, saturation -0.1 or hue 361 expect
    // nothing queued, as do ShadowCast and BackgroundDepthOfField. Transparency 0.25 is queued as
    // opacity 1 - 0.25 = 0.75, contrast always goes out on channel set 4, and a mirror with both
    // axes off is still queued.
    return {
        {"Brightness", Make<BrightnessFilterItem>(0.2, Channels(4)), 1.0, none,
         [](KvImageProcessor& p) { return p.SetBrightness(0.2, Channels(4)); },
         {[](KvImageProcessor& p) { return p.SetBrightness(0.2, Channels(5)); }}},
        {"BrightnessAlpha", Make<BrightnessFilterItem>(-0.3, Channels(3)), 0.5, none,
         [](KvImageProcessor& p) { return p.SetBrightness(-0.3, Channels(3)); },
         {[](KvImageProcessor& p) { return p.SetBrightness(-0.3, Channels(4)); }}},
        {"BrightnessRefused", Make<BrightnessFilterItem>(1.5, Channels(4)), 1.0, none, nullptr, {}},
        {"BrightnessChannelRefused", Make<BrightnessFilterItem>(0.2, Channels(2)), 1.0, none, nullptr, {}},
        {"ContrastOnColourBytes", Make<ContrastFilterItem>(1.4), 1.0, none,
         [](KvImageProcessor& p) { return p.SetContrast(1.4, Channels(4)); },
         {[](KvImageProcessor& p) { return p.SetContrast(1.4, Channels(5)); }}},
        {"ContrastRefused", Make<ContrastFilterItem>(2.5), 1.0, none, nullptr, {}},
        {"Saturation", Make<SaturationFilterItem>(1.6), 1.0, none,
         [](KvImageProcessor& p) { return p.SetSaturation(1.6); },
         {[](KvImageProcessor& p) { return p.SetSaturation(0.6); }}},
        {"SaturationRefused", Make<SaturationFilterItem>(-0.1), 1.0, none, nullptr, {}},
        {"SuperContrast", Make<SuperContrastFilterItem>(0.1, 0.8, Channels(5)), 1.0, none,
         [](KvImageProcessor& p) { return p.SetSuperContrast(0.1, 0.8, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetSuperContrast(0.1, 0.8, Channels(4)); }}},
        {"SuperContrastRefused", Make<SuperContrastFilterItem>(0.1, 1.2, Channels(4)), 1.0, none, nullptr, {}},
        {"ColorTemperature", Make<ColorTemperatureFilterItem>(3200.0), 1.0, none,
         [](KvImageProcessor& p) { return p.SetColorTemperature(3200); },
         {[](KvImageProcessor& p) { return p.SetColorTemperature(9000); }}},
        {"ColorTemperatureRefused", Make<ColorTemperatureFilterItem>(1000.0), 1.0, none, nullptr, {}},
        {"ColorBalance", Make<ColorBalanceFilterItem>(0.5, 1.2, 1.8), 1.0, none,
         [](KvImageProcessor& p) { return p.SetColorBalance(0.5, 1.2, 1.8); },
         {[](KvImageProcessor& p) { return p.SetColorBalance(1.8, 1.2, 0.5); }}},
        {"ColorBalanceRefused", Make<ColorBalanceFilterItem>(0.0, 0.0, 2.1), 1.0, none, nullptr, {}},
        {"HueColorize", Make<HueColorizeFilterItem>(200.0, 0.7), 1.0, none,
         [](KvImageProcessor& p) { return p.SetHueColorize(200, 0.7); },
         {[](KvImageProcessor& p) { return p.SetHueColorize(200, 0.3); }}},
        {"HueColorizeRefused", Make<HueColorizeFilterItem>(361.0, 0.5), 1.0, none, nullptr, {}},
        {"HueShift", Make<HueShiftFilterItem>(90.0, 0.5), 1.0, none,
         [](KvImageProcessor& p) { return p.SetHueShift(90, 0.5); },
         {[](KvImageProcessor& p) { return p.SetHueShift(270, 0.5); }}},
        {"HueShiftRefused", Make<HueShiftFilterItem>(90.0, 1.5), 1.0, none, nullptr, {}},
        {"TransparencyAsOpacity", Make<TransparencyFilterItem>(0.25), 1.0, none,
         [](KvImageProcessor& p) { return p.SetOpacity(0.75); },
         {[](KvImageProcessor& p) { return p.SetOpacity(0.25); }}},
        {"TransparencyRefused", Make<TransparencyFilterItem>(1.5), 1.0, none, nullptr, {}},
        // The render scale is the soft-edge width of the internal blur, not a factor of the radius.
        {"SharpenRadiusNotScaled", Make<SharpenFilterItem>(5, 0.8, 0.0), 0.25, none,
         [](KvImageProcessor& p) { return p.SetSharpen(5, 0.8, 0.0, 0.25); },
         {[](KvImageProcessor& p) { return p.SetSharpen(1, 0.8, 0.0, 0.25); },
          [](KvImageProcessor& p) { return p.SetSharpen(5, 0.8, 0.0, 1.0); }}},
        {"SharpenNegativeIsNone", Make<SharpenFilterItem>(-4, 0.8, 0.0), 1.0, none,
         [](KvImageProcessor& p) { return p.SetSharpen(0, 0.8, 0.0, 1.0); },
         {[](KvImageProcessor& p) { return p.SetSharpen(4, 0.8, 0.0, 1.0); }}},
        // 13 x 9 picture: the larger side limits a radius from a file.
        {"SharpenHugeClamped", Make<SharpenFilterItem>(2000000000, 0.8, 0.1), 1.0, none,
         [](KvImageProcessor& p) { return p.SetSharpen(13, 0.8, 0.1, 1.0); },
         {[](KvImageProcessor& p) { return p.SetSharpen(3, 0.8, 0.1, 1.0); }}},
        {"SharpenRefused", Make<SharpenFilterItem>(5, 1.5, 0.0), 1.0, none, nullptr, {}},
        {"SilhouetteColourBytes", Make<SilhouetteFilterItem>(QColor(10, 200, 30, 128)), 1.0, none,
         [](KvImageProcessor& p) { return p.SetSilhouette(Rgb(10, 200, 30)); },
         {[](KvImageProcessor& p) { return p.SetSilhouette(Rgb(30, 200, 10)); }}},
        {"BlurTruncated", Make<BlurFilterItem>(2.6), 1.0, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(2, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(3, true, true, Channels(5)); }}},
        {"BlurScaled", Make<BlurFilterItem>(6.0), 0.5, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(3, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(6, true, true, Channels(5)); }}},
        {"BlurQuarterScaleToNothing", Make<BlurFilterItem>(2.6), 0.25, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(0, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(1, true, true, Channels(5)); }}},
        {"BlurNegativeIsNone", Make<BlurFilterItem>(-3.0), 1.0, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(0, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(3, true, true, Channels(5)); }}},
        {"BlurNaNIsNone", Make<BlurFilterItem>(kNaN), 1.0, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(0, true, true, Channels(5)); }, {}},
        {"BlurHugeClamped", Make<BlurFilterItem>(1e12), 1.0, none,
         [](KvImageProcessor& p) { return p.SetStackBlur(13, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(6, true, true, Channels(5)); }}},
        {"BlurHugeClampedQuarter", Make<BlurFilterItem>(5e9), 1.0, KvDownsampleQuarter,
         [](KvImageProcessor& p) { return p.SetStackBlur(52, true, true, Channels(5)); },
         {[](KvImageProcessor& p) { return p.SetStackBlur(13, true, true, Channels(5)); }}},
        {"MirrorIgnoresRenderScale", Make<MirrorFilterItem>(true, false), 0.3, none,
         [](KvImageProcessor& p) { return p.SetMirror(true, false); },
         {[](KvImageProcessor& p) { return p.SetMirror(false, true); }}},
        {"MirrorBothOffStillQueued", Make<MirrorFilterItem>(false, false), 1.0, none,
         [](KvImageProcessor& p) { return p.SetMirror(false, false); },
         {[](KvImageProcessor& p) { return p.SetMirror(true, true); }}},
        {"DefocusRadiusNotScaled", Make<DefocusFilterItem>(3u, 0.3), 0.25, none,
         [](KvImageProcessor& p) { return p.SetDefocus(3, 0.3, 0.25); },
         {[](KvImageProcessor& p) { return p.SetDefocus(0, 0.3, 0.25); },
          [](KvImageProcessor& p) { return p.SetDefocus(3, 0.3, 1.0); }}},
        {"DefocusHugeClamped", Make<DefocusFilterItem>(4000000000u, 0.3), 1.0, none,
         [](KvImageProcessor& p) { return p.SetDefocus(13, 0.3, 1.0); },
         {[](KvImageProcessor& p) { return p.SetDefocus(3, 0.3, 1.0); }}},
        {"DefocusRefused", Make<DefocusFilterItem>(3u, 0.9), 1.0, none, nullptr, {}},
        {"DiffuseRadiusNotScaled", Make<DiffuseFilterItem>(3u, 0.6), 0.25, none,
         [](KvImageProcessor& p) { return p.SetDiffuse(3, 0.6, 0.25); },
         {[](KvImageProcessor& p) { return p.SetDiffuse(0, 0.6, 0.25); },
          [](KvImageProcessor& p) { return p.SetDiffuse(3, 0.3, 0.25); },
          [](KvImageProcessor& p) { return p.SetDiffuse(3, 0.6, 1.0); }}},
        {"DiffuseHugeClampedQuarter", Make<DiffuseFilterItem>(4000000000u, 0.6), 1.0, KvDownsampleQuarter,
         [](KvImageProcessor& p) { return p.SetDiffuse(52, 0.6, 1.0); },
         {[](KvImageProcessor& p) { return p.SetDiffuse(8, 0.6, 1.0); }}},
        {"DiffuseRefused", Make<DiffuseFilterItem>(3u, 1.5), 1.0, none, nullptr, {}},
        {"ShadowCastQueuesNothing", Make<ShadowCastFilterItem>(), 1.0, none, nullptr, {}},
        {"BackgroundDepthOfFieldQueuesNothing", Make<BackgroundDepthOfFieldFilterItem>(), 1.0, none, nullptr, {}},
    };
}

class FilterItemQueueTest : public ::testing::TestWithParam<QueueCase> {
protected:
    // Resetting the override to 0 after each case keeps the worker count a case sets from reaching
    // later tests.
    void TearDown() override { kvn::KvSystem::SetCPUCoreCountOverride(0); }
};

TEST_P(FilterItemQueueTest, QueuesTheCallItStandsFor)
{
    QueueCase const& c = GetParam();
    std::shared_ptr<AbstractFilterItem> const item = c.make();
    // The item's written form, compared after each pass to show that queueing leaves the item
    // unchanged.
    QString const before = Write(*item);

    // Each case runs with one worker and with three; the override is set before either
    // ProcessorRun is created.
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        kvn::KvSystem::SetCPUCoreCountOverride(workers);
        ProcessorRun viaItem(c.factor);
        // The same item is queued again on each pass, onto a new processor.
        item->AddToImageProcessor(*viaItem, c.renderScale);
        EXPECT_EQ(Write(*item), before);

        if (!c.expected) {
            // An item whose case expects no call must leave the queue empty.
            EXPECT_EQ(viaItem->RenderQueueCount(), 0);
            continue;
        }
        // Exactly one step, so the item adds nothing the direct run lacks.
        ASSERT_EQ(viaItem->RenderQueueCount(), 1);
        ProcessorRun direct(c.factor);
        // The direct call must return 0; its rendered bytes are the reference.
        ASSERT_EQ(c.expected(*direct), 0);
        std::vector<unsigned char> const expected = direct.Result();
        EXPECT_EQ(viaItem.Result(), expected);

        // Each wrong call must render differently, or the equality above would not show that the
        // item chose the right arguments.
        for (ProcessorCall const& call : c.wrong) {
            ProcessorRun wrong(c.factor);
            // Wrong calls must also return 0, so any difference comes from the arguments and not
            // from a refused step.
            ASSERT_EQ(call(*wrong), 0);
            EXPECT_NE(wrong.Result(), expected) << "the fixture cannot tell the arguments apart";
        }
    }
}

// Each case's name becomes its test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FilterItems, FilterItemQueueTest, ::testing::ValuesIn(QueueCases()),
                         [](::testing::TestParamInfo<QueueCase> const& info) { return info.param.name; });

// The item neither looks at its flags nor changes, and a refused step does not keep the next
// item out of the render.
TEST(FilterItemQueue, RefusedStepLeavesTheNextOneQueued)
{
    // Strength 1.5 is refused as in DiffuseRefused; the item is also disabled and inactive.
    DiffuseFilterItem refused(2, 1.5);
    refused.SetEnabled(false);
    refused.SetActive(false);
    ContrastFilterItem contrast(1.3);
    // Disabled, yet its step is still queued.
    contrast.SetEnabled(false);

    ProcessorRun viaItems;
    refused.AddToImageProcessor(*viaItems, 1.0);
    contrast.AddToImageProcessor(*viaItems, 1.0);
    // Only the contrast step is in the queue.
    EXPECT_EQ(viaItems->RenderQueueCount(), 1);

    ProcessorRun direct;
    // Channel set 4, as in ContrastOnColourBytes.
    ASSERT_EQ(direct->SetContrast(1.3, Channels(4)), 0);
    // Equal bytes show the refused diffuse left nothing in the render.
    EXPECT_EQ(viaItems.Result(), direct.Result());
}

// Only the red, green and blue of the silhouette colour reach the engine: whatever alpha the
// colour holds, the picture keeps its own.
TEST(FilterItemQueue, SilhouetteAlphaNeverReachesThePicture)
{
    ProcessorRun opaque;
    // QColor without an alpha argument is opaque; the second colour's alpha is 1, yet both renders
    // must match.
    SilhouetteFilterItem(QColor(40, 50, 60)).AddToImageProcessor(*opaque, 1.0);
    ProcessorRun translucent;
    SilhouetteFilterItem(QColor(40, 50, 60, 1)).AddToImageProcessor(*translucent, 1.0);
    EXPECT_EQ(opaque.Result(), translucent.Result());
}

} // namespace
} // namespace tsr::app
