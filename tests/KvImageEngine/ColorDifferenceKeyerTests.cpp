#include "EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

using namespace enginetest;
using kvn::image::KvImageKeyer;
using kvn::image::KvKeyColor;

namespace {

struct Bgra
{
    unsigned char b, g, r, a;
};

// A one-row image of the given pixels.
std::shared_ptr<KvImage8> Row(const std::vector<Bgra>& pixels)
{
    Bytes bytes;
    for (const Bgra& p : pixels)
        bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    return MakeImage(unsigned(pixels.size()), 1, bytes);
}

// The same row repeated down 31 rows: repeating changes no screen statistic, and the picture is
// large enough for whole blocks of pixels as well as partial ones at the end of a worker's range.
std::shared_ptr<KvImage8> Rows(const std::vector<Bgra>& pixels)
{
    Bytes bytes;
    for (int y = 0; y < 31; ++y)
        for (const Bgra& p : pixels)
            bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    return MakeImage(unsigned(pixels.size()), 31, bytes);
}

// The alphas of the first row, after checking that every row came out the same.
std::vector<int> RowAlphas(const Bytes& pixels, std::size_t width)
{
    const Bytes first(pixels.begin(), pixels.begin() + 4 * width);
    for (std::size_t offset = 0; offset < pixels.size(); offset += 4 * width)
        EXPECT_TRUE(Bytes(pixels.begin() + offset, pixels.begin() + offset + 4 * width) == first) << "row " << offset / (4 * width);
    std::vector<int> alphas;
    for (std::size_t i = 3; i < first.size(); i += 4)
        alphas.push_back(first[i]);
    return alphas;
}

// The same pixels with blue and green swapped: a blue screen where there was a green one.
std::vector<Bgra> SwapBlueAndGreen(std::vector<Bgra> pixels)
{
    for (Bgra& p : pixels)
        std::swap(p.b, p.g);
    return pixels;
}

std::vector<int> Alphas(const Bytes& pixels)
{
    std::vector<int> alphas;
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        alphas.push_back(pixels[i]);
    return alphas;
}

// RunKeyer's worker counts, then eight workers as well (the usual processor count): every count
// must give the same bytes.
RenderResult RunKeyerOnEveryCount(const KvImage8& source, const std::function<int(KvImageKeyer&)>& queue,
                                  const RunOptions& options = {})
{
    RenderResult result = RunKeyer(source, queue, options);
    EXPECT_TRUE(RunEngine<KvImageKeyer>(source, 8, queue, options).pixels == result.pixels) << "with 8 workers";
    return result;
}

RenderResult Key(const KvImage8& source, KvKeyColor color, double keyDetail, double greyDetail, double greyThreshold)
{
    return RunKeyerOnEveryCount(source, [&](KvImageKeyer& keyer) {
        return keyer.SetAutoColorDifferenceKey(color, keyDetail, greyDetail, greyThreshold);
    });
}

KvKeyColor Detect(KvImage8& image, int threads)
{
    KvKeyColor result = kvn::image::KvKeyColorAuto;
    kvn::image::AutoDetectKeyColor(&image, threads, &result);
    return result;
}

// An odd-sized picture of green (or blue) screen with a noisy subject and soft edges.
std::shared_ptr<KvImage8> ScreenPicture(unsigned int width, unsigned int height, bool blueScreen)
{
    auto image = MakeNoiseImage(width, height, 11);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* p = image->ScanLine(y) + 4 * x;
            if ((x * 7 + y * 3) % 5 != 0) {
                p[blueScreen ? 0 : 1] = static_cast<unsigned char>(150 + (x * 13 + y) % 100);
                p[blueScreen ? 1 : 0] = static_cast<unsigned char>(p[blueScreen ? 1 : 0] / 3);
                p[2] = static_cast<unsigned char>(p[2] / 3);
            }
        }
    }
    return image;
}

} // namespace

TEST(AutoDetectKeyColorTest, CountsGreenAndBlueDominantPixelsWithTiesToGreen)
{
    const Bgra green{0, 255, 0, 255}, blue{255, 0, 0, 255}, red{0, 0, 255, 255};
    struct Case
    {
        const char* name;
        std::vector<Bgra> pixels;
        KvKeyColor expected;
    };
    const std::vector<Case> cases{
        {"equal halves", {green, blue, green, blue, green, blue, blue, green, green, blue, blue}, kvn::image::KvKeyColorBlue},
        {"equal halves exactly", {green, blue, green, blue, green, blue, blue, green, green, blue}, kvn::image::KvKeyColorGreen},
        {"white", {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}, kvn::image::KvKeyColorGreen},
        {"black", {{0, 0, 0, 0}, {0, 0, 0, 0}}, kvn::image::KvKeyColorGreen},
        {"grey with one blue", {{90, 90, 90, 255}, {90, 90, 90, 255}, blue}, kvn::image::KvKeyColorGreen},
        // Red pixels and blue tied with red count for neither side.
        {"red and tied blue-red", {red, red, {200, 10, 200, 255}, blue}, kvn::image::KvKeyColorBlue},
        {"blue tied with green", {{200, 200, 10, 255}, blue, {10, 9, 50, 255}}, kvn::image::KvKeyColorGreen},
        {"empty", {}, kvn::image::KvKeyColorGreen},
    };
    for (const Case& c : cases) {
        auto image = Row(c.pixels);
        for (int threads : {1, 3, 8, 300})
            EXPECT_EQ(Detect(*image, threads), c.expected) << c.name << " on " << threads << " threads";
    }
}

TEST(ColorDifferenceKeyerTest, AutomaticKeyColourMatchesTheDetectedScreen)
{
    for (bool blueScreen : {false, true}) {
        auto picture = ScreenPicture(53, 29, blueScreen);
        const KvKeyColor screen = blueScreen ? kvn::image::KvKeyColorBlue : kvn::image::KvKeyColorGreen;
        const RenderResult automatic = Key(*picture, kvn::image::KvKeyColorAuto, 1.0, 0.0, 0.33);
        const RenderResult chosen = Key(*picture, screen, 1.0, 0.0, 0.33);
        EXPECT_EQ(automatic.status, 0);
        EXPECT_TRUE(automatic.pixels == chosen.pixels) << "blue screen " << blueScreen;
        // The picture is mostly screen, so the key must have made some of it transparent.
        const std::vector<int> alphas = Alphas(automatic.pixels);
        EXPECT_GT(std::count(alphas.begin(), alphas.end(), 0), 0);
    }
}

TEST(ColorDifferenceKeyerTest, DefaultValuesRampFromTheSmallestDifferenceToTheMean)
{
    // Green screen, key differences 10, 20, 30 and 60 (mean 30) and a red subject pixel.
    const std::vector<Bgra> pixels{{40, 50, 30, 255}, {0, 120, 100, 200}, {70, 100, 60, 255}, {0, 60, 0, 255},
                                   {30, 10, 200, 255}, {0, 0, 0, 0}};
    const RenderResult result = Key(*Rows(pixels), kvn::image::KvKeyColorGreen, 1.0, 0.0, 0.33);
    ASSERT_EQ(result.status, 0);
    // 10: at the low threshold, keeps its alpha; 20: k = 127, 200 x 128 / 255; 30 and 60: keyed out.
    EXPECT_EQ(RowAlphas(result.pixels, 6), (std::vector<int>{255, 100, 0, 0, 255, 0}));
}

TEST(ColorDifferenceKeyerTest, KeyAmountIsLinearBetweenTheThresholds)
{
    // Key detail 0 puts the high threshold at the midpoint of 10 and 70: 40.
    std::vector<Bgra> pixels;
    for (int difference : {10, 11, 25, 39, 40, 70})
        pixels.push_back({0, static_cast<unsigned char>(100 + difference), 100, 200});
    const RenderResult result = Key(*Rows(pixels), kvn::image::KvKeyColorGreen, 0.0, 0.0, 0.0);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(RowAlphas(result.pixels, 6), (std::vector<int>{200, 193, 100, 7, 0, 0}));
}

TEST(ColorDifferenceKeyerTest, GreyPixelsKeepOpacityAndRampInBelowTheGreyLimit)
{
    // Grey detail 0.5, grey threshold 0.33: grey limit 127, lower limit 41.91. Differences 1 and 99
    // set the thresholds to 1 and 50 (key detail 0), so alpha = 255 - (M - 1) / 49 x 255.
    const std::vector<Bgra> pixels{
        {0, 1, 0, 255},      // difference 1
        {0, 99, 0, 255},     // difference 99
        {50, 130, 80, 255},  // difference 50, chroma 80: M = 22
        {50, 176, 126, 255}, // chroma 126: M = 49
        {50, 177, 127, 255}, // chroma 127: M = 50
        {0, 41, 11, 255},    // difference 30, chroma 41, below the lower limit: M = 0
    };
    for (bool blueScreen : {false, true}) {
        const auto image = Rows(blueScreen ? SwapBlueAndGreen(pixels) : pixels);
        const KvKeyColor screen = blueScreen ? kvn::image::KvKeyColorBlue : kvn::image::KvKeyColorGreen;
        const RenderResult result = Key(*image, screen, 0.0, 0.5, 0.33);
        ASSERT_EQ(result.status, 0);
        const std::vector<int> alphas = RowAlphas(result.pixels, pixels.size());
        EXPECT_EQ(alphas[0], 255);
        EXPECT_EQ(alphas[2], 255 - 109);
        EXPECT_EQ(alphas[3], 255 - 249);
        EXPECT_EQ(alphas[4], 0);
        EXPECT_EQ(alphas[5], 255);

        // Grey threshold 1: no ramp, every pixel below the grey limit keeps its opacity.
        const RenderResult noRamp = Key(*image, screen, 0.0, 0.5, 1.0);
        EXPECT_EQ(RowAlphas(noRamp.pixels, pixels.size()), (std::vector<int>{255, 255, 255, 255, 0, 255}));
    }
}

TEST(ColorDifferenceKeyerTest, WideScreenAndSubjectAreasKeyLikeSinglePixels)
{
    // Whole blocks of screen (difference 60) and of subject (red), beside two ramp pixels with
    // differences 10 and 20. Mean 20910 / 350 = 59.74: the screen is keyed out completely.
    const unsigned int width = 130, height = 5;
    std::vector<Bgra> pixels;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            pixels.push_back(x >= 70 ? Bgra{30, 40, 220, 200} : Bgra{100, 160, 50, 255});
    pixels[0] = {100, 110, 50, 255};
    pixels[1] = {100, 120, 50, 255};
    Bytes bytes;
    for (const Bgra& p : pixels)
        bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    const auto image = MakeImage(width, height, bytes);

    for (double greyDetail : {0.0, 0.3}) {
        const RenderResult result = Key(*image, kvn::image::KvKeyColorAuto, 1.0, greyDetail, 0.33);
        ASSERT_EQ(result.status, 0);
        const std::vector<int> alphas = Alphas(result.pixels);
        for (std::size_t i = 2; i < alphas.size(); ++i)
            ASSERT_EQ(alphas[i], i % width >= 70 ? 200 : 0) << "pixel " << i << ", grey detail " << greyDetail;
        if (greyDetail == 0.0) {
            EXPECT_EQ(alphas[0], 255);
            // k = 10 / 49.74 x 255 = 51: 255 x 204 / 255.
            EXPECT_EQ(alphas[1], 204);
        }
    }
}

TEST(ColorDifferenceKeyerTest, BlueScreenUsesBlueAboveGreenAndRed)
{
    // Blue differences 10 and 50 (key detail 0: thresholds 10 and 30); a green pixel is no screen.
    auto image = Row({{110, 100, 20, 255}, {150, 100, 90, 255}, {20, 200, 10, 255}, {130, 100, 40, 255}});
    const RenderResult result = Key(*image, kvn::image::KvKeyColorBlue, 0.0, 0.0, 0.0);
    ASSERT_EQ(result.status, 0);
    // Difference 30 reaches the high threshold.
    EXPECT_EQ(Alphas(result.pixels), (std::vector<int>{255, 0, 255, 0}));
}

TEST(ColorDifferenceKeyerTest, LeavesAlphaAloneWhenThereIsNothingToKey)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<KvImage8> image;
        KvKeyColor color;
    };
    const std::vector<Case> cases{
        {"uniform screen", MakeFilledImage(7, 5, {30, 200, 60, 180}), kvn::image::KvKeyColorGreen},
        {"red picture keyed as green", MakeFilledImage(5, 3, {10, 20, 200, 255}), kvn::image::KvKeyColorGreen},
        {"key colour 3", ScreenPicture(9, 7, false), static_cast<KvKeyColor>(3)},
        {"key colour -1", ScreenPicture(9, 7, true), static_cast<KvKeyColor>(-1)},
        {"empty image", MakeFilledImage(0, 4, {0, 0, 0, 0}), kvn::image::KvKeyColorAuto},
    };
    for (const Case& c : cases) {
        const RenderResult result = Key(*c.image, c.color, 1.0, 0.4, 0.33);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_TRUE(result.pixels == Pixels(*c.image)) << c.name;
    }
}

TEST(ColorDifferenceKeyerTest, NeverChangesColourAndDoesNotDependOnWorkers)
{
    // Every worker count gives the same bytes; odd sizes leave uneven ranges.
    for (const auto& [blueScreen, keyDetail, greyDetail, greyThreshold] : std::vector<std::tuple<bool, double, double, double>>{
             {false, 1.0, 0.0, 0.33}, {false, 0.3, 0.6, 0.2}, {true, 0.0, 1.0, 0.0}, {true, 0.5, 0.4, 0.5}}) {
        auto picture = ScreenPicture(67, 31, blueScreen);
        for (bool inPlace : {false, true}) {
            RunOptions options;
            options.inPlace = inPlace;
            const RenderResult result = RunKeyerOnEveryCount(
                *picture,
                [&](KvImageKeyer& keyer) {
                    return keyer.SetAutoColorDifferenceKey(kvn::image::KvKeyColorAuto, keyDetail, greyDetail,
                                                           greyThreshold);
                },
                options);
            ASSERT_EQ(result.status, 0);
            const Bytes source = Pixels(*picture);
            for (std::size_t i = 0; i < source.size(); ++i) {
                if (i % 4 != 3)
                    ASSERT_EQ(result.pixels[i], source[i]) << "colour byte " << i;
                else
                    ASSERT_LE(result.pixels[i], source[i]) << "alpha byte " << i;
            }
        }
    }
}

TEST(ColorDifferenceKeyerTest, RefusesValuesOutsideTheirRange)
{
    auto image = MakeFilledImage(2, 2, {0, 0, 0, 255});
    auto destination = MakeFilledImage(2, 2, {0, 0, 0, 0});
    KvImageKeyer keyer(image.get(), destination.get(), Tables(), kvn::image::KvDownsampleNone);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& values : std::vector<std::array<double, 3>>{
             {1.01, 0, 0}, {-0.01, 0, 0}, {0, 1.5, 0}, {0, 0, -1}, {nan, 0, 0}, {0, 0, nan}})
        EXPECT_EQ(keyer.SetAutoColorDifferenceKey(kvn::image::KvKeyColorGreen, values[0], values[1], values[2]),
                  kvn::KvOutOfRange);
    EXPECT_EQ(keyer.RenderQueueCount(), 0);
    EXPECT_EQ(keyer.SetAutoColorDifferenceKey(static_cast<KvKeyColor>(9), 0, 1, 1), 0);
    EXPECT_EQ(keyer.RenderQueueCount(), 1);
}

TEST(ColorDifferenceKeyerTest, DeepSourceIsLeftAlone)
{
    DeepImageStandIn source(3, 2);
    auto destination = MakeFilledImage(3, 2, {7, 7, 7, 7});
    KvImageKeyer keyer(&source, destination.get(), Tables(), kvn::image::KvDownsampleNone);
    ASSERT_EQ(keyer.SetAutoColorDifferenceKey(kvn::image::KvKeyColorAuto, 1, 0, 0.33), 0);
    EXPECT_EQ(keyer.Render(), 0);
    EXPECT_TRUE(Pixels(*destination) == Bytes(24, 7));
}
