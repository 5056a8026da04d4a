/*
 * Checks the three-strip colour filter through the processor's SetThreeStripColor call: worked
 * pixel values, full strength turning colour black, each strength acting on the other two
 * channels, and range checks on the set call. ThreeStrip wraps the three strengths in a processor
 * callback for the colourtest helpers.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/ThreeStripColorRenderer.h"

#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor ThreeStrip(double red, double green, double blue)
{
    return [=](KvImageProcessor& p) { return p.SetThreeStripColor(red, green, blue); };
}
} // namespace

TEST(ThreeStripColorRenderer, WorkedValues)
{
    const std::vector<Rgba> pixels{{255, 255, 255, 255}, {200, 100, 50, 40}, {255, 0, 0, 255}};
    // At strength 0.5 alpha passes through and pure white lands on 253, not 255.
    EXPECT_EQ(colourtest::Filter(pixels, ThreeStrip(0.5, 0.5, 0.5)),
              (std::vector<Rgba>{{253, 253, 253, 255}, {198, 50, 25, 40}, {253, 0, 0, 255}}));
    // Zero strength is not the identity: white still drops to 254 and green 100 becomes 75.
    const auto none = colourtest::Filter(pixels, ThreeStrip(0, 0, 0));
    EXPECT_EQ(none[0], (Rgba{254, 254, 254, 255}));
    EXPECT_EQ(none[1], (Rgba{199, 75, 37, 40}));
}

TEST(ThreeStripColorRenderer, FullStrengthTurnsEverythingBlack)
{
    auto noise = enginetest::MakeNoiseImage(11, 3, 2);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    const auto result = colourtest::AllPixels(colourtest::Run(*noise, ThreeStrip(1, 1, 1)));
    // The noise image has varied alpha; at strength 1 only the colour bytes go to zero.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(result[i], (Rgba{0, 0, 0, pixels[i].alpha}));
}

// Each channel is darkened by the factors of the other two: the blue strength lowers blue's factor,
// so it darkens red and green and leaves blue itself as at zero strength.
TEST(ThreeStripColorRenderer, StrengthsActThroughTheOtherChannels)
{
    const std::vector<Rgba> pixels{{40, 60, 250, 255}};
    const auto zero = colourtest::Filter(pixels, ThreeStrip(0, 0, 0))[0];
    const auto blue = colourtest::Filter(pixels, ThreeStrip(0, 0, 1))[0];
    EXPECT_EQ(blue.blue, zero.blue);
    EXPECT_LT(blue.red, zero.red);
    EXPECT_LT(blue.green, zero.green);
}

TEST(ThreeStripColorRenderer, SetCallChecksEveryStrength)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Each strength must lie in [0, 1]; both ends are accepted, while one value outside or a NaN
    // gets code 7.
    colourtest::ExpectCall(ThreeStrip(0, 1, 0.5), 0);
    colourtest::ExpectCall(ThreeStrip(1.1, 0.5, 0.5), 7);
    colourtest::ExpectCall(ThreeStrip(0.5, -0.1, 0.5), 7);
    colourtest::ExpectCall(ThreeStrip(0.5, 0.5, nan), 7);
}
