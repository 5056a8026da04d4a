/*
 * Tests the saturation step through the colourtest helpers. It covers worked pixels at factors 2,
 * 0.5 and 0, a factor of 1 staying within one level, and a factor of 0 giving grey at the largest
 * channel. Every colour is also compared with Saturated, a reference HSV model. The reference
 * divides where the filter looks values up, so exact agreement over colourtest::EveryColour checks
 * the lookups. SetSaturation accepts 0 to 2 and returns 7 otherwise, NaN included. An ARGB source
 * aborts with "Not implemented", and a source of another depth is left alone.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/SaturationRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor Saturation(double saturation)
{
    // Captures the factor by value, so the closure stays valid after this function returns.
    return [=](KvImageProcessor& p) { return p.SetSaturation(saturation); };
}
} // namespace

TEST(SaturationRenderer, WorkedValues)
{
    const std::vector<Rgba> pixels{{200, 100, 50, 255}, {0, 0, 0, 9}, {50, 100, 200, 1}};
    struct Case { double saturation; Rgba first; Rgba third; };
    // Trace of the first pixel at 2.0 in Saturated: max 200, min 50, s = 150/200 = 0.75, which
    // doubles to 1.5 and is clipped to 1. The hue is 60·(100 − 50)/150 = 20, so i = 0 and f = 1/3.
    // Then p = 0 and t = int(200·(1 − 2/3)) = 66, giving (200, 66, 0). At 0.5, p = 200·0.625 = 125
    // and t = 200·0.75 = 150.
    const Case cases[] = {
        {2.0, {200, 66, 0, 255}, {0, 66, 200, 1}},
        {0.5, {200, 150, 125, 255}, {125, 150, 200, 1}},
        {0.0, {200, 200, 200, 255}, {200, 200, 200, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saturation);
        const auto result = colourtest::Filter(pixels, Saturation(c.saturation));
        EXPECT_EQ(result[0], c.first);
        EXPECT_EQ(result[1], (Rgba{0, 0, 0, 9})); // black stays black
        EXPECT_EQ(result[2], c.third);
    }
}

TEST(SaturationRenderer, OneKeepsEveryChannelWithinALevel)
{
    auto noise = enginetest::MakeNoiseImage(31, 9, 5);
    const Bytes original = enginetest::Pixels(*noise);
    // A factor of 1 still goes through the HSV round trip with integer truncation, so colour bytes
    // may move by one level. Alpha must stay exact.
    const Bytes result = colourtest::Run(*noise, Saturation(1.0));
    int worst = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (i % 4 == 3) {
            EXPECT_EQ(result[i], original[i]) << "alpha of pixel " << i / 4;
        }
        worst = std::max(worst, std::abs(int(result[i]) - int(original[i])));
    }
    EXPECT_LE(worst, 1);
}

TEST(SaturationRenderer, ZeroGreysAtTheLargestChannel)
{
    auto noise = enginetest::MakeNoiseImage(7, 5, 11);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    const auto result = colourtest::AllPixels(colourtest::Run(*noise, Saturation(0.0)));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int max = std::max({pixels[i].red, pixels[i].green, pixels[i].blue});
        // With a factor of 0, Saturated returns max in every channel; for example (30, 90, 60)
        // becomes (90, 90, 90).
        EXPECT_EQ(result[i], (Rgba{max, max, max, pixels[i].alpha}));
    }
}

namespace {
// The HSV saturation step exactly as the model defines it, with its divisions, for comparison with
// the filter's lookups.
Rgba Saturated(int red, int green, int blue, int alpha, double factor)
{
    const int max = std::max({red, green, blue}), min = std::min({red, green, blue}), delta = max - min;
    double s = 0.0, h = 0.0;
    if (max != 0) {
        // Saturation is delta/max. A max of 0 (black) leaves s and h at 0, which is why black
        // stays black.
        s = double(delta) * (1.0 / double(max));
        if (s != 0.0) {
            const double reciprocal = 1.0 / double(delta);
            // The hue sector follows the largest channel: red gives −1 to 1, green 1 to 3 and blue
            // 3 to 5, before scaling by 60 degrees.
            if (red == max)
                h = double(green - blue) * reciprocal;
            else if (green == max)
                h = double(blue - red) * reciprocal + 2.0;
            else
                h = double(red - green) * reciprocal + 4.0;
            h = h * 60.0;
            if (h < 0.0)
                h = h + 360.0;
        }
    }
    double scaled = s * factor;
    // A factor of 0, or a grey input with s = 0, sets every channel to max.
    if (scaled <= 0.0)
        return Rgba{max, max, max, alpha};
    scaled = std::min(scaled, 1.0);
    // Keeps the sector index i below 6; a hue of 360 would give i = 6.
    if (h == 360.0)
        h = 0.0;
    const double v = max;
    const int i = int(h / 60.0);
    const double f = h / 60.0 - i;
    // int() truncates toward zero, so p, q and t never exceed the exact products. The filter must
    // truncate the same way to match.
    const int p = int(v * (1 - scaled)), q = int(v * (1 - scaled * f)), t = int(v * (1 - scaled * (1 - f)));
    switch (i) {
    case 0: return Rgba{max, t, p, alpha};
    case 1: return Rgba{q, max, p, alpha};
    case 2: return Rgba{p, max, t, alpha};
    case 3: return Rgba{p, q, max, alpha};
    case 4: return Rgba{t, p, max, alpha};
    case 5: return Rgba{max, p, q, alpha};
    default: return Rgba{red, green, blue, alpha};
    }
}
} // namespace

TEST(SaturationRenderer, EveryColourMatchesTheModel)
{
    auto source = colourtest::EveryColour();
    for (double factor : {0.4, 1.7, 2.0}) {
        SCOPED_TRACE(factor);
        const auto output = colourtest::RenderOnce(*source, Saturation(factor));
        const unsigned char* in = source->Buffer();
        const unsigned char* out = output->Buffer();
        long mismatches = 0;
        for (std::size_t i = 0; i < source->BufferSize(); i += 4) {
            // Bytes are in BGRA order, so red is in[i + 2] and blue is in[i].
            const Rgba expected = Saturated(in[i + 2], in[i + 1], in[i], in[i + 3], factor);
            if (Rgba{out[i + 2], out[i + 1], out[i], out[i + 3]} != expected)
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(SaturationRenderer, SetCallChecksTheRange)
{
    // Both ends of the range, and 1, are accepted with status 0.
    for (double value : {0.0, 2.0, 1.0})
        colourtest::ExpectCall(Saturation(value), 0);
    // Values just outside either end, and NaN, must all be rejected with status 7.
    for (double value : {-0.01, 2.01, std::numeric_limits<double>::quiet_NaN()})
        colourtest::ExpectCall(Saturation(value), 7);
}

TEST(SaturationRendererDeathTest, OnlyChannelOrderOne)
{
    auto argb = enginetest::MakeNoiseImage(2, 2, 3, KvChannelOrderARGB);
    SaturationRenderer renderer(1.5, enginetest::Tables().DivideBy255Table());
    renderer.Setup(argb.get());
    // The 8-bit ARGB source reaches Render and aborts there; EXPECT_DEATH matches the message.
    EXPECT_DEATH(renderer.Render(argb.get(), argb.get(), 0, 1), "Not implemented");

    // A source that is not 8-bit is left alone quietly.
    enginetest::DeepImageStandIn deep(2, 2);
    auto destination = enginetest::MakeFilledImage(2, 2, {1, 2, 3, 4});
    renderer.Render(&deep, destination.get(), 0, 1);
    // The fill value remains, so nothing was written for the non-8-bit source.
    EXPECT_EQ(enginetest::Pixel(*destination, 3), (Bytes{1, 2, 3, 4}));
}
