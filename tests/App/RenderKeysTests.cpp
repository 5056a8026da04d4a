/*
 * Tests helper::RenderKeys, the step that runs the taking-part key items of a KeyList from a
 * source image into a destination. Each test builds a KeyList of items passed through WithFlags,
 * then runs it with RunKeys, which repeats the step at every worker count and checks that the
 * source bytes are untouched. The result is compared either with the source bytes, with the
 * destination's fill bytes, or with a reference made by driving a KvImageKeyer directly through
 * RunKeyer with the calls the items are expected to make. GreenScreen and KeyedSubject build the
 * small fixtures these comparisons run on.
 */
#include "Modules/App/Render/Steps/RenderKeys.h"

#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"

#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;

using KeyRun = StepRun;

// The key step from a copy of source into a fresh destination of the given fill, with every
// worker count; the results must not depend on the count.
KeyRun RunKeys(KvImage8 const& source, KeyList const& keys, double scale = 1.0, unsigned char fill = 0)
{
    // The lambda gets the copies of source and destination that the helper makes for each worker
    // count.
    return RunStepWithAllWorkerCounts(source, fill, [&](auto const& input, auto const& output) {
        TSerr const status = helper::RenderKeys(input, output, keys, Tables(), scale, KvDownsampleNone);
        // Checked at every worker count, after the step has run.
        EXPECT_EQ(Pixels(*input), Pixels(source)) << "the source is only read";
        return status;
    });
}

// A green-screen photograph of 7 x 5, the screen brighter to the right, with a grey subject in
// the middle.
std::shared_ptr<KvImage8> GreenScreen()
{
    // 7 x 5 with bytes in B, G, R, A order, four per pixel.
    auto const image = std::make_shared<KvImage8>(7, 5, kvn::image::KvChannelOrderBGRA, true);
    for (unsigned int y = 0; y < 5; ++y) {
        for (unsigned int x = 0; x < 7; ++x) {
            bool const subject = y >= 1 && y < 4 && x >= 2 && x < 5;
            // The green byte grows with x and y, from 150 at the top left to 150 + 60 + 12 = 222
            // at the bottom right, so it never wraps past 255.
            unsigned char const screen[4] = {40, static_cast<unsigned char>(150 + 10 * x + 3 * y), 30, 255};
            unsigned char const grey[4] = {120, 125, 130, 255};
            // The byte offset of pixel (x, y) in a tightly packed row of 7 pixels.
            std::memcpy(image->Buffer() + (y * 7 + x) * 4, subject ? grey : screen, 4);
        }
    }
    return image;
}

// A keyed subject: opaque in the middle, transparent around it.
std::shared_ptr<KvImage8> KeyedSubject()
{
    // Every pixel starts with alpha 0, so only the 3 x 3 middle set below is opaque.
    auto const image = MakeFilledImage(7, 5, {40, 200, 30, 0});
    for (unsigned int y = 1; y < 4; ++y) {
        for (unsigned int x = 2; x < 5; ++x)
            image->Buffer()[(y * 7 + x) * 4 + 3] = 255;
    }
    return image;
}

TEST(RenderKeysTest, WithoutTakingPartItemsTheSourceIsCopiedByteForByte)
{
    auto const source = MakeNoiseImage(7, 5);
    KeyList keys;
    // An item takes part only when both WithFlags flags are true, as the rows (false, true) and
    // (true, false) here show.
    keys.Add(WithFlags(std::make_shared<CropKeyItem>(0.2, 0.2, 0.2, 0.2), false, true));
    keys.Add(WithFlags(std::make_shared<AlphaBlurKeyItem>(3.0), true, false));
    // Spill suppression and light spill run elsewhere, whatever their flags.
    keys.Add(WithFlags(std::make_shared<SpillSuppressionKeyItem>(), true, true));
    keys.Add(WithFlags(std::make_shared<LightSpillKeyItem>(4.0, kvn::image::BlendScreen), true, true));

    // The destination is filled with 99 first, so equal bytes mean the source was copied over it.
    KeyRun const run = RunKeys(*source, keys, 1.0, 99);
    EXPECT_EQ(run.status, TSSuccess);
    EXPECT_TRUE(run.pixels == Pixels(*source));

    KeyList const empty;
    EXPECT_TRUE(RunKeys(*source, empty, 1.0, 99).pixels == Pixels(*source));

    // A destination of another size stays as it was.
    auto const other = MakeFilledImage(5, 7, {1, 2, 3, 4});
    // Called once directly, without the worker-count helper, so the other-sized destination can be
    // checked.
    EXPECT_EQ(helper::RenderKeys(source, other, keys, Tables(), 1.0, KvDownsampleNone), TSSuccess);
    EXPECT_EQ(Pixels(*other), Pixels(*MakeFilledImage(5, 7, {1, 2, 3, 4})));
}

TEST(RenderKeysTest, RefusedItemStillCountsSoNothingIsWritten)
{
    auto const source = MakeNoiseImage(7, 5);
    KeyList keys;
    // The margin of 2 is refused, yet the destination keeps its fill of 99 and the step still
    // returns success.
    keys.Add(WithFlags(std::make_shared<CropKeyItem>(2.0, 0.0, 0.0, 0.0), true, true)); // margin above 1
    KeyRun const run = RunKeys(*source, keys, 1.0, 99);
    EXPECT_EQ(run.status, TSSuccess);
    EXPECT_TRUE(run.pixels == Bytes(7 * 5 * 4, 99));
}

TEST(RenderKeysTest, RunsTheTakingPartItemsInListOrderAtTheRenderScale)
{
    auto const source = KeyedSubject();
    auto const blurThenContrast = [](kvn::image::KvImageKeyer& keyer) {
        int status = keyer.SetAlphaStackBlur(1, true, true); // radius 2 at scale 0.5
        status |= keyer.SetAlphaSuperContrast(0.4, 0.6);
        // The item built with (0.0, 0.0, 0.0, 0.2) matches SetAlphaCrop(0.0, 0.2, 0.0, 0.0), so
        // the item and the keyer take their four margins in different orders.
        return status | keyer.SetAlphaCrop(0.0, 0.2, 0.0, 0.0);
    };
    KeyList keys;
    keys.Add(WithFlags(std::make_shared<AlphaBlurKeyItem>(2.0), true, true));
    // Its 0.5 margins would clear the whole subject if it ran, so equality with the reference
    // shows it was skipped.
    keys.Add(WithFlags(std::make_shared<CropKeyItem>(0.5, 0.5, 0.5, 0.5), false, true)); // off: skipped
    keys.Add(WithFlags(std::make_shared<AlphaSuperContrastKeyItem>(0.4, 0.6), true, true));
    keys.Add(WithFlags(std::make_shared<CropKeyItem>(0.0, 0.0, 0.0, 0.2), true, true));

    KeyRun const run = RunKeys(*source, keys, 0.5);
    EXPECT_EQ(run.status, TSSuccess);
    EXPECT_TRUE(run.pixels == RunKeyer(*source, blurThenContrast).pixels);

    KeyList reversed;
    reversed.Add(WithFlags(std::make_shared<AlphaSuperContrastKeyItem>(0.4, 0.6), true, true));
    reversed.Add(WithFlags(std::make_shared<AlphaBlurKeyItem>(2.0), true, true));
    reversed.Add(WithFlags(std::make_shared<CropKeyItem>(0.0, 0.0, 0.0, 0.2), true, true));
    // Contrast before blur must give different bytes, otherwise the first comparison could not
    // catch a wrong order.
    EXPECT_FALSE(RunKeys(*source, reversed, 0.5).pixels == run.pixels) << "the fixture must tell the orders apart";
}

TEST(RenderKeysTest, ColourDifferenceKeyDetectsTheScreenColour)
{
    auto const source = GreenScreen();
    KeyList keys;
    // KvKeyColorAuto leaves the choice of screen colour to the step.
    keys.Add(WithFlags(std::make_shared<AutoColorDifferenceKeyItem>(kvn::image::KvKeyColorAuto, 0.5, 0.5, 0.5),
                       true, true));
    auto const keyedBy = [&](kvn::image::KvKeyColor colour) {
        return RunKeyer(*source, [colour](kvn::image::KvImageKeyer& keyer) {
                   return keyer.SetAutoColorDifferenceKey(colour, 0.5, 0.5, 0.5);
               }).pixels;
    };
    KeyRun const run = RunKeys(*source, keys);
    EXPECT_EQ(run.status, TSSuccess);
    // The reference keyed with green is the one that matches, and blue below is not.
    EXPECT_TRUE(run.pixels == keyedBy(kvn::image::KvKeyColorGreen));
    EXPECT_FALSE(run.pixels == keyedBy(kvn::image::KvKeyColorBlue));
    EXPECT_FALSE(run.pixels == Pixels(*source)) << "the screen must be keyed";
}

TEST(RenderKeysTest, RefusesMissingEmptyAndDeepSources)
{
    KeyList keys;
    keys.Add(WithFlags(std::make_shared<AlphaBlurKeyItem>(2.0), true, true));
    auto const destination = MakeFilledImage(2, 2, {5, 5, 5, 5});
    auto const empty = std::make_shared<KvImage8>(0, 0, kvn::image::KvChannelOrderBGRA, true);
    // A deep image, as opposed to an 8-bit one, is refused with TSNot8BitImage.
    auto const deep = std::make_shared<DeepImageStandIn>(0, 0);
    EXPECT_EQ(helper::RenderKeys(nullptr, destination, keys, Tables(), 1.0, KvDownsampleNone), TSNoInputImage);
    EXPECT_EQ(helper::RenderKeys(empty, destination, keys, Tables(), 1.0, KvDownsampleNone), TSNoInputImage);
    EXPECT_EQ(helper::RenderKeys(deep, destination, keys, Tables(), 1.0, KvDownsampleNone), TSNot8BitImage);
    // A missing destination is reported with the same status as a missing source.
    EXPECT_EQ(helper::RenderKeys(MakeNoiseImage(2, 2), nullptr, keys, Tables(), 1.0, KvDownsampleNone),
              TSNoInputImage);
    // None of the four refusals wrote to the destination, which still holds its 16 bytes of 5.
    EXPECT_EQ(Pixels(*destination), Bytes(16, 5));
}

} // namespace
} // namespace tsr::app
