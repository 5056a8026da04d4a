/*
 * Checks helper::FillImage on images from MakeNoiseImage: in BGRA order each pixel becomes blue,
 * green, red, alpha from the low byte of each value, and the raw-pointer and shared-pointer forms
 * give the same bytes. Other channel orders are filled only when all four values are equal.
 */
#include "Modules/App/Render/Steps/FillImage.h"

#include "App/RenderStepTestSupport.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;

TEST(FillImageTest, EveryPixelBecomesBlueGreenRedAlpha)
{
    // In "low bytes only", 266 keeps its low byte 10 and 511 gives 255.
    struct Case {
        char const* name;
        unsigned int red, green, blue, alpha;
        Bytes pixel;
    } const cases[] = {
        {"clear", 0, 0, 0, 0, {0, 0, 0, 0}},
        {"white", 255, 255, 255, 255, {255, 255, 255, 255}},
        {"colour", 10, 20, 30, 255, {30, 20, 10, 255}},
        {"low bytes only", 256 + 10, 20, 30, 511, {30, 20, 10, 255}},
    };
    // 5 x 3: 60 bytes, not a whole number of 16-byte blocks.
    for (Case const& c : cases) {
        auto const image = MakeNoiseImage(5, 3);
        helper::FillImage(image.get(), c.red, c.green, c.blue, c.alpha);
        for (std::size_t i = 0; i < 15; ++i)
            ASSERT_EQ(Pixel(*image, i), c.pixel) << c.name << ", pixel " << i;

        RenderImagePtr const shared = MakeNoiseImage(5, 3);
        helper::FillImage(shared, c.red, c.green, c.blue, c.alpha);
        EXPECT_EQ(Pixels(*image), Pixels(static_cast<KvImage8&>(*shared))) << c.name;
    }
}

TEST(FillImageTest, UnequalValuesLeaveOtherChannelOrdersAlone)
{
    auto const image = MakeNoiseImage(3, 3, 7, kvn::image::KvChannelOrderARGB);
    Bytes const before = Pixels(*image);
    helper::FillImage(image.get(), 10, 20, 30, 255);
    EXPECT_EQ(Pixels(*image), before);

    helper::FillImage(image.get(), 9, 9, 9, 9); // equal values fill any layout
    // 3 x 3 pixels of 4 bytes each: 36 bytes, all 9.
    EXPECT_EQ(Pixels(*image), Bytes(36, 9));

    // A null image must be accepted with nothing done.
    helper::FillImage(static_cast<KvImage8*>(nullptr), 1, 2, 3, 4); // nothing to fill
}

} // namespace
} // namespace tsr::app
