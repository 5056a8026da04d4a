/*
 * Checks how a transformation item's relative translation becomes a pixel offset, and how the item
 * loads from XML. ConvertTranslation is given canvas and image sizes along with the item's scale
 * and translation, and each row's expected offset is compared exactly. The XML test loads a full
 * element, then one lacking rotation, and checks which fields the failed load has already set.
 */
#include "Modules/App/Model/Items/TransformationTransformItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace tsr::app {
namespace {

using namespace itemtest;

TEST(TransformationTransformItem, ConvertTranslation)
{
    struct Row {
        unsigned int canvasWidth, canvasHeight, imageWidth, imageHeight;
        double scaleX, scaleY, translateX, translateY;
        double offsetX, offsetY;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Every row fits travel = (canvas + |scale| × image) / 2, cut to a whole number, then offset =
    // travel × translate. In the first row, (1200 + 1000) / 2 = 1100 and × 0.5 gives 550 across,
    // while (1800 + 800) / 2 = 1300 and × -1 gives -1300 down. With scale -2 across, (1200 + 2000)
    // / 2 = 1600 and × 0.5 gives 800.
    Row const rows[] = {
        {1200, 1800, 1000, 800, 1, 1, 0.5, -1, 550, -1300},
        {1200, 1800, 1000, 800, -2, 1, 0.5, 0, 800, 0},
        // The travel is truncated to whole pixels before the offset is taken; the offset is not.
        {1201, 1800, 1000, 800, 1, 1, 0.5, 0, 550, 0},
        {1200, 1801, 1000, 801, 1, 1, 0, -0.5, 0, -650.5},
        // A mirrored image travels as far as an unmirrored one.
        {1200, 1800, 1000, 800, -1, -1, 0.5, -1, 550, -1300},
        {1200, 1800, 1000, 800, 3, 3, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 1, 0.75, -3, 0, 0},
        // Scale factors from a file that would overflow the travel are limited, not undefined.
        {4000000000u, 10, 4000000000u, 10, 1e300, nan, 1, 1, 2147483647.0, 0},
    };
    for (Row const& r : rows) {
        TransformationTransformItem const item(r.translateX, r.translateY, r.scaleX, r.scaleY, 0);
        // Starting from -7 makes a call that leaves an output unwritten fail, even in rows that
        // expect 0.
        double x = -7, y = -7;
        ConvertTranslation(item, r.canvasWidth, r.canvasHeight, r.imageWidth, r.imageHeight, x, y);
        EXPECT_EQ(x, r.offsetX) << r.canvasWidth << " " << r.imageWidth << " " << r.scaleX << " " << r.translateX;
        EXPECT_EQ(y, r.offsetY) << r.canvasHeight << " " << r.imageHeight << " " << r.scaleY << " " << r.translateY;
    }
}

TEST(TransformationTransformItem, MirroredScaleLoadsAndAMissingRotationFailsLast)
{
    TransformationTransformItem item;
    // Negative and zero scales and a rotation of 720 load as written, with no clamping or
    // wrapping.
    ASSERT_EQ(Load(item, R"(<transformationTransformItem enabled="0" collapsed="1"><translateX>0.25</translateX>)"
                         R"(<translateY>-0.5</translateY><scaleX>-1</scaleX><scaleY>0</scaleY><rotation>720</rotation>)"
                         R"(</transformationTransformItem>)"),
              TSSuccess);
    EXPECT_EQ(item.ScaleX(), -1);
    EXPECT_EQ(item.ScaleY(), 0);
    EXPECT_EQ(item.Rotation(), 720);

    TransformationTransformItem partial;
    // With rotation absent the load fails, yet the flags, translations and scales read before it
    // are kept, and rotation stays 0.
    ExpectReadFailure(partial,
                      R"(<transformationTransformItem enabled="0" collapsed="1"><translateX>0.25</translateX>)"
                      R"(<translateY>-0.5</translateY><scaleX>2</scaleX><scaleY>3</scaleY>)"
                      R"(</transformationTransformItem>)",
                      "rotation Tag is missing");
    EXPECT_FALSE(partial.IsEnabled());
    EXPECT_TRUE(partial.IsCollapsed());
    EXPECT_EQ(partial.TranslateX(), 0.25);
    EXPECT_EQ(partial.TranslateY(), -0.5);
    EXPECT_EQ(partial.ScaleX(), 2);
    EXPECT_EQ(partial.ScaleY(), 3);
    EXPECT_EQ(partial.Rotation(), 0);
}

} // namespace
} // namespace tsr::app
