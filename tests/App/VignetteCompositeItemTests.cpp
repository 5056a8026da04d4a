/*
 * Checks how a vignette composite item's colour survives saving and loading. Writing and then
 * loading shows that alpha is lost, and a colour component out of range makes the load fail.
 */
#include "Modules/App/Model/Items/VignetteCompositeItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace itemtest;

// The colour is whole in memory but only red, green and blue are saved: a loaded colour is opaque.
TEST(VignetteCompositeItem, AlphaIsNotSaved)
{
    VignetteCompositeItem item;
    item.SetColor(QColor(10, 20, 30, 128));
    EXPECT_EQ(item.Color().alpha(), 128);

    VignetteCompositeItem loaded;
    // Write and Load go through XML, so only red, green and blue come back and alpha becomes 255.
    ASSERT_EQ(Load(loaded, Write(item)), TSSuccess);
    EXPECT_EQ(loaded.Color(), QColor(10, 20, 30));
    EXPECT_EQ(loaded.Color().alpha(), 255);
}

TEST(VignetteCompositeItem, ComponentOutOfRangeLeavesTheInvalidColour)
{
    VignetteCompositeItem item;
    item.SetColor(QColor(1, 2, 3));
    EXPECT_EQ(Load(item, R"(<vignetteCompositeItem collapsed="0" enabled="1"><color red="1" green="300" blue="3"/>)"
                         R"(<type>0</type><horizontalStretch>1</horizontalStretch><verticalStretch>1</verticalStretch>)"
                         R"(<softness>1</softness><curvature>1</curvature><opacity>1</opacity>)"
                         R"(</vignetteCompositeItem>)"),
              TSContentError);
    // Green 300 fails the load and leaves an invalid colour rather than the 1, 2, 3 set before.
    EXPECT_FALSE(item.Color().isValid());
    EXPECT_EQ(item.VignetteType(), VignetteNormal);
}

} // namespace
} // namespace tsr::app
