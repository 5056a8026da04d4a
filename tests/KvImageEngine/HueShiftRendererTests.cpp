/*
 * Checks the hue shift filter, which turns each pixel's hue backward by the shift and mixes the
 * result with the original by strength. The expected values come from hand-worked colours, from
 * RoundTrip for shifts of a full turn, and from greys. They also come from the ARGB order and from
 * the HLS conversion functions applied to every colour.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/HueShiftRenderer.h"
#include "KvImageEngine/Filters/KvHlsConversion.h"

#include <cmath>
#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor Shift(double shift, double strength)
{
    return [=](KvImageProcessor& p) { return p.SetHueShift(shift, strength); };
}

// Converts a pixel to HLS and straight back with no hue change; this is not always the identity,
// since whole-degree hues can move a channel by up to 3 levels.
Rgba RoundTrip(const Rgba& pixel)
{
    KvPixel8_HLS hls;
    KvPixel8_RGB rgb{std::uint8_t(pixel.red), std::uint8_t(pixel.green), std::uint8_t(pixel.blue)};
    ConvertRGBtoHLS(rgb, hls);
    ConvertHLStoRGB(hls, rgb);
    return Rgba{rgb.red, rgb.green, rgb.blue, pixel.alpha};
}
} // namespace

TEST(HueShiftRenderer, WorkedValues)
{
    const std::vector<Rgba> pixels{{200, 100, 50, 255}, {200, 100, 50, 3}};
    // Hue 20 moves back by 90 to 290.
    EXPECT_EQ(colourtest::Filter(pixels, Shift(90, 1.0))[1], (Rgba{175, 50, 200, 3}));
    // Strength 0 must give back the input bytes exactly, not their HLS round trip.
    EXPECT_EQ(colourtest::Filter(pixels, Shift(90, 0.0)), pixels);
    // Halfway: trunc((200 - 175) x 0.5 + 175) = 187, 75, trunc((50 - 200) x 0.5 + 200) = 125.
    EXPECT_EQ(colourtest::Filter(pixels, Shift(90, 0.5))[0], (Rgba{187, 75, 125, 255}));
}

// Shifts of 0 and 360 leave every hue where it is: the pixel becomes its own round trip.
TEST(HueShiftRenderer, FullTurnKeepsHues)
{
    // An odd-sized noise image gives many unrelated colours for the round-trip comparison.
    auto noise = enginetest::MakeNoiseImage(13, 7, 21);
    const auto pixels = colourtest::AllPixels(enginetest::Pixels(*noise));
    const auto zero = colourtest::AllPixels(colourtest::Run(*noise, Shift(0, 1.0)));
    const auto full = colourtest::AllPixels(colourtest::Run(*noise, Shift(360, 1.0)));
    // Shift 0 adds a full 360 that wraps back to the same hue, and shift 360 adds nothing, so both
    // must give the same bytes.
    EXPECT_EQ(zero, full);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(zero[i], RoundTrip(pixels[i])) << "pixel " << i;
}

TEST(HueShiftRenderer, GreysStayExactlyAsTheyAre)
{
    std::vector<Rgba> greys;
    for (int level = 0; level < 256; level += 3)
        greys.push_back(Rgba{level, level, level, 255 - level});
    // 359.5 checks a fractional shift as well; greys have no hue to move, whatever the shift.
    for (double shift : {0.0, 90.0, 359.5, 360.0})
        EXPECT_EQ(colourtest::Filter(greys, Shift(shift, 1.0)), greys) << "shift " << shift;
}

TEST(HueShiftRenderer, ArgbOrder)
{
    // Pixels 1 and 3 hold the worked colour behind alphas 1 and 3, and the grey between them must
    // stay 7, 7, 7.
    auto argb = enginetest::MakeImage(3, 1, {1, 200, 100, 50, 2, 7, 7, 7, 3, 200, 100, 50}, KvChannelOrderARGB);
    const auto result = enginetest::RunProcessor(*argb, Shift(90, 1.0));
    EXPECT_EQ(result.pixels, (Bytes{1, 175, 50, 200, 2, 7, 7, 7, 3, 175, 50, 200}));
}

// Every colour against the conversion functions and the strength mix in double precision, at full
// and at partial strength.
TEST(HueShiftRenderer, EveryColourMatchesTheConversionFunctions)
{
    auto source = colourtest::EveryColour();
    const double shift = 137.6;
    for (double strength : {1.0, 0.7}) {
        SCOPED_TRACE(strength);
        const double keep = 1.0 - strength;
        const auto output = colourtest::RenderOnce(*source, Shift(shift, strength));
        const unsigned char* in = source->Buffer();
        const unsigned char* out = output->Buffer();
        auto mixed = [keep](int original, int changed) {
            // Truncation toward zero of the double mix must land on the same level the filter
            // writes.
            return int(std::trunc(double(original - changed) * keep + double(changed)));
        };
        long mismatches = 0;
        for (std::size_t i = 0; i < source->BufferSize(); i += 4) {
            const KvPixel8_RGB original{in[i + 2], in[i + 1], in[i]};
            KvPixel8_HLS hls;
            ConvertRGBtoHLS(original, hls);
            hls.hue += 222; // trunc(360 - 137.6)
            // Wraps back into 0..359; for example, hue 200 plus 222 is 422, which is stored as 62.
            if (hls.hue > 359)
                hls.hue -= 360;
            // Seeded with the original because HLS-to-RGB leaves greys unwritten.
            KvPixel8_RGB changed = original;
            ConvertHLStoRGB(hls, changed);
            if (out[i + 2] != mixed(original.red, changed.red) || out[i + 1] != mixed(original.green, changed.green) ||
                out[i] != mixed(original.blue, changed.blue) || out[i + 3] != in[i + 3])
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(HueShiftRenderer, SetCallChecksShiftAndStrength)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double shift, strength; int code; };
    // Shift bounds 0 and 360 are inclusive; -0.5, 360.5, strength 1.5 and a NaN shift all give 7.
    const Case cases[] = {{360, 0.5, 0}, {0, 1, 0}, {-0.5, 0.5, 7}, {360.5, 0.5, 7}, {90, 1.5, 7}, {nan, 0.5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift << " " << c.strength);
        colourtest::ExpectCall(Shift(c.shift, c.strength), c.code);
    }
}
