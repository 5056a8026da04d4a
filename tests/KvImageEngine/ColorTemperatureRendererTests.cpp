/*
 * Checks the colour temperature filter from its data up: entries of the cie_colour_match table,
 * then for four temperatures the chromaticity from SpectrumToXYZ, the gains from ChannelGains, and
 * the bytes a processor writes over a ramp image. Alpha must pass through unchanged. ARGB images
 * must map bytes 1..3 to red, green and blue. Calls outside 1500 to 13500 kelvin must be refused.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/ColorTemperatureRenderer.h"

#include <limits>

using namespace kvn::image;
using enginetest::Bytes;

namespace {
colourtest::Processor Temperature(double kelvin)
{
    // kelvin is captured by value, so the callable stays valid after this function returns.
    return [=](KvImageProcessor& p) { return p.SetColorTemperature(kelvin); };
}
} // namespace

TEST(ColorTemperatureRenderer, ObserverTable)
{
    EXPECT_DOUBLE_EQ(cie_colour_match[0][0], 0.0014);
    EXPECT_DOUBLE_EQ(cie_colour_match[0][1], 0.0);
    EXPECT_DOUBLE_EQ(cie_colour_match[0][2], 0.0065);
    EXPECT_DOUBLE_EQ(cie_colour_match[40][0], 0.9163);
    EXPECT_DOUBLE_EQ(cie_colour_match[40][1], 0.87);
    EXPECT_DOUBLE_EQ(cie_colour_match[40][2], 0.0017);
    EXPECT_DOUBLE_EQ(cie_colour_match[35][1], 1.0); // 555 nm, the peak of y-bar
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cie_colour_match[80][c], 0.0);
}

TEST(ColorTemperatureRenderer, GainsAndTables)
{
    struct Case
    {
        double kelvin, x, y, red, green, blue;
        int redTable[3], greenTable[3], blueTable[3];
    };
    // Each table is the gain times 64, 128 and 255, truncated and capped at 255. At 6500 K the red
    // gain 0.9285 gives 59, 118 and 236, and the blue gain 1.3915 takes 255 to 354, which is
    // stored as 255.
    const Case cases[] = {
        {1500, 0.5857, 0.3931, 2.1449, 0.5169, 0.0247, {137, 255, 255}, {33, 66, 131}, {1, 3, 6}},
        {5000, 0.3451, 0.3516, 1.0207, 0.9824, 1.0507, {65, 130, 255}, {62, 125, 250}, {67, 134, 255}},
        {6500, 0.3135, 0.3237, 0.9285, 0.9875, 1.3915, {59, 118, 236}, {63, 126, 251}, {89, 178, 255}},
        {13500, 0.2672, 0.2719, 0.7993, 0.9580, 2.1528, {51, 102, 203}, {61, 122, 244}, {137, 255, 255}},
    };
    auto ramp = enginetest::MakeRampImage(16, 17); // byte values 0..255 in every channel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        double x = 0, y = 0, z = 0;
        SpectrumToXYZ(c.kelvin, &x, &y, &z);
        EXPECT_NEAR(x, c.x, 0.00005);
        EXPECT_NEAR(y, c.y, 0.00005);
        // The three coordinates must sum to 1, so z is not listed in the cases.
        EXPECT_NEAR(x + y + z, 1.0, 1e-12);
        double red = 0, green = 0, blue = 0;
        ColorTemperatureRenderer::ChannelGains(c.kelvin, red, green, blue);
        EXPECT_NEAR(red, c.red, 0.00005);
        EXPECT_NEAR(green, c.green, 0.00005);
        EXPECT_NEAR(blue, c.blue, 0.00005);

        const Bytes result = colourtest::Run(*ramp, Temperature(c.kelvin));
        const int at[3] = {64, 128, 255};
        // The ramp is BGRA: byte 2 of a pixel is red, byte 1 green and byte 0 blue.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(result[4 * at[k] + 2], c.redTable[k]) << "red " << at[k];
            EXPECT_EQ(result[4 * at[k] + 1], c.greenTable[k]) << "green " << at[k];
            EXPECT_EQ(result[4 * at[k]], c.blueTable[k]) << "blue " << at[k];
        }
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(result[4 * i + 3], i) << "alpha is copied";
        EXPECT_EQ(result[0], 0);
        EXPECT_EQ(result[1], 0);
        EXPECT_EQ(result[2], 0);
    }
}

// Channel order 2: byte 0 is alpha (copied), bytes 1..3 take the red, green and blue gains.
TEST(ColorTemperatureRenderer, ArgbOrder)
{
    auto argb = enginetest::MakeImage(1, 2, {200, 64, 128, 255, 7, 128, 64, 255}, KvChannelOrderARGB);
    const auto result = enginetest::RunProcessor(*argb, Temperature(6500));
    // These are the 6500 K tables read in this order: 64, 128 and 255 become 59, 126 and 255, and
    // 128, 64 and 255 become 118, 63 and 255.
    EXPECT_EQ(result.pixels, (Bytes{200, 59, 126, 255, 7, 118, 63, 255}));
}

TEST(ColorTemperatureRenderer, SetCallAcceptsItsRangeOnly)
{
    for (double kelvin : {1500.0, 13500.0, 6500.0})
        colourtest::ExpectCall(Temperature(kelvin), 0);
    // Zero and NaN, which fails every ordered comparison, are refused just like the values just
    // outside the range.
    for (double kelvin : {1499.9, 13500.1, 0.0, std::numeric_limits<double>::quiet_NaN()})
        colourtest::ExpectCall(Temperature(kelvin), 7);
}
