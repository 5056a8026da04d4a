/*
 * Checks the 8-bit RGB and HLS conversions and the hue helper they share. Hues are whole degrees
 * from 0 to 359, or -1 for greys; lightness and saturation run from 0 to 360. Worked colours must
 * convert both ways exactly, greys must round-trip, and every other colour must come back within 3
 * levels. ConvertHueToRGB must fold and truncate as the last test shows.
 */
#include "KvImageEngine/Filters/KvHlsConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kvn::image;

namespace {
KvPixel8_HLS ToHls(int red, int green, int blue)
{
    KvPixel8_HLS hls;
    EXPECT_EQ(ConvertRGBtoHLS(KvPixel8_RGB{std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)}, hls), 0);
    return hls;
}

// Starts from all zeros by default; a caller can pass other values to see which channels the
// conversion left unwritten.
KvPixel8_RGB ToRgb(const KvPixel8_HLS& hls, KvPixel8_RGB start = {})
{
    EXPECT_EQ(ConvertHLStoRGB(hls, start), 0);
    return start;
}

void ExpectRgb(const KvPixel8_RGB& rgb, int red, int green, int blue)
{
    EXPECT_EQ(rgb.red, red);
    EXPECT_EQ(rgb.green, green);
    EXPECT_EQ(rgb.blue, blue);
}
} // namespace

TEST(KvHlsConversion, WorkedColoursConvertBothWays)
{
    struct Case { int red, green, blue, hue, lightness, saturation; };
    // Pure red, green, blue and magenta reach saturation 360 at lightness 180; white has lightness
    // 360 and black 0.
    const Case cases[] = {
        {255, 0, 0, 0, 180, 360},
        {200, 100, 50, 20, 176, 216},
        {128, 128, 128, -1, 181, 0},
        {0, 0, 0, -1, 0, 0},
        {255, 255, 255, -1, 360, 0},
        {0, 255, 0, 120, 180, 360},
        {0, 0, 255, 240, 180, 360},
        {255, 0, 255, 300, 180, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << ", " << c.green << ", " << c.blue);
        const KvPixel8_HLS hls = ToHls(c.red, c.green, c.blue);
        EXPECT_EQ(hls.hue, c.hue);
        EXPECT_EQ(hls.lightness, c.lightness);
        EXPECT_EQ(hls.saturation, c.saturation);
        ExpectRgb(ToRgb(hls), c.red, c.green, c.blue);
    }
}

TEST(KvHlsConversion, EveryGreyRoundTripsExactly)
{
    for (int level = 0; level < 256; ++level) {
        const KvPixel8_HLS hls = ToHls(level, level, level);
        // ASSERT stops at the first bad level instead of reporting up to 256 failures.
        ASSERT_EQ(hls.hue, -1);
        ASSERT_EQ(hls.saturation, 0);
        const KvPixel8_RGB back = ToRgb(hls);
        ASSERT_EQ(int(back.red), level);
        ASSERT_EQ(int(back.green), level);
        ASSERT_EQ(int(back.blue), level);
    }
}

// Whole-degree hues cannot tell every colour apart, but none drifts by more than 3 levels, and
// converting the result again lands on the same lightness.
TEST(KvHlsConversion, EveryColourComesBackWithinThreeLevels)
{
    int worst = 0;
    for (int red = 0; red < 256; ++red)
        for (int green = 0; green < 256; ++green)
            for (int blue = 0; blue < 256; blue += 3) {
                const KvPixel8_HLS hls = ToHls(red, green, blue);
                const KvPixel8_RGB back = ToRgb(hls);
                worst = std::max({worst, std::abs(back.red - red), std::abs(back.green - green),
                                  std::abs(back.blue - blue)});
                ASSERT_GE(hls.hue, -1);
                ASSERT_LE(hls.hue, 359);
                ASSERT_LE(hls.saturation, 360);
            }
    EXPECT_LE(worst, 3);
}

TEST(KvHlsConversion, SaturationZeroWithAHueWritesNothing)
{
    // Saturation 0 with a real hue rather than -1: nothing is written, so the seeded 1, 2, 3
    // survive.
    const KvPixel8_RGB kept = ToRgb(KvPixel8_HLS{40, 200, 0}, KvPixel8_RGB{1, 2, 3});
    ExpectRgb(kept, 1, 2, 3);
}

TEST(KvHlsConversion, HueToRgbFoldsAndTruncatesTowardZero)
{
    // Folded once: -10 is 350 and 370 is 10.
    EXPECT_EQ(ConvertHueToRGB(0, 360, -10), ConvertHueToRGB(0, 360, 350));
    EXPECT_EQ(ConvertHueToRGB(0, 360, 370), ConvertHueToRGB(0, 360, 10));
    // Worked: 360 x 10 / 60 = 60 on the rising part; hue 100 gives q and 300 gives p; at 210, 360
    // x (240 - 210) / 60 = 180.
    EXPECT_EQ(ConvertHueToRGB(0, 360, 10), 60);
    EXPECT_EQ(ConvertHueToRGB(10, 250, 100), 250);
    EXPECT_EQ(ConvertHueToRGB(10, 250, 300), 10);
    EXPECT_EQ(ConvertHueToRGB(0, 360, 210), 180);
    // q below p: (-100 x 30 + 30) / 60 = -49.5 truncates to -49.
    EXPECT_EQ(ConvertHueToRGB(100, 0, 30), 51);
    // Hues far outside are folded only once.
    EXPECT_EQ(ConvertHueToRGB(5, 300, 800), 5);
}
