/*
 * Tests the spill suppression step: which apply method a key list yields, and which screen channel
 * RenderSpillSuppression suppresses. Expected pixels come from running the engine keyer directly
 * with the same spill values on a chosen channel, so the step is checked against the engine rather
 * than against fixed bytes.
 */
#include "Modules/App/Render/Steps/RenderSpillSuppression.h"

#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"

#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"
#include "KvImageEngine/Keyers/SpillSuppressor.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvKeyColor;

// Pixels with green spill and with blue spill, so the two channels give different results.
std::shared_ptr<KvImage8> SpillImage()
{
    return MakeImage(3, 1, {100, 200, 50, 255, 200, 100, 50, 255, 90, 180, 170, 128});
}

// Green is the item's own channel, yet the step picks the channel from the key list, as the tests
// below show.
std::shared_ptr<SpillSuppressionKeyItem> Spill(KvSpillApplyMethod method, bool enabled = true, bool active = true)
{
    auto item = std::make_shared<SpillSuppressionKeyItem>(kvn::image::KvChannelGreen, method,
                                                          kvn::image::KvSpillAdvanced, 0.8, 0.3, 0.2, 0.1, 0.05);
    return WithFlags(item, enabled, active);
}

// What the engine makes of the image with the spill item's values on one channel.
Bytes SuppressedOn(kvn::image::KvChannel channel)
{
    // Passes the same numbers as Spill, so only the channel can differ from what the step does.
    return RunKeyer(*SpillImage(), [channel](kvn::image::KvImageKeyer& keyer) {
               return keyer.SetSpillSuppression(channel, kvn::image::KvSpillAdvanced, 0.8, 0.3, 0.2, 0.1, 0.05);
           }, RunOptions {kvn::image::KvDownsampleNone, true, 0})
        .pixels;
}

// An empty list yields before-masks. Otherwise the first spill item decides, even when it is
// disabled and inactive, and later items are ignored.
TEST(SpillSuppressionApplyMethodTest, FirstItemsMethodWhateverItsFlags)
{
    KeyList keys;
    EXPECT_EQ(helper::SpillSuppressionApplyMethod(keys), SpillBeforeMasks);
    keys.Add(Spill(SpillAfterMasks, false, false));
    keys.Add(Spill(SpillBeforeMasks));
    EXPECT_EQ(helper::SpillSuppressionApplyMethod(keys), SpillAfterMasks);
}

// The screen channel comes from the list's colour difference key. It is green when there is no
// key, the key's own colour when one is set, and the layer's detected colour when the key is
// automatic. Each case must give the same pixels with one and with four workers.
TEST(RenderSpillSuppressionTest, SuppressesOnTheScreenChannelOfTheKey)
{
    // The two channels must give different results on this image, or a wrong channel choice would
    // pass.
    ASSERT_NE(SuppressedOn(kvn::image::KvChannelBlue), SuppressedOn(kvn::image::KvChannelGreen));
    struct Case {
        char const* name;
        bool withKey;
        KvKeyColor keyColor;
        KvKeyColor detected;
        kvn::image::KvChannel channel;
    } const cases[] = {
        {"no key item", false, kvn::image::KvKeyColorAuto, kvn::image::KvKeyColorBlue, kvn::image::KvChannelGreen},
        {"green", true, kvn::image::KvKeyColorGreen, kvn::image::KvKeyColorBlue, kvn::image::KvChannelGreen},
        {"blue", true, kvn::image::KvKeyColorBlue, kvn::image::KvKeyColorGreen, kvn::image::KvChannelBlue},
        {"automatic, detected blue", true, kvn::image::KvKeyColorAuto, kvn::image::KvKeyColorBlue,
         kvn::image::KvChannelBlue},
        {"automatic, detected green", true, kvn::image::KvKeyColorAuto, kvn::image::KvKeyColorGreen,
         kvn::image::KvChannelGreen},
    };
    for (Case const& c : cases) {
        auto const layer = std::make_shared<ImageLayer>(LayerTypeForeground, "f", "/f.png");
        layer->SetDominantKeyColor(c.detected);
        KeyList keys;
        if (c.withKey) // the key item's flags are not consulted
            keys.Add(WithFlags(std::make_shared<AutoColorDifferenceKeyItem>(c.keyColor, 0.5, 0.5, 0.5), false, false));
        keys.Add(Spill(SpillBeforeMasks));
        for (int workers : {1, 4}) {
            ScopedWorkerCount forced(workers);
            auto const image = SpillImage();
            EXPECT_EQ(helper::RenderSpillSuppression(layer, image, keys, Tables()), TSSuccess) << c.name;
            EXPECT_EQ(Pixels(*image), SuppressedOn(c.channel)) << c.name << ", " << workers << " workers";
        }
    }

    // Automatic without a layer: nothing was detected, so green.
    KeyList automatic;
    automatic.Add(std::make_shared<AutoColorDifferenceKeyItem>(kvn::image::KvKeyColorAuto, 0.5, 0.5, 0.5));
    automatic.Add(Spill(SpillBeforeMasks));
    auto const image = SpillImage();
    EXPECT_EQ(helper::RenderSpillSuppression(nullptr, image, automatic, Tables()), TSSuccess);
    EXPECT_EQ(Pixels(*image), SuppressedOn(kvn::image::KvChannelGreen));
}

// A list without a spill item reports the item as missing. A disabled or inactive item succeeds
// without touching the image. A null image is a missing input.
TEST(RenderSpillSuppressionTest, OffOrMissingItemLeavesTheImage)
{
    auto const layer = std::make_shared<ImageLayer>(LayerTypeForeground, "f", "/f.png");
    Bytes const original = Pixels(*SpillImage());
    struct Case {
        char const* name;
        std::shared_ptr<SpillSuppressionKeyItem> item;
        TSerr status;
    } const cases[] = {
        {"none", nullptr, TSKeyItemNotFound},
        {"disabled", Spill(SpillAfterMasks, false, true), TSSuccess},
        {"inactive", Spill(SpillAfterMasks, true, false), TSSuccess},
    };
    for (Case const& c : cases) {
        KeyList keys;
        keys.Add(std::make_shared<AutoColorDifferenceKeyItem>(kvn::image::KvKeyColorBlue, 0.5, 0.5, 0.5));
        if (c.item)
            keys.Add(c.item);
        auto const image = SpillImage();
        EXPECT_EQ(helper::RenderSpillSuppression(layer, image, keys, Tables()), c.status) << c.name;
        EXPECT_EQ(Pixels(*image), original) << c.name;
    }

    KeyList keys;
    keys.Add(Spill(SpillBeforeMasks));
    EXPECT_EQ(helper::RenderSpillSuppression(layer, nullptr, keys, Tables()), TSNoInputImage);
}

} // namespace
} // namespace tsr::app
