#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;

// The render pipeline chooses the spill channel itself, so the channel is not saved; a clone
// still carries it. The advanced weights now travel with the file.
TEST(SpillSuppressionKeyItem, ChannelIsClonedButNotSaved)
{
    SpillSuppressionKeyItem item(static_cast<kvn::image::KvChannel>(1), SpillAfterMasks,
                                 static_cast<kvn::image::KvSpillType>(2), 0.5, 0.1, 0.2, 0.3, 0.4);

    std::vector<std::shared_ptr<AbstractKeyItem>> clones;
    item.CopyToVector(clones);
    auto const& clone = static_cast<SpillSuppressionKeyItem const&>(*clones.at(0));
    EXPECT_EQ(clone.Channel(), 1);
    EXPECT_EQ(clone.AdvancedBias(), 0.4);

    SpillSuppressionKeyItem loaded;
    ASSERT_EQ(Load(loaded, Write(item)), TSSuccess);
    EXPECT_EQ(loaded.Channel(), 2);
    EXPECT_EQ(loaded.ApplyMethod(), SpillAfterMasks);
    EXPECT_EQ(loaded.SpillType(), 2);
    EXPECT_EQ(loaded.Opacity(), 0.5);
    EXPECT_EQ(loaded.RedStrength(), 0.1);
    EXPECT_EQ(loaded.GreenStrength(), 0.2);
    EXPECT_EQ(loaded.BlueStrength(), 0.3);
    EXPECT_EQ(loaded.AdvancedBias(), 0.4);
}

// Files written before the weights were saved keep the item's own weights.
TEST(SpillSuppressionKeyItem, FileWithoutWeightsKeepsTheItemsWeights)
{
    SpillSuppressionKeyItem item;
    item.SetRedStrength(0.7);
    item.SetAdvancedBias(0.2);
    ASSERT_EQ(Load(item, R"(<spillSuppressionKeyItem collapsed="1" enabled="1"><applyMethod>0</applyMethod>)"
                         R"(<spillType>1</spillType><transparency>1</transparency></spillSuppressionKeyItem>)"),
              TSSuccess);
    EXPECT_EQ(item.RedStrength(), 0.7);
    EXPECT_EQ(item.AdvancedBias(), 0.2);
    EXPECT_EQ(item.Opacity(), 1.0);
}

} // namespace
} // namespace tsr::app
