/*
 * Checks the hue colorize filter, which gives each pixel one fixed hue while keeping its lightness
 * and saturation, then mixes the result back toward the original by strength. Each test builds a
 * processor through Colorize and runs it with the colourtest helpers. The results are compared
 * with hand-worked values, with greys, with the ARGB byte order and with the HLS conversion
 * functions for every colour. Alpha is expected to pass through untouched.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/HueColorizeRenderer.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"

#include <cmath>
#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor Colorize(double hue, double strength)
{
    // Captures hue and strength by value, so the returned processor can be stored and called after
    // Colorize returns.
    return [=](KvImageProcessor& p) { return p.SetHueColorize(hue, strength); };
}
} // namespace

TEST(HueColorizeRenderer, WorkedValues)
{
    // The three alphas differ so that any change to alpha would show; the third pixel is used only
    // by the whole-vector comparisons.
    const std::vector<Rgba> pixels{{200, 100, 50, 255}, {200, 100, 50, 7}, {10, 200, 30, 0}};
    const auto full = colourtest::Filter(pixels, Colorize(240, 1.0));
    // Hue 20, lightness 176 and saturation 216, with the hue replaced by 240, convert back to 50,
    // 50, 200.
    EXPECT_EQ(full[0], (Rgba{50, 50, 200, 255}));
    EXPECT_EQ(full[1], (Rgba{50, 50, 200, 7}));
    EXPECT_EQ(colourtest::Filter(pixels, Colorize(240, 0.0)), pixels);
    // Halfway: trunc((200 - 50) x 0.5 + 50) = 125, trunc((100 - 50) x 0.5 + 50) = 75, 125.
    EXPECT_EQ(colourtest::Filter(pixels, Colorize(240, 0.5))[0], (Rgba{125, 75, 125, 255}));
    // 360 and 0 are the same hue.
    EXPECT_EQ(colourtest::Filter(pixels, Colorize(360, 0.8)), colourtest::Filter(pixels, Colorize(0, 0.8)));
}

TEST(HueColorizeRenderer, GreysStayExactlyAsTheyAre)
{
    // Greys convert to hue -1 and saturation 0, and HLS-to-RGB writes nothing at saturation 0, so
    // the filter must leave them exactly as they are at any strength.
    std::vector<Rgba> greys;
    for (int level = 0; level < 256; level += 5)
        greys.push_back(Rgba{level, level, level, level});
    for (double strength : {0.3, 1.0})
        EXPECT_EQ(colourtest::Filter(greys, Colorize(77.5, strength)), greys);
}

// Channel order 2: byte 0 is alpha, bytes 1..3 red, green, blue.
TEST(HueColorizeRenderer, ArgbOrder)
{
    auto argb = enginetest::MakeImage(1, 2, {9, 200, 100, 50, 33, 128, 128, 128}, KvChannelOrderARGB);
    const auto result = enginetest::RunProcessor(*argb, Colorize(240, 1.0));
    EXPECT_EQ(result.pixels, (Bytes{9, 50, 50, 200, 33, 128, 128, 128}));
}

// The filter's lookups must give exactly the conversion functions' colours for every colour.
TEST(HueColorizeRenderer, EveryColourMatchesTheConversionFunctions)
{
    auto source = colourtest::EveryColour();
    const double strength = 0.35;
    // Hue 203.9 and strength 0.35 are off-round values, so both the truncation of the hue and the
    // 0.65 share kept from the original are exercised.
    const auto output = colourtest::RenderOnce(*source, Colorize(203.9, strength));
    const unsigned char* in = source->Buffer();
    const unsigned char* out = output->Buffer();
    long mismatches = 0;
    for (std::size_t i = 0; i < source->BufferSize(); i += 4) {
        // The buffers are BGRA here: byte 0 is blue, 1 green, 2 red and 3 alpha.
        const KvPixel8_RGB original{in[i + 2], in[i + 1], in[i]};
        KvPixel8_HLS hls;
        ConvertRGBtoHLS(original, hls);
        hls.hue = 203;
        // Seeding with the original matters for greys: HLS-to-RGB writes nothing at saturation 0,
        // so changed stays equal to the original.
        KvPixel8_RGB changed = original;
        ConvertHLStoRGB(hls, changed);
        auto mix = [&](int o, int c) { return int(std::trunc((o - c) * (1.0 - strength) + c)); };
        if (out[i + 2] != mix(original.red, changed.red) || out[i + 1] != mix(original.green, changed.green) ||
            out[i] != mix(original.blue, changed.blue) || out[i + 3] != in[i + 3])
            ++mismatches;
    }
    // Counting mismatches keeps a failure to one message instead of one per colour.
    EXPECT_EQ(mismatches, 0);
}

TEST(HueColorizeRenderer, SetCallChecksHueAndStrength)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double hue, strength; int code; };
    // Both ends of [0, 360] and [0, 1] are accepted with 0. Just past either end, or NaN, must
    // give 7, the code ConvertExceptionToKverr assigns to std::out_of_range.
    const Case cases[] = {{0, 0, 0}, {360, 1, 0}, {-0.5, 0.5, 7}, {360.01, 0.5, 7}, {180, -0.01, 7},
                          {180, 1.01, 7}, {nan, 0.5, 7}, {180, nan, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << " " << c.strength);
        colourtest::ExpectCall(Colorize(c.hue, c.strength), c.code);
    }
}

TEST(HueColorizeRenderer, DeepSourceIsLeftAlone)
{
    enginetest::DeepImageStandIn deep(2, 2);
    auto destination = enginetest::MakeFilledImage(2, 2, {1, 2, 3, 4});
    HueColorizeRenderer renderer(100, 1);
    EXPECT_EQ(renderer.Type(), 0);
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    // The prefilled destination bytes show that nothing was written for a source that is not
    // 8-bit.
    EXPECT_EQ(enginetest::Pixels(*destination), (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}
