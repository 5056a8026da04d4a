/*
 * Checks the table-driven tone filters (brightness, contrast, levels, colour balance, opacity and
 * the keyer's alpha levels) by running them over a ramp image whose pixel i holds i in every byte,
 * so each output byte column reads back as the 256-entry table the filter applied. ColourTable
 * runs a queued call both out of place and in place and requires the colour bytes to agree, while
 * ExpectRefused checks the status code and queue length left by a single set call. Further tests
 * cover channel selection, chained queues, parameter checks, the smallest images, refused channel
 * orders and equal results with the SSE2 flag set.
 */
#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Filters/BrightnessRenderer.h"
#include "KvImageEngine/Filters/ColorBalanceRenderer.h"
#include "KvImageEngine/Filters/ContrastRenderer.h"
#include "KvImageEngine/Filters/OpacityRenderer.h"
#include "KvImageEngine/Filters/SuperContrastRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <vector>

using namespace kvn::image;
using enginetest::Bytes;
using Processor = std::function<int(KvImageProcessor&)>;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 17 x 16 pixels, every byte of pixel i equal to i modulo 256: byte b of output pixel i shows
// entry i of the table applied to byte b.
std::shared_ptr<KvImage8> Ramp() { return enginetest::MakeRampImage(17, 16); }

// Byte b of pixel i sits at 4 * i + b; the ramp has 272 pixels, so the first 256 give one whole
// table.
std::vector<int> TableAt(const Bytes& pixels, int byte)
{
    std::vector<int> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = pixels[4 * i + byte];
    return table;
}

std::vector<int> Identity()
{
    std::vector<int> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = i;
    return table;
}

// Runs the queued operation with every worker count, out of place and in place (which must agree),
// and returns the table seen on the blue byte; the other three bytes must match it.
std::vector<int> ColourTable(const Processor& queue)
{
    auto ramp = Ramp();
    const auto out = enginetest::RunProcessor(*ramp, queue);
    const auto inPlace = enginetest::RunProcessor(*ramp, queue, {.inPlace = true});
    EXPECT_EQ(out.status, kvn::KvSuccess);
    EXPECT_TRUE(out.pixels == inPlace.pixels);
    // Only bytes 0 to 2 are compared here; byte 3, alpha, is left to the tests that select it.
    const auto table = TableAt(out.pixels, 0);
    EXPECT_EQ(TableAt(out.pixels, 1), table);
    EXPECT_EQ(TableAt(out.pixels, 2), table);
    return table;
}

void ExpectEntries(const std::vector<int>& table, const std::map<int, int>& entries)
{
    for (const auto& [index, value] : entries)
        EXPECT_EQ(table[index], value) << "entry " << index;
}

// A refused call returns its code and queues nothing.
void ExpectRefused(const Processor& call, int code)
{
    // A fresh processor per call, so the queue count reflects this call alone: one entry on code
    // 0, none otherwise.
    auto image = enginetest::MakeNoiseImage(3, 3);
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    EXPECT_EQ(call(processor), code);
    EXPECT_EQ(processor.RenderQueueCount(), code == 0 ? 1 : 0);
}
} // namespace

TEST(BrightnessRenderer, TableShiftsByBrightnessTimes255)
{
    auto brightness = [](double b) { return [b](KvImageProcessor& p) { return p.SetBrightness(b, KvChannelsAll); }; };
    // The shift is 0.5 x 255 = 127.5 truncated to 127, and results clamp at 255: entry 128 already
    // gives 255.
    ExpectEntries(ColourTable(brightness(0.5)), {{0, 127}, {100, 227}, {128, 255}, {255, 255}});
    // -0.25 x 255 = -63.75 truncates toward zero to -63, so entries up to 63 clamp at 0 and 64
    // gives 1.
    ExpectEntries(ColourTable(brightness(-0.25)), {{0, 0}, {63, 0}, {64, 1}, {255, 192}});
    EXPECT_EQ(ColourTable(brightness(-1.0)), std::vector<int>(256, 0));
    EXPECT_EQ(ColourTable(brightness(1.0)), std::vector<int>(256, 255));
    EXPECT_EQ(ColourTable(brightness(0.0)), Identity());
}

TEST(ContrastRenderer, TablePivotsAround127)
{
    auto contrast = [](double c) { return [c](KvImageProcessor& p) { return p.SetContrast(c, KvChannelsAll); }; };
    EXPECT_EQ(ColourTable(contrast(1.0)), Identity());
    // Contrast 0 flattens every entry onto the pivot 127.
    EXPECT_EQ(ColourTable(contrast(0.0)), std::vector<int>(256, 127));
    // Entries scale by the contrast about 127: 255 goes to 127 + 128 x 0.5 = 191.
    ExpectEntries(ColourTable(contrast(0.5)), {{0, 64}, {127, 127}, {255, 191}});
    // At 2, entry 64 gives 127 - 63 x 2 = 1 and 190 gives 127 + 63 x 2 = 253; 63 and 191 fall just
    // outside and clamp.
    ExpectEntries(ColourTable(contrast(2.0)), {{63, 0}, {64, 1}, {127, 127}, {190, 253}, {191, 255}});
}

TEST(SuperContrastRenderer, TableStretchesBetweenTheLevels)
{
    auto levels = [](double black, double white) {
        return [=](KvImageProcessor& p) { return p.SetSuperContrast(black, white, KvChannelsAll); };
    };
    EXPECT_EQ(ColourTable(levels(0.0, 1.0)), Identity());
    // Black 0.2 x 255 = 51 and white 0.8 x 255 = 204: entries up to 51 are 0, from 205 on 255, and
    // the span between is stretched, 100 giving 81.
    ExpectEntries(ColourTable(levels(0.2, 0.8)), {{0, 0}, {51, 0}, {52, 1}, {100, 81}, {204, 254}, {205, 255}});
    // Equal levels make a hard threshold.
    ExpectEntries(ColourTable(levels(0.5, 0.5)), {{0, 0}, {127, 0}, {128, 255}});
    // Black above white: the white test wins, so everything above 51 is white.
    std::vector<int> inverted(256, 255);
    // Entries 0 to 51 are black and 52 onward white, the cut sitting at the white level 0.2 x 255
    // = 51.
    std::fill(inverted.begin(), inverted.begin() + 52, 0);
    EXPECT_EQ(ColourTable(levels(0.8, 0.2)), inverted);
}

TEST(ToneTableFilters, ChannelSelection)
{
    // Every case maps each selected byte to one constant value.
    struct Case { const char* name; Processor queue; bool colour; bool alpha; unsigned char value; };
    const Case cases[] = {
        {"brightness colour", [](KvImageProcessor& p) { return p.SetBrightness(-1.0, KvChannelsColour); }, true, false, 0},
        {"brightness alpha", [](KvImageProcessor& p) { return p.SetBrightness(1.0, KvChannelsAlpha); }, false, true, 255},
        {"contrast alpha", [](KvImageProcessor& p) { return p.SetContrast(0.0, KvChannelsAlpha); }, false, true, 127},
        {"levels colour", [](KvImageProcessor& p) { return p.SetSuperContrast(1.0, 1.0, KvChannelsColour); }, true, false, 0},
        {"levels all", [](KvImageProcessor& p) { return p.SetSuperContrast(1.0, 1.0, KvChannelsAll); }, true, true, 0},
        // Accepted by the calls but not a selection: nothing is written at all.
        {"brightness 6", [](KvImageProcessor& p) { return p.SetBrightness(-1.0, static_cast<KvChannelsToProcess>(6)); }, false, false, 0},
        {"levels 1", [](KvImageProcessor& p) { return p.SetSuperContrast(1.0, 1.0, static_cast<KvChannelsToProcess>(1)); }, false, false, 0},
    };
    auto source = enginetest::MakeNoiseImage(9, 7);
    const Bytes original = enginetest::Pixels(*source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination is pre-filled with 0xC3 so that bytes never written show up as 0xC3.
        const auto result = enginetest::RunProcessor(*source, c.queue, {.destinationFill = 0xC3});
        ASSERT_EQ(result.status, kvn::KvSuccess);
        const bool written = c.colour || c.alpha;
        Bytes expected(original.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Byte 3 of each pixel is alpha; the other three are colour.
            const bool selected = i % 4 == 3 ? c.alpha : c.colour;
            // Unselected bytes of a written image are copied from the source rather than left at
            // the fill; when nothing is selected every byte keeps the fill.
            expected[i] = !written ? 0xC3 : selected ? c.value : original[i];
        }
        EXPECT_TRUE(result.pixels == expected);
    }
}

TEST(ColorBalanceRenderer, OneGainPerChannelAlphaCopied)
{
    auto ramp = Ramp();
    // Gains of 1 reproduce the ramp bytes exactly, alpha included.
    const auto identity = enginetest::RunProcessor(*ramp, [](KvImageProcessor& p) { return p.SetColorBalance(1, 1, 1); });
    EXPECT_TRUE(identity.pixels == enginetest::Pixels(*ramp));

    const auto result =
        enginetest::RunProcessor(*ramp, [](KvImageProcessor& p) { return p.SetColorBalance(0.0, 0.5, 2.0); });
    ASSERT_EQ(result.status, kvn::KvSuccess);
    // Byte 0 is blue (gain 2), byte 1 green (0.5), byte 2 red (0), byte 3 alpha (copied).
    ExpectEntries(TableAt(result.pixels, 0), {{0, 0}, {100, 200}, {127, 254}, {128, 255}, {255, 255}});
    // Green's gain 0.5 truncates: 1 gives 0, 3 gives 1 and 255 gives 127.
    ExpectEntries(TableAt(result.pixels, 1), {{0, 0}, {1, 0}, {3, 1}, {255, 127}});
    // Red's gain 0 zeroes the whole column.
    EXPECT_EQ(TableAt(result.pixels, 2), std::vector<int>(256, 0));
    EXPECT_EQ(TableAt(result.pixels, 3), Identity());
}

TEST(OpacityRenderer, ScalesAlphaAndKeepsColour)
{
    auto ramp = Ramp();
    const auto full = enginetest::RunProcessor(*ramp, [](KvImageProcessor& p) { return p.SetOpacity(1.0); });
    EXPECT_TRUE(full.pixels == enginetest::Pixels(*ramp));

    // Alpha scales by 0.5 with truncation, 255 becoming 127, while colour stays the ramp; this run
    // is in place.
    const auto half = enginetest::RunProcessor(*ramp, [](KvImageProcessor& p) { return p.SetOpacity(0.5); },
                                               {.inPlace = true});
    ExpectEntries(TableAt(half.pixels, 3), {{0, 0}, {1, 0}, {3, 1}, {255, 127}});
    EXPECT_EQ(TableAt(half.pixels, 0), Identity());
    EXPECT_EQ(TableAt(half.pixels, 2), Identity());

    // Opacity 0 clears alpha but still leaves the colour bytes as they were.
    const auto none = enginetest::RunProcessor(*ramp, [](KvImageProcessor& p) { return p.SetOpacity(0.0); });
    EXPECT_EQ(TableAt(none.pixels, 3), std::vector<int>(256, 0));
    EXPECT_EQ(TableAt(none.pixels, 1), Identity());
}

// The compositor fades its background with an opacity renderer it runs itself, in place, on one
// thread and without Setup.
TEST(OpacityRenderer, RendersWithoutSetup)
{
    auto image = enginetest::MakeFilledImage(3, 5, {10, 20, 30, 201});
    OpacityRenderer renderer(0.25, kvtl::CPUExtensions{});
    // Pixel 14 is the last of the 3 x 5 image; alpha 201 x 0.25 = 50.25 truncates to 50.
    renderer.Render(image.get(), image.get(), 0, 1);
    EXPECT_EQ(enginetest::Pixel(*image, 14), (Bytes{10, 20, 30, 50}));
}

TEST(AlphaSuperContrast, KeyerAppliesLevelsToAlphaOnly)
{
    auto ramp = Ramp();
    // The keyer's levels give the same alpha entries as the processor's levels at 0.2 and 0.8,
    // while colour bytes pass through.
    const auto result =
        enginetest::RunKeyer(*ramp, [](KvImageKeyer& k) { return k.SetAlphaSuperContrast(0.2, 0.8); });
    ASSERT_EQ(result.status, kvn::KvSuccess);
    EXPECT_EQ(TableAt(result.pixels, 0), Identity());
    EXPECT_EQ(TableAt(result.pixels, 2), Identity());
    ExpectEntries(TableAt(result.pixels, 3), {{51, 0}, {52, 1}, {100, 81}, {204, 254}, {205, 255}});
}

TEST(ToneTableFilters, ChainedInOneQueue)
{
    auto source = enginetest::MakeNoiseImage(11, 9);
    const auto chained = enginetest::RunProcessor(*source, [](KvImageProcessor& p) {
        // The set calls' codes are ORed, so the queue callback yields 0 only if all three
        // succeeded.
        return p.SetBrightness(0.1, KvChannelsColour) | p.SetContrast(1.5, KvChannelsColour) | p.SetOpacity(0.7);
    });
    auto step1 = enginetest::RunProcessor(*source, [](KvImageProcessor& p) { return p.SetBrightness(0.1, KvChannelsColour); });
    auto image1 = enginetest::MakeImage(11, 9, step1.pixels);
    auto step2 = enginetest::RunProcessor(*image1, [](KvImageProcessor& p) { return p.SetContrast(1.5, KvChannelsColour); });
    auto image2 = enginetest::MakeImage(11, 9, step2.pixels);
    auto step3 = enginetest::RunProcessor(*image2, [](KvImageProcessor& p) { return p.SetOpacity(0.7); });
    // One queue of three filters must equal three runs, each on the previous run's output, so each
    // queued filter sees the result of the one before it.
    EXPECT_TRUE(chained.pixels == step3.pixels);
}

TEST(ToneTableFilters, SetCallsCheckTheirParameters)
{
    struct Case { const char* name; Processor call; int code; };
    const auto ch = [](int value) { return static_cast<KvChannelsToProcess>(value); };
    // Range is checked before channels: brightness 2 on channel value 2 and contrast 2.0001 on
    // value 1 give 7, not 10. Brightness must lie in [-1, 1], contrast and the balance gains in
    // [0, 2], levels and opacity in [0, 1], with NaN refused; brightness refuses channel values 0,
    // 1 and 2 and contrast value 1 with code 10, while levels checks no channel value.
    const Case cases[] = {
        {"brightness 1", [&](KvImageProcessor& p) { return p.SetBrightness(1.0, ch(5)); }, 0},
        {"brightness -1", [&](KvImageProcessor& p) { return p.SetBrightness(-1.0, ch(3)); }, 0},
        {"brightness 2 channels 2", [&](KvImageProcessor& p) { return p.SetBrightness(2.0, ch(2)); }, 7},
        {"brightness NaN", [&](KvImageProcessor& p) { return p.SetBrightness(kNaN, ch(5)); }, 7},
        {"brightness channels 0", [&](KvImageProcessor& p) { return p.SetBrightness(0.5, ch(0)); }, 10},
        {"brightness channels 1", [&](KvImageProcessor& p) { return p.SetBrightness(0.5, ch(1)); }, 10},
        {"brightness channels 2", [&](KvImageProcessor& p) { return p.SetBrightness(0.5, ch(2)); }, 10},
        {"brightness channels 6", [&](KvImageProcessor& p) { return p.SetBrightness(0.5, ch(6)); }, 0},
        {"contrast 0", [&](KvImageProcessor& p) { return p.SetContrast(0.0, ch(4)); }, 0},
        {"contrast 2", [&](KvImageProcessor& p) { return p.SetContrast(2.0, ch(4)); }, 0},
        {"contrast 2.0001", [&](KvImageProcessor& p) { return p.SetContrast(2.0001, ch(1)); }, 7},
        {"contrast -0.1", [&](KvImageProcessor& p) { return p.SetContrast(-0.1, ch(4)); }, 7},
        {"contrast channels 1", [&](KvImageProcessor& p) { return p.SetContrast(1.0, ch(1)); }, 10},
        {"levels 0 1", [&](KvImageProcessor& p) { return p.SetSuperContrast(0.0, 1.0, ch(5)); }, 0},
        {"levels channels unchecked", [&](KvImageProcessor& p) { return p.SetSuperContrast(0.1, 0.9, ch(0)); }, 0},
        {"levels black -0.1", [&](KvImageProcessor& p) { return p.SetSuperContrast(-0.1, 0.9, ch(5)); }, 7},
        {"levels white 1.1", [&](KvImageProcessor& p) { return p.SetSuperContrast(0.1, 1.1, ch(5)); }, 7},
        {"balance 2 0 2", [&](KvImageProcessor& p) { return p.SetColorBalance(2.0, 0.0, 2.0); }, 0},
        {"balance red", [&](KvImageProcessor& p) { return p.SetColorBalance(2.1, 1.0, 1.0); }, 7},
        {"balance green", [&](KvImageProcessor& p) { return p.SetColorBalance(1.0, -0.1, 1.0); }, 7},
        {"balance blue", [&](KvImageProcessor& p) { return p.SetColorBalance(1.0, 1.0, kNaN); }, 7},
        {"opacity 1", [&](KvImageProcessor& p) { return p.SetOpacity(1.0); }, 0},
        {"opacity 0", [&](KvImageProcessor& p) { return p.SetOpacity(0.0); }, 0},
        {"opacity above 1", [&](KvImageProcessor& p) { return p.SetOpacity(1.0000001); }, 7},
        {"opacity below 0", [&](KvImageProcessor& p) { return p.SetOpacity(-0.0001); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.call, c.code);
    }

    auto image = enginetest::MakeNoiseImage(3, 3);
    KvImageKeyer keyer(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    // The keyer accepts black 1 above white 0.
    EXPECT_EQ(keyer.SetAlphaSuperContrast(1.0, 0.0), kvn::KvSuccess);
    EXPECT_EQ(keyer.SetAlphaSuperContrast(1.01, 0.0), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.SetAlphaSuperContrast(0.0, kNaN), kvn::KvOutOfRange);
    // Two refusals and one success leave one queued entry.
    EXPECT_EQ(keyer.RenderQueueCount(), 1);
}

TEST(ToneTableFilters, SmallestImages)
{
    auto pixel = enginetest::MakeImage(1, 1, {100, 150, 200, 250});
    const auto result = enginetest::RunProcessor(*pixel, [](KvImageProcessor& p) { return p.SetBrightness(0.2, KvChannelsAll); });
    // Shift 0.2 x 255 = 51 reaches alpha too under KvChannelsAll: 250 + 51 clamps to 255.
    EXPECT_EQ(result.pixels, (Bytes{151, 201, 251, 255}));

    auto empty = std::make_shared<KvImage8>(0, 3, KvChannelOrderBGRA, true);
    // An image 0 pixels wide still runs with status 0.
    EXPECT_EQ(enginetest::RunProcessor(*empty, [](KvImageProcessor& p) { return p.SetOpacity(0.5); }).status, 0);
}

TEST(ToneTableFiltersDeathTest, StrictShapeRefusesOtherChannelOrders)
{
    auto argb = enginetest::MakeNoiseImage(2, 2, 3, KvChannelOrderARGB);
    BrightnessRenderer brightness(0.1, KvChannelsAll, kvtl::CPUExtensions{});
    // Setup accepts the ARGB image; Render then dies.
    brightness.Setup(argb.get());
    EXPECT_DEATH(brightness.Render(argb.get(), argb.get(), 0, 1), "Not implemented");
    OpacityRenderer opacity(0.1, kvtl::CPUExtensions{});
    enginetest::DeepImageStandIn deep(2, 2);
    // Opacity dies on a deep source image even without Setup.
    EXPECT_DEATH(opacity.Render(&deep, argb.get(), 0, 1), "Not implemented");
}

// The reserved vector entry points give the same bytes as the portable ones.
TEST(ToneTableFilters, ExtensionFlagsDoNotChangeTheResult)
{
    kvtl::CPUExtensions sse2;
    sse2.sse2 = 1;
    auto source = enginetest::MakeNoiseImage(13, 3);
    std::vector<std::pair<std::shared_ptr<AbstractRenderer>, std::shared_ptr<AbstractRenderer>>> pairs = {
        {std::make_shared<BrightnessRenderer>(0.3, KvChannelsAll, kvtl::CPUExtensions{}),
         std::make_shared<BrightnessRenderer>(0.3, KvChannelsAll, sse2)},
        {std::make_shared<ContrastRenderer>(1.3, KvChannelsColour, kvtl::CPUExtensions{}),
         std::make_shared<ContrastRenderer>(1.3, KvChannelsColour, sse2)},
        {std::make_shared<SuperContrastRenderer>(0.1, 0.7, KvChannelsAlpha, kvtl::CPUExtensions{}),
         std::make_shared<SuperContrastRenderer>(0.1, 0.7, KvChannelsAlpha, sse2)},
        {std::make_shared<ColorBalanceRenderer>(0.3, 1.2, 1.9, kvtl::CPUExtensions{}),
         std::make_shared<ColorBalanceRenderer>(0.3, 1.2, 1.9, sse2)},
        {std::make_shared<OpacityRenderer>(0.6, kvtl::CPUExtensions{}), std::make_shared<OpacityRenderer>(0.6, sse2)},
    };
    for (auto& [portable, vector] : pairs) {
        // The portable renderer of each pair reports Type() 0.
        EXPECT_EQ(portable->Type(), 0);
        auto a = std::make_shared<KvImage8>(13, 3, KvChannelOrderBGRA, true);
        auto b = std::make_shared<KvImage8>(13, 3, KvChannelOrderBGRA, true);
        // Each renderer gets Setup before Render, into its own fresh destination, so the two
        // outputs can be compared byte for byte.
        portable->Setup(source.get());
        vector->Setup(source.get());
        portable->Render(source.get(), a.get(), 0, 1);
        vector->Render(source.get(), b.get(), 0, 1);
        EXPECT_EQ(enginetest::Pixels(*a), enginetest::Pixels(*b));
    }
}
