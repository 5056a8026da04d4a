/*
 * Checks spill suppression as a KvImageKeyer queues it through SetSpillSuppression, in its
 * standard, extended and advanced forms. SpillSettings carries the arguments, and the Standard,
 * Extended and Advanced helpers fill them in. Suppress runs them through RunKeyerOnEveryCount,
 * which also checks that eight workers give the bytes RunKeyer gave. The tests pin worked values
 * on one-colour images, alpha copied through on noise, and extreme or non-finite advanced values.
 * They also cover the opacity range check and a deep source that leaves the destination untouched.
 */
#include "EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Keyers/SpillSuppressor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace enginetest;
using kvn::image::KvChannel;
using kvn::image::KvImageKeyer;
using kvn::image::KvSpillType;

namespace {

// Holds the arguments of SetSpillSuppression in call order; the helpers below fill it by position,
// so the field order matters.
struct SpillSettings
{
    KvChannel channel = kvn::image::KvChannelGreen;
    KvSpillType type = kvn::image::KvSpillStandard;
    double opacity = 1.0;
    // Per-channel strengths and the bias; Standard and Extended leave them at 0.
    double red = 0.0, green = 0.0, blue = 0.0, bias = 0.0;
};

// RunKeyer's worker counts, then eight workers as well (the usual processor count): every count
// must give the same bytes.
RenderResult RunKeyerOnEveryCount(const KvImage8& source, const std::function<int(KvImageKeyer&)>& queue,
                                  const RunOptions& options = {})
{
    RenderResult result = RunKeyer(source, queue, options);
    // Compared against the result already taken, so any difference between worker counts fails the
    // test right here.
    EXPECT_TRUE(RunEngine<KvImageKeyer>(source, 8, queue, options).pixels == result.pixels) << "with 8 workers";
    return result;
}

RenderResult Suppress(const KvImage8& source, const SpillSettings& s, const RunOptions& options = {})
{
    return RunKeyerOnEveryCount(
        source,
        [&](KvImageKeyer& keyer) {
            // The lambda captures s by reference. This is fine because RunKeyer and RunEngine have
            // run the queue and returned their pixels before Suppress returns.
            return keyer.SetSpillSuppression(s.channel, s.type, s.opacity, s.red, s.green, s.blue, s.bias);
        },
        options);
}

SpillSettings Standard(KvChannel channel, double opacity)
{
    return {channel, kvn::image::KvSpillStandard, opacity};
}

SpillSettings Extended(KvChannel channel, double opacity)
{
    return {channel, kvn::image::KvSpillExtended, opacity};
}

SpillSettings Advanced(KvChannel channel, double red, double green, double blue, double bias)
{
    // The opacity is not used by the advanced formula.
    return {channel, kvn::image::KvSpillAdvanced, 0.0, red, green, blue, bias};
}

const KvChannel kBlue = kvn::image::KvChannelBlue;
const KvChannel kGreen = kvn::image::KvChannelGreen;

} // namespace

TEST(SpillSuppressorTest, FormulasGiveTheirWorkedValues)
{
    struct Case
    {
        const char* name;
        SpillSettings settings;
        Bytes pixel;    // blue, green, red, alpha
        Bytes expected;
    };
    // Pixels are in blue, green, red, alpha order. Standard green moves green toward red by the
    // opacity: 200 - 0.5 * (200 - 90) = 145. Extended moves green to the mean of blue and red with
    // integer halving: (101 + 60) / 2 = 80. The advanced case with bias 1 agrees with a spill of
    // 110, green over red: blue 10 + 0.25 * 110 = 37.5 truncates to 37, green 200 - 110 = 90, and
    // red 90 + 0.5 * 110 = 145.
    const std::vector<Case> cases{
        {"standard green limits green to red", Standard(kGreen, 1.0), {10, 200, 90, 255}, {10, 90, 90, 255}},
        {"standard green, half opacity", Standard(kGreen, 0.5), {10, 200, 90, 255}, {10, 145, 90, 255}},
        {"standard green below red", Standard(kGreen, 1.0), {10, 60, 90, 255}, {10, 60, 90, 255}},
        {"standard blue limits blue to green", Standard(kBlue, 1.0), {200, 100, 30, 255}, {100, 100, 30, 255}},
        {"standard blue below green", Standard(kBlue, 1.0), {50, 100, 30, 255}, {50, 100, 30, 255}},
        {"standard opacity 0", Standard(kGreen, 0.0), {10, 200, 90, 255}, {10, 200, 90, 255}},
        {"extended green lifts red", Extended(kGreen, 1.0), {100, 200, 60, 255}, {100, 80, 79, 255}},
        {"extended green, red above blue", Extended(kGreen, 1.0), {60, 200, 100, 255}, {60, 80, 100, 255}},
        {"extended green at the mean", Extended(kGreen, 1.0), {60, 80, 100, 255}, {60, 80, 100, 255}},
        {"extended green, odd sum drops the half", Extended(kGreen, 1.0), {101, 200, 60, 255}, {101, 80, 79, 255}},
        {"extended green just above the mean", Extended(kGreen, 1.0), {61, 81, 100, 255}, {61, 80, 100, 255}},
        {"extended blue lifts red", Extended(kBlue, 1.0), {200, 100, 60, 255}, {80, 100, 79, 255}},
        {"extended opacity 0", Extended(kBlue, 0.0), {200, 100, 60, 255}, {200, 100, 60, 255}},
        {"advanced, no strengths", Advanced(kGreen, 0, 0, 0, 0.7), {10, 200, 90, 255}, {10, 200, 90, 255}},
        {"advanced green, bias 0", Advanced(kGreen, 0, -1, 0, 0), {10, 200, 90, 255}, {10, 0, 90, 255}},
        {"advanced green, bias 1", Advanced(kGreen, 0.5, -1, 0.25, 1), {10, 200, 90, 255}, {37, 90, 145, 255}},
        {"advanced blue, truncated bias", Advanced(kBlue, 0, 0, -1, 0.5), {200, 101, 30, 255}, {50, 101, 30, 255}},
        {"advanced clamps above", Advanced(kGreen, 0, 2, 0, 0), {10, 200, 90, 255}, {10, 255, 90, 255}},
        {"advanced negative spill is none", Advanced(kGreen, 1, 1, 1, 2), {10, 100, 90, 255}, {10, 100, 90, 255}},
        {"alpha 0 still corrected", Standard(kGreen, 1.0), {10, 200, 90, 0}, {10, 90, 90, 0}},
        {"unknown type is standard", {kGreen, static_cast<KvSpillType>(7), 1.0}, {10, 200, 90, 9}, {10, 90, 90, 9}},
        {"unknown channel is green", Standard(static_cast<KvChannel>(5), 1.0), {10, 200, 90, 9}, {10, 90, 90, 9}},
    };
    for (const Case& c : cases) {
        // One pixel value over an odd-sized image: every worker's share must give the same answer.
        auto image = MakeFilledImage(7, 5, {c.pixel[0], c.pixel[1], c.pixel[2], c.pixel[3]});
        const RenderResult result = Suppress(*image, c.settings);
        ASSERT_EQ(result.status, 0) << c.name;
        // 35 is 7 times 5, so every pixel of the image is checked.
        for (std::size_t i = 0; i < 35; ++i)
            ASSERT_EQ(Bytes(result.pixels.begin() + 4 * i, result.pixels.begin() + 4 * i + 4), c.expected)
                << c.name << ", pixel " << i;
    }
}

TEST(SpillSuppressorTest, CopiesAlphaAndDoesNotDependOnWorkers)
{
    auto noise = MakeNoiseImage(67, 29, 3);
    // The settings include strengths above 1 and below -1 and a bias above 1.
    const std::vector<SpillSettings> settings{Standard(kGreen, 0.8), Standard(kBlue, 1.0), Extended(kGreen, 0.6),
                                              Extended(kBlue, 1.0), Advanced(kGreen, 0.3, -0.9, 0.2, 0.8),
                                              Advanced(kBlue, -2.5, 1.5, -1, 1.3)};
    for (const SpillSettings& s : settings) {
        // Each setting runs both into a separate destination and in place.
        for (bool inPlace : {false, true}) {
            RunOptions options;
            options.inPlace = inPlace;
            const RenderResult result = Suppress(*noise, s, options);
            ASSERT_EQ(result.status, 0);
            const Bytes source = Pixels(*noise);
            // Only alpha is compared here: byte 3 of each pixel must equal the source's byte.
            for (std::size_t i = 3; i < source.size(); i += 4)
                ASSERT_EQ(result.pixels[i], source[i]) << "alpha of pixel " << i / 4;
        }
    }
}

TEST(SpillSuppressorTest, ExtremeAdvancedValuesStayInRange)
{
    // Strengths and bias are not range-checked: huge or non-finite values must still give bytes.
    const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    auto image = MakeFilledImage(3, 3, {10, 200, 90, 255});
    struct Case
    {
        SpillSettings settings;
        Bytes expected;
    };
    // The expected bytes show the clamping. A huge positive change stops at 255 and a huge
    // negative one at 0. A huge bias leaves the pixel as it was, and a NaN green strength gives
    // green 0.
    const std::vector<Case> cases{
        {Advanced(kGreen, huge, -huge, 0, 0), {10, 0, 255, 255}},
        {Advanced(kGreen, 0, 0, 0, huge), {10, 200, 90, 255}},
        {Advanced(kGreen, 0, -1, 0, -huge), {10, 0, 90, 255}},
        {Advanced(kGreen, 0, nan, 0, 0), {10, 0, 90, 255}},
    };
    for (const Case& c : cases) {
        const RenderResult result = Suppress(*image, c.settings);
        // Bytes 16 to 19 are pixel 4, the centre of the 3 by 3 image; every pixel starts with the
        // same value.
        EXPECT_EQ(Bytes(result.pixels.begin() + 16, result.pixels.begin() + 20), c.expected);
    }
}

TEST(SpillSuppressorTest, RefusesOpacityOutsideZeroToOne)
{
    auto image = MakeFilledImage(2, 2, {0, 0, 0, 255});
    KvImageKeyer keyer(image.get(), image.get(), Tables(), kvn::image::KvDownsampleNone);
    // NaN is refused along with values just outside 0..1.
    for (double opacity : {-0.001, 1.001, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(keyer.SetSpillSuppression(kGreen, kvn::image::KvSpillStandard, opacity, 0, 0, 0, 0),
                  kvn::KvOutOfRange);
    // Refused calls leave the queue empty.
    EXPECT_EQ(keyer.RenderQueueCount(), 0);
    // Only the opacity is checked.
    EXPECT_EQ(keyer.SetSpillSuppression(kBlue, kvn::image::KvSpillAdvanced, 1.0, -5, 9, 3, -4), 0);
    EXPECT_EQ(keyer.RenderQueueCount(), 1);
}

TEST(SpillSuppressorTest, DeepSourceIsLeftAlone)
{
    // With a deep source the queued step still returns 0 from Render, and every destination byte
    // keeps its 7.
    DeepImageStandIn source(3, 2);
    auto destination = MakeFilledImage(3, 2, {7, 7, 7, 7});
    KvImageKeyer keyer(&source, destination.get(), Tables(), kvn::image::KvDownsampleNone);
    ASSERT_EQ(keyer.SetSpillSuppression(kGreen, kvn::image::KvSpillAdvanced, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(keyer.Render(), 0);
    EXPECT_TRUE(Pixels(*destination) == Bytes(24, 7));
}
