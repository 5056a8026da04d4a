/*
 * Checks the tint filter set through SetTint: sepia, including every type the tint does not know,
 * black and white blended by strength, the toning processes checked entry by entry against their
 * ToneTableRows tables, the truncated grey mean, and which set-call arguments are refused. Tint
 * casts a raw integer to KvTintType so that unknown type values can be tried, and Greys builds
 * opaque rows whose single level feeds a tone table directly.
 */
#include "KvImageEngine/ColorFilterTestSupport.h"

#include "KvImageEngine/Filters/KvToneTables.h"
#include "KvImageEngine/Filters/TintRenderer.h"

#include <limits>

using namespace kvn::image;
using enginetest::Bytes;
using colourtest::Rgba;

namespace {
colourtest::Processor Tint(int type, double strength)
{
    return [=](KvImageProcessor& p) { return p.SetTint(static_cast<KvTintType>(type), strength); };
}

// Opaque greys at the given levels.
std::vector<Rgba> Greys(const std::vector<int>& levels)
{
    std::vector<Rgba> pixels;
    for (int level : levels)
        pixels.push_back(Rgba{level, level, level, 255});
    return pixels;
}

// Black, white and five levels between; for the toning processes the middle five pick out each
// table's sample rows.
const std::vector<int> kSampleGreys{0, 32, 64, 128, 192, 224, 255};
} // namespace

TEST(TintRenderer, SepiaAtFullStrength)
{
    const std::vector<Rgba> expected{{53, 30, 30, 255},    {85, 52, 30, 255},    {117, 84, 31, 255},
                                     {181, 148, 95, 255},  {245, 212, 159, 255}, {255, 244, 191, 255},
                                     {255, 255, 222, 255}};
    // Sepia keeps alpha and lifts red most: black becomes 53, 30, 30 and white clamps red and
    // green at 255.
    EXPECT_EQ(colourtest::Filter(Greys(kSampleGreys), Tint(KvTintSepia, 1.0)), expected);
    // Types the tint does not know are sepia too.
    for (int type : {11, -1, 1000})
        EXPECT_EQ(colourtest::Filter(Greys(kSampleGreys), Tint(type, 1.0)), expected) << "type " << type;
}

TEST(TintRenderer, BlackAndWhite)
{
    const std::vector<Rgba> pixels{{200, 100, 50, 255}, {200, 100, 50, 0}};
    // Grey is (200 + 100 + 50) / 3 = 116, and alpha is kept even when it is 0.
    EXPECT_EQ(colourtest::Filter(pixels, Tint(KvTintBlackAndWhite, 1.0))[1], (Rgba{116, 116, 116, 0}));
    // Half strength lands halfway to the grey: red (200 + 116) / 2 = 158, green (100 + 116) / 2 =
    // 108, blue (50 + 116) / 2 = 83.
    EXPECT_EQ(colourtest::Filter(pixels, Tint(KvTintBlackAndWhite, 0.5))[0], (Rgba{158, 108, 83, 255}));
    // Zero strength gives back the input bytes unchanged.
    EXPECT_EQ(colourtest::Filter(pixels, Tint(KvTintBlackAndWhite, 0.0)), pixels);
}

// Each toning process renders its sample rows, and black and white stay black and white at any
// strength.
TEST(TintRenderer, ToningProcessesPassThroughTheirSamples)
{
    // Each case names the tint type, its table and the rows expected for greys 32, 64, 128, 192
    // and 224.
    struct Case { int type; const ToneTableRows* table; std::vector<Rgba> samples; };
    const std::vector<Case> cases{
        {KvTintBronze, &BronzeToneLT, {{40, 31, 16}, {79, 62, 36}, {149, 124, 93}, {214, 188, 155}, {239, 221, 199}}},
        {KvTintCyanotype, &CyanotypeToneLT,
         {{21, 33, 57}, {40, 70, 98}, {92, 138, 174}, {160, 201, 231}, {202, 230, 252}}},
        {KvTintEmerald, &EmeraldToneLT,
         {{33, 33, 25}, {65, 66, 48}, {131, 130, 110}, {195, 194, 174}, {227, 225, 212}}},
        {KvTintGold, &GoldToneLT, {{38, 32, 18}, {72, 64, 43}, {138, 129, 98}, {206, 192, 155}, {239, 225, 178}}},
        {KvTintPalladium, &PalladiumToneLT,
         {{38, 31, 23}, {79, 60, 45}, {145, 124, 105}, {210, 188, 167}, {235, 221, 208}}},
        {KvTintPlatinum, &PlatinumToneLT,
         {{38, 31, 23}, {71, 63, 52}, {132, 129, 114}, {196, 193, 178}, {227, 224, 215}}},
        {KvTintPlatinumPalladium, &PlatinumPalladiumToneLT,
         {{33, 32, 30}, {64, 65, 59}, {127, 131, 116}, {196, 195, 165}, {228, 228, 194}}},
        {KvTintSelenium, &SeleniumToneLT,
         {{46, 26, 28}, {77, 58, 62}, {136, 124, 128}, {200, 188, 192}, {232, 220, 224}}},
        {KvTintSilver, &SilverToneLT, {{29, 33, 36}, {58, 67, 66}, {121, 131, 132}, {188, 194, 194}, {223, 225, 224}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        std::vector<Rgba> expected{{0, 0, 0, 255}};
        expected.insert(expected.end(), c.samples.begin(), c.samples.end());
        expected.push_back({255, 255, 255, 255});
        EXPECT_EQ(colourtest::Filter(Greys(kSampleGreys), Tint(c.type, 1.0)), expected);
        for (double strength : {0.0, 0.4, 1.0})
            EXPECT_EQ(colourtest::Filter(Greys({0, 255}), Tint(c.type, strength)), Greys({0, 255}));

        // The whole table, seen through a grey ramp.
        std::vector<int> levels(256);
        for (int i = 0; i < 256; ++i)
            levels[i] = i;
        const auto ramp = colourtest::Filter(Greys(levels), Tint(c.type, 1.0));
        // At strength 1 grey level i must equal row i of the process's table, for all 256 levels.
        for (int i = 0; i < 256; ++i) {
            const KvPixel8_RGB row = (*c.table)[i];
            ASSERT_EQ(ramp[i], (Rgba{row.red, row.green, row.blue, 255})) << "grey " << i;
        }
    }
}

TEST(TintRenderer, GreyIsTheTruncatedMean)
{
    // (10 + 11 + 12) / 3 = 11 and (10 + 10 + 12) / 3 = 10.67 -> 10.
    const auto result = colourtest::Filter({{10, 11, 12, 5}, {10, 10, 12, 6}}, Tint(KvTintBlackAndWhite, 1.0));
    EXPECT_EQ(result, (std::vector<Rgba>{{11, 11, 11, 5}, {10, 10, 10, 6}}));
}

TEST(TintRenderer, SetCallChecksOnlyTheStrength)
{
    // Every type value is accepted, including 42, which no process has; only the strength is
    // checked, against [0, 1], with NaN and values outside refused as code 7.
    for (int type = 0; type <= 10; ++type)
        colourtest::ExpectCall(Tint(type, 0.5), 0);
    colourtest::ExpectCall(Tint(42, 1.0), 0);
    colourtest::ExpectCall(Tint(2, 0.0), 0);
    colourtest::ExpectCall(Tint(2, 1.01), 7);
    colourtest::ExpectCall(Tint(2, -0.01), 7);
    colourtest::ExpectCall(Tint(2, std::numeric_limits<double>::quiet_NaN()), 7);
}

TEST(TintRendererDeathTest, OnlyChannelOrderOne)
{
    auto argb = enginetest::MakeNoiseImage(2, 2, 3, KvChannelOrderARGB);
    // Setup on the ARGB image does not die; only Render stops with the message.
    TintRenderer renderer(KvTintGold, 0.5);
    renderer.Setup(argb.get());
    EXPECT_DEATH(renderer.Render(argb.get(), argb.get(), 0, 1), "Not implemented");
}
