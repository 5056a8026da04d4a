/*
 * Checks the keyer's white erosion against a direct minimum of the alpha channel. Erode queues
 * SetWhiteErode through RunKeyerOnEveryCount, which renders once with RunKeyer and again with
 * eight workers and requires identical bytes. ReferenceErosion gives the expected pixels,
 * OpaqueWithHoles builds sparse test images, and AlphaMap turns alpha into strings of '.' and 'o'
 * so that small cases read as pictures. The tests cover the window shape of each direction,
 * clipping at the edges, large and huge distances, in-place rendering, downsampled previews, a
 * refused negative distance and images with no pixels.
 */
#include "EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Keyers/WhiteErodeRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

using namespace enginetest;
using kvn::image::KvImageKeyer;
using kvn::image::KvWhiteErodeDirection;

namespace {

const KvWhiteErodeDirection kCentred = kvn::image::KvErodeCentred;
const KvWhiteErodeDirection kTrailing = kvn::image::KvErodeTrailing;
const KvWhiteErodeDirection kLeading = kvn::image::KvErodeLeading;

// RunKeyer's worker counts, then eight workers as well (the usual processor count): every count
// must give the same bytes.
RenderResult RunKeyerOnEveryCount(const KvImage8& source, const std::function<int(KvImageKeyer&)>& queue,
                                  const RunOptions& options = {})
{
    RenderResult result = RunKeyer(source, queue, options);
    // Only the pixel bytes of the eight-worker run are compared; its status is not checked, and
    // the RunKeyer result is the one returned.
    EXPECT_TRUE(RunEngine<KvImageKeyer>(source, 8, queue, options).pixels == result.pixels) << "with 8 workers";
    return result;
}

RenderResult Erode(const KvImage8& source, KvWhiteErodeDirection direction, int distance,
                   const RunOptions& options = {})
{
    return RunKeyerOnEveryCount(
        source, [&](KvImageKeyer& keyer) { return keyer.SetWhiteErode(direction, distance); }, options);
}

// An opaque image with the given pixels transparent.
std::shared_ptr<KvImage8> OpaqueWithHoles(unsigned int width, unsigned int height,
                                          const std::vector<std::pair<unsigned, unsigned>>& holes)
{
    // A hole sets only the alpha byte (offset 3 of each 4-byte pixel) to 0, so colour stays at the
    // fill value.
    auto image = MakeFilledImage(width, height, {40, 80, 120, 255});
    for (const auto& [x, y] : holes)
        image->ScanLine(y)[4 * x + 3] = 0;
    return image;
}

// A new row starts every width pixels, so a 7-wide, 6-tall image gives six strings of seven
// characters; only alpha 0 prints '.', and any other alpha prints 'o'.
std::vector<std::string> AlphaMap(const Bytes& pixels, unsigned int width)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
        if (i % width == 0)
            rows.emplace_back();
        rows.back() += pixels[4 * i + 3] == 0 ? '.' : 'o';
    }
    return rows;
}

// The erosion written the plain way: the minimum over every column of the window along the row,
// then over every row of the window down the column (a square's minimum is the minimum of its
// rows' minimums).
Bytes ReferenceErosion(const KvImage8& image, KvWhiteErodeDirection direction, long distance)
{
    const long width = image.Width(), height = image.Height();
    // Centred uses a square of 2d+1 on each side around the pixel. Trailing and leading are
    // horizontal only, with 2d+1 columns: trailing covers x-2d..x and leading covers x..x+2d. Any
    // value other than centred or trailing falls into leading. With d = 1 under trailing, a hole
    // at column 2 clears columns 2, 3 and 4.
    long columnFrom = -distance, columnTo = distance, rowFrom = -distance, rowTo = distance;
    if (direction == kTrailing)
        columnFrom = -2 * distance, columnTo = 0, rowFrom = rowTo = 0;
    else if (direction != kCentred)
        columnFrom = 0, columnTo = 2 * distance, rowFrom = rowTo = 0;
    std::vector<unsigned char> rowMinimum(std::size_t(width * height));
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            unsigned char minimum = 255;
            // Bounds are clipped to the image rather than padded, so edge pixels take the minimum
            // of fewer samples; trailing with d = 1 at x = 0 reads only column 0.
            for (long u = std::max(0L, x + columnFrom); u <= std::min(width - 1, x + columnTo); ++u)
                minimum = std::min(minimum, image.ScanLine(unsigned(y))[4 * u + 3]);
            rowMinimum[std::size_t(y * width + x)] = minimum;
        }
    // Starting from a copy of the source keeps every colour byte, and only byte 3 of each pixel is
    // overwritten.
    Bytes result = Pixels(image);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            unsigned char minimum = 255;
            for (long v = std::max(0L, y + rowFrom); v <= std::min(height - 1, y + rowTo); ++v)
                minimum = std::min(minimum, rowMinimum[std::size_t(v * width + x)]);
            result[std::size_t(4 * (y * width + x) + 3)] = minimum;
        }
    return result;
}

} // namespace

TEST(WhiteErodeRendererTest, MakesTheHolesOfEachDirection)
{
    struct Case
    {
        const char* name;
        KvWhiteErodeDirection direction;
        std::vector<std::pair<unsigned, unsigned>> holes;
        std::vector<std::string> expected;
    };
    // Every case erodes a 7 x 6 image at distance 1. For the centred hole at (3, 2), columns 2 to
    // 4 of rows 1 to 3 go transparent. Trailing from (5, 0) clears only columns 5 and 6, because
    // column 7 lies outside the image. Leading at (0, 5) clears column 0 alone, since no column to
    // its left exists. Direction 9 must give the same map as leading.
    const std::vector<Case> cases{
        {"centred square", kCentred, {{3, 2}}, {"ooooooo", "oo...oo", "oo...oo", "oo...oo", "ooooooo", "ooooooo"}},
        {"centred, clipped at the corner", kCentred, {{0, 0}}, {"..ooooo", "..ooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"}},
        {"centred, clipped at the far corner", kCentred, {{6, 5}}, {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooo..", "ooooo.."}},
        {"trailing spreads right", kTrailing, {{2, 3}}, {"ooooooo", "ooooooo", "ooooooo", "oo...oo", "ooooooo", "ooooooo"}},
        {"trailing at the right edge", kTrailing, {{5, 0}}, {"ooooo..", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo"}},
        {"leading spreads left", kLeading, {{4, 3}}, {"ooooooo", "ooooooo", "ooooooo", "oo...oo", "ooooooo", "ooooooo"}},
        {"leading at column 0", kLeading, {{0, 5}}, {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", ".oooooo"}},
        {"unknown direction leads", static_cast<KvWhiteErodeDirection>(9), {{4, 3}}, {"ooooooo", "ooooooo", "ooooooo", "oo...oo", "ooooooo", "ooooooo"}},
    };
    for (const Case& c : cases) {
        auto image = OpaqueWithHoles(7, 6, c.holes);
        const RenderResult result = Erode(*image, c.direction, 1);
        // A failing status ends the whole test here, before AlphaMap reads the pixels.
        ASSERT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(AlphaMap(result.pixels, 7), c.expected) << c.name;
        // Distance 0 changes nothing, whatever the direction.
        EXPECT_TRUE(Erode(*image, c.direction, 0).pixels == Pixels(*image)) << c.name;
    }
}

TEST(WhiteErodeRendererTest, MatchesThePlainMinimumAndNeverTouchesColour)
{
    // Wider than one 64-column strip and taller than one tile of rows, both odd, and run with
    // 1, 2, 3, 7 and 8 workers.
    auto noise = MakeNoiseImage(83, 301, 17);
    // Stretches of high alpha so that erosion has something to shrink.
    for (unsigned int y = 0; y < noise->Height(); ++y)
        for (unsigned int x = 0; x < noise->Width(); ++x)
            if ((x / 9 + y / 7) % 3 != 0)
                noise->ScanLine(y)[4 * x + 3] = static_cast<unsigned char>(200 + (x + y) % 56);
    // Distance 0 must leave the image unchanged. Distances 299 and 400 reach past the width of 83,
    // and their windows of 2d+1 also reach past the height of 301.
    for (KvWhiteErodeDirection direction : {kCentred, kTrailing, kLeading}) {
        for (int distance : {0, 1, 2, 3, 5, 12, 45, 90, 299, 400}) {
            const RenderResult result = Erode(*noise, direction, distance);
            ASSERT_EQ(result.status, 0);
            ASSERT_TRUE(result.pixels == ReferenceErosion(*noise, direction, distance))
                << "direction " << direction << ", distance " << distance;
        }
    }
    RunOptions inPlace;
    inPlace.inPlace = true;
    // The in-place option must give the same erosion as a separate destination.
    EXPECT_TRUE(Erode(*noise, kCentred, 4, inPlace).pixels == ReferenceErosion(*noise, kCentred, 4));
}

TEST(WhiteErodeRendererTest, HugeDistanceGivesTheWindowOfTheWholeImageQuickly)
{
    auto noise = MakeNoiseImage(129, 97, 23);
    // A window covering the whole image must give every pixel the smallest alpha in the buffer,
    // read as every fourth byte from offset 3.
    const unsigned char smallest = [&] {
        unsigned char m = 255;
        for (std::size_t i = 3; i < noise->BufferSize(); i += 4)
            m = std::min(m, noise->Buffer()[i]);
        return m;
    }();
    const auto start = std::chrono::steady_clock::now();
    const RenderResult centred = Erode(*noise, kCentred, INT_MAX);
    const RenderResult trailing = Erode(*noise, kTrailing, INT_MAX);
    // Both INT_MAX runs together must finish within five seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // For trailing, ReferenceErosion at distance 200 already reaches every column to the left,
    // since 2 x 200 = 400 exceeds the width of 129.
    for (std::size_t i = 3; i < centred.pixels.size(); i += 4)
        ASSERT_EQ(centred.pixels[i], smallest);
    // Trailing: every pixel takes the minimum of its row up to itself.
    EXPECT_TRUE(trailing.pixels == ReferenceErosion(*noise, kTrailing, 200));
}

TEST(WhiteErodeRendererTest, DistanceIsScaledToThePreviewAndNegativeIsRefused)
{
    auto image = OpaqueWithHoles(9, 9, {{4, 4}});
    // 4 x 0.25 = 1 at quarter scale: a 3 x 3 square; 3 x 0.33 truncates to 0: unchanged.
    RunOptions quarter;
    quarter.factor = kvn::image::KvDownsampleQuarter;
    EXPECT_TRUE(Erode(*image, kCentred, 4, quarter).pixels == ReferenceErosion(*image, kCentred, 1));
    RunOptions third;
    third.factor = kvn::image::KvDownsampleThird;
    EXPECT_TRUE(Erode(*image, kCentred, 3, third).pixels == Pixels(*image));

    // A keyer built directly with no downsampling checks the argument itself: -1 returns
    // KvOutOfRange and queues no render.
    KvImageKeyer keyer(image.get(), image.get(), Tables(), kvn::image::KvDownsampleNone);
    EXPECT_EQ(keyer.SetWhiteErode(kCentred, -1), kvn::KvOutOfRange);
    EXPECT_EQ(keyer.RenderQueueCount(), 0);
}

TEST(WhiteErodeRendererTest, EmptyImagesAreNothingToDo)
{
    // One pair has zero width and the other zero height; each must report status 0.
    for (auto size : {std::pair{0u, 5u}, std::pair{5u, 0u}}) {
        auto image = MakeFilledImage(size.first, size.second, {1, 2, 3, 4});
        EXPECT_EQ(Erode(*image, kCentred, 3).status, 0);
    }
}
