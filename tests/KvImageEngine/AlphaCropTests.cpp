/*
 * Tests the alpha-crop keyer step, which zeroes alpha in margins given as fractions of the width
 * and height and leaves colour bytes untouched. Every render runs through RunKeyer and again with
 * eight workers, and all outputs must be identical. AlphaMap turns the alpha channel into strings
 * so that a failing case prints a readable picture. The tests cover how fractional margins
 * truncate to whole pixels, that the inside is copied exactly, and that out-of-range margins are
 * refused without queuing anything.
 */
#include "EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Keyers/AlphaCrop.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace enginetest;
using kvn::image::KvImageKeyer;

namespace {

// RunKeyer's worker counts, then eight workers as well (the usual processor count): every count
// must give the same bytes.
RenderResult RunKeyerOnEveryCount(const KvImage8& source, const std::function<int(KvImageKeyer&)>& queue,
                                  const RunOptions& options = {})
{
    RenderResult result = RunKeyer(source, queue, options);
    // Byte equality across worker counts shows that splitting rows between workers cannot change
    // the result.
    EXPECT_TRUE(RunEngine<KvImageKeyer>(source, 8, queue, options).pixels == result.pixels) << "with 8 workers";
    return result;
}

RenderResult Crop(const KvImage8& source, double left, double top, double right, double bottom,
                  const RunOptions& options = {})
{
    // The lambda captures the margins by reference and returns SetAlphaCrop's status as the queue
    // result.
    return RunKeyerOnEveryCount(
        source, [&](KvImageKeyer& keyer) { return keyer.SetAlphaCrop(left, top, right, bottom); }, options);
}

// Alpha map of the result, one character a pixel: '.' transparent, 'o' anything else.
std::vector<std::string> AlphaMap(const Bytes& pixels, unsigned int width)
{
    std::vector<std::string> rows;
    // Four bytes per pixel; a new row string starts every `width` pixels, and alpha is byte 3.
    for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
        if (i % width == 0)
            rows.emplace_back();
        rows.back() += pixels[4 * i + 3] == 0 ? '.' : 'o';
    }
    return rows;
}

} // namespace

TEST(AlphaCropTest, ClearsExactlyTheFractionalMargins)
{
    auto image = MakeFilledImage(10, 7, {10, 20, 30, 200});
    struct Case
    {
        const char* name;
        double left, top, right, bottom;
        std::vector<std::string> expected;
    };
    // When left and right margins meet (5 + 5 of 10 columns) or overlap (7 + 6), every column is
    // cleared and the render still returns status 0.
    const std::vector<Case> cases{
        // 10 x 0.1 = 1, 7 x 0.3 = 2.1, 10 x 0.25 = 2.5, 7 x 0.15 = 1.05: all truncated.
        {"mixed margins", 0.1, 0.3, 0.25, 0.15,
         {"..........", "..........", ".ooooooo..", ".ooooooo..", ".ooooooo..", ".ooooooo..", ".........."}},
        {"left 0.15 of 10 columns", 0.15, 0, 0, 0,
         {".ooooooooo", ".ooooooooo", ".ooooooooo", ".ooooooooo", ".ooooooooo", ".ooooooooo", ".ooooooooo"}},
        {"left and right meet", 0.5, 0, 0.5, 0,
         {"..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"left and right cross", 0.7, 0, 0.6, 0,
         {"..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"bottom all", 0, 0, 0, 1,
         {"..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
    };
    for (const Case& c : cases) {
        const RenderResult result = Crop(*image, c.left, c.top, c.right, c.bottom);
        ASSERT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(AlphaMap(result.pixels, 10), c.expected) << c.name;
        for (std::size_t i = 0; i < result.pixels.size(); i += 4) {
            // Colour stays 10, 20, 30 everywhere, and alpha is either cleared or the original 200,
            // never a partial value at a fractional edge.
            ASSERT_EQ(Bytes(result.pixels.begin() + i, result.pixels.begin() + i + 3), (Bytes{10, 20, 30})) << c.name;
            ASSERT_TRUE(result.pixels[i + 3] == 0 || result.pixels[i + 3] == 200) << c.name;
        }
    }
}

TEST(AlphaCropTest, CopiesEverythingInsideTheRectangle)
{
    auto noise = MakeNoiseImage(13, 9, 5);
    // No margin: the destination equals the source, also in place.
    for (bool inPlace : {false, true}) {
        RunOptions options;
        options.inPlace = inPlace;
        EXPECT_TRUE(Crop(*noise, 0, 0, 0, 0, options).pixels == Pixels(*noise));
    }
    // Inside the rectangle every byte is the source's, transparent pixels included.
    noise->ScanLine(4)[4 * 6 + 3] = 0;
    const RenderResult result = Crop(*noise, 0.2, 0.2, 0.2, 0.2);
    for (unsigned int y = 0; y < 9; ++y)
        for (unsigned int x = 0; x < 13; ++x) {
            // 13 x 0.2 = 2.6 truncates to 2 columns on each side, giving x 2..10; 9 x 0.2 = 1.8
            // truncates to 1 row, giving y 1..7.
            const bool inside = x >= 2 && x < 11 && y >= 1 && y < 8;
            const std::size_t i = 4 * (y * 13 + x);
            const Bytes expected{noise->ScanLine(y)[4 * x], noise->ScanLine(y)[4 * x + 1], noise->ScanLine(y)[4 * x + 2],
                                 inside ? noise->ScanLine(y)[4 * x + 3] : (unsigned char)0};
            ASSERT_EQ(Bytes(result.pixels.begin() + i, result.pixels.begin() + i + 4), expected) << x << ", " << y;
        }
}

TEST(AlphaCropTest, RefusesMarginsOutsideZeroToOne)
{
    auto image = MakeFilledImage(2, 2, {0, 0, 0, 255});
    KvImageKeyer keyer(image.get(), image.get(), Tables(), kvn::image::KvDownsampleNone);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every refused call, NaN included, returns KvOutOfRange and leaves the render queue empty.
    EXPECT_EQ(keyer.SetAlphaCrop(-0.1, 0, 0, 0), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.SetAlphaCrop(0, 1.1, 0, 0), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.SetAlphaCrop(0, 0, nan, 0), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.SetAlphaCrop(0, 0, 0, 2), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.RenderQueueCount(), 0);
    // Margins of exactly 1 are inside the accepted range and queue one step.
    EXPECT_EQ(keyer.SetAlphaCrop(1, 1, 1, 1), 0);
    EXPECT_EQ(keyer.RenderQueueCount(), 1);
}
