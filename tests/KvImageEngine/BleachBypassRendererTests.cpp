/*
 * Tests the bleach-bypass colour filter through the colour-filter harness, where Bleach wraps a
 * SetBleachBypass call as a processor. At zero strength the filter leaves pixels unchanged, and
 * with zero saturation as well it gives grey at each pixel's largest channel. Its blend step
 * matches BlendPixel's overlay with weight trunc(strength x 255), and its saturation step matches
 * the separate saturation filter. The tests also check the setter's argument ranges and that
 * rendering an ARGB image dies.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Compositors/BlendPixel.h"
#include "KvImageEngine/Filters/BleachBypassRenderer.h"

#include <algorithm>
#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor Bleach(double contrast, double saturation, double strength)
{
    return [=](KvImageProcessor& p) { return p.SetBleachBypass(contrast, saturation, strength); };
}
} // namespace

TEST(BleachBypassRenderer, NoStrengthNoChange)
{
    auto noise = enginetest::MakeNoiseImage(9, 7, 4);
    EXPECT_EQ(colourtest::Run(*noise, Bleach(1.7, 1.0, 0.0)), enginetest::Pixels(*noise));
}

TEST(BleachBypassRenderer, NoStrengthNoSaturationGivesGreyAtTheValue)
{
    auto noise = enginetest::MakeNoiseImage(9, 7, 4);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    const auto result = colourtest::AllPixels(colourtest::Run(*noise, Bleach(0.5, 0.0, 0.0)));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int max = std::max({pixels[i].red, pixels[i].green, pixels[i].blue});
        // Grey at the pixel's largest channel, with alpha unchanged.
        EXPECT_EQ(result[i], (Rgba{max, max, max, pixels[i].alpha}));
    }
}

// Contrast 1 keeps the grey level, so each channel is the overlay blend of its mean grey on top,
// weighted by trunc(strength x 255): full strength applies 255/256 of the difference.
TEST(BleachBypassRenderer, OverlaysTheGreyThroughTheBlendTables)
{
    auto noise = enginetest::MakeNoiseImage(13, 5, 8);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    for (double strength : {1.0, 0.6}) {
        SCOPED_TRACE(strength);
        // trunc(0.6 x 255) = 153 exactly; full strength gives 255.
        const int weight = strength == 1.0 ? 255 : 153;
        const auto result = colourtest::AllPixels(colourtest::Run(*noise, Bleach(1.0, 1.0, strength)));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Rgba& p = pixels[i];
            // Integer mean of the three channels, floored.
            const int grey = (p.red + p.green + p.blue) / 3;
            auto overlay = [&](int channel) {
                return BlendPixel(channel, grey, BlendOverlay, weight, enginetest::Tables());
            };
            EXPECT_EQ(result[i], (Rgba{overlay(p.red), overlay(p.green), overlay(p.blue), p.alpha})) << i;
        }
    }
    // The 255/256 weight: white over black in overlay is black, so 200 moves 255/256 of the way down.
    const auto row = colourtest::Filter({{200, 0, 0, 255}}, Bleach(0.0, 1.0, 1.0));
    const int top = 127; // contrast 0 maps every grey to 127
    EXPECT_EQ(row[0].red, BlendPixel(200, top, BlendOverlay, 255, enginetest::Tables()));
}

// The saturation step is the saturation filter's: bleaching at a saturation equals bleaching at 1
// and then running the saturation filter.
TEST(BleachBypassRenderer, SaturationStepIsTheSaturationFilters)
{
    auto noise = enginetest::MakeNoiseImage(17, 3, 12);
    for (double saturation : {0.0, 0.4, 1.6, 2.0}) {
        SCOPED_TRACE(saturation);
        const Bytes together = colourtest::Run(*noise, Bleach(1.3, saturation, 0.7));
        const Bytes apart = colourtest::Run(*noise, [&](KvImageProcessor& p) {
            // The statuses are combined with bitwise or, so the result is 0 only if both setters
            // succeed.
            return p.SetBleachBypass(1.3, 1.0, 0.7) | p.SetSaturation(saturation);
        });
        EXPECT_EQ(together, apart);
    }
}

TEST(BleachBypassRenderer, SetCallChecksItsRanges)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double contrast, saturation, strength; int code; };
    // Contrast up to 2, saturation from 0 to 2 and strength from 0 to 1 are accepted, endpoints
    // included. Values beyond these, and NaN in any position tested, expect status 7.
    const Case cases[] = {{0, 0, 0, 0}, {2, 2, 1, 0}, {2.1, 1, 0.5, 7}, {1, -0.1, 0.5, 7},
                          {1, 1, 1.1, 7}, {nan, 1, 0.5, 7}, {1, 1, nan, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contrast << " " << c.saturation << " " << c.strength);
        colourtest::ExpectCall(Bleach(c.contrast, c.saturation, c.strength), c.code);
    }
}

TEST(BleachBypassRendererDeathTest, OnlyChannelOrderOne)
{
    auto argb = enginetest::MakeNoiseImage(2, 2, 3, KvChannelOrderARGB);
    BleachBypassRenderer renderer(1.0, 1.0, 0.5, enginetest::Tables());
    // Setup runs first, so the expected failure comes from Render itself.
    renderer.Setup(argb.get());
    // Render on an ARGB image must terminate with a message containing "Not implemented".
    EXPECT_DEATH(renderer.Render(argb.get(), argb.get(), 0, 1), "Not implemented");
}
