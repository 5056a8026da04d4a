/*
 * Tests how an image's pixels, bytes and rows are split among workers. PixelRanges gathers each
 * worker's (offset, count) pair from GetPixelsPerThread. The tests compare these ranges with
 * worked tables and expect the byte ranges to be four times the pixel ranges. They also check that
 * the ranges tile the image in order for many sizes and worker counts, and that rows split by the
 * same rule.
 */
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kvn::image;

namespace {
using Range = std::pair<unsigned long, unsigned long>; // offset, count

std::vector<Range> PixelRanges(unsigned int width, unsigned int height, unsigned char threads)
{
    std::vector<Range> ranges;
    for (unsigned int t = 0; t < threads; ++t) {
        Range r;
        // The worker index is cast back to unsigned char; the loop bound is itself an unsigned
        // char, so t never exceeds 254.
        GetPixelsPerThread(width, height, static_cast<unsigned char>(t), threads, r.first, r.second);
        ranges.push_back(r);
    }
    return ranges;
}
} // namespace

TEST(KvThreadRanges, WorkedSplits)
{
    struct Case { unsigned int width, height; unsigned char threads; std::vector<Range> expected; };
    // Each expected share is the pixel count divided by the worker count, rounded up, until the
    // pixels run out. For example, 100 pixels over 3 workers gives 34, 34 and the remaining 32.
    // With 5 over 4 the fourth worker gets 0 at offset 5, and a zero-width image gives every
    // worker 0 at offset 0.
    const Case cases[] = {
        {10, 10, 3, {{0, 34}, {34, 34}, {68, 32}}},
        {5, 1, 4, {{0, 2}, {2, 2}, {4, 1}, {5, 0}}},
        {1, 1, 4, {{0, 1}, {1, 0}, {1, 0}, {1, 0}}},
        {7, 3, 1, {{0, 21}}},
        {0, 9, 3, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " over " << int(c.threads));
        EXPECT_EQ(PixelRanges(c.width, c.height, c.threads), c.expected);
        for (unsigned int t = 0; t < c.threads; ++t) {
            unsigned long offset = 0, count = 0;
            GetBufferSizePerThread(c.width, c.height, static_cast<unsigned char>(t), c.threads, offset, count);
            // Pixels are 4 bytes here, so worker 1 of the 10 x 10 case expects offset 136 and
            // count 136.
            EXPECT_EQ(offset, 4 * c.expected[t].first);
            EXPECT_EQ(count, 4 * c.expected[t].second);
        }
    }
}

// Whatever the size and worker count, the ranges tile the image in order without overlap.
TEST(KvThreadRanges, RangesTileTheImage)
{
    for (unsigned int width : {1u, 2u, 13u, 6000u}) {
        for (unsigned int height : {1u, 7u, 4000u}) {
            // 255 is the largest count an unsigned char holds; over a 1 x 1 image, 254 of those
            // workers get empty ranges.
            for (unsigned int threads : {1u, 2u, 3u, 8u, 64u, 255u}) {
                unsigned long expectedOffset = 0;
                for (const Range& r : PixelRanges(width, height, static_cast<unsigned char>(threads))) {
                    EXPECT_EQ(r.first, expectedOffset);
                    expectedOffset += r.second;
                }
                // The product is taken in unsigned long to match the summed counts.
                EXPECT_EQ(expectedOffset, static_cast<unsigned long>(width) * height);
            }
        }
    }
}

TEST(KvThreadRanges, LargestImageDoesNotOverflow)
{
    // 6500 x 6500 pixels is 169,000,000 bytes; the last worker's range ends at the image's end.
    unsigned long offset = 0, count = 0;
    // Index 254 is the last of 255 workers, the most the parameter type allows.
    GetBufferSizePerThread(6500, 6500, 254, 255, offset, count);
    EXPECT_EQ(offset + count, 6500ul * 6500ul * 4ul);
}

TEST(KvThreadRanges, RowsSplitTheSameWay)
{
    struct Case { unsigned int height; unsigned char threads; std::vector<std::pair<unsigned int, unsigned int>> expected; };
    const Case cases[] = {
        {10, 3, {{0, 4}, {4, 4}, {8, 2}}},
        {2, 4, {{0, 1}, {1, 1}, {2, 0}, {2, 0}}},
        {5, 1, {{0, 5}}},
    };
    for (const Case& c : cases) {
        for (unsigned int t = 0; t < c.threads; ++t) {
            // 99 is a sentinel, so a call that left either output unwritten would fail the
            // comparison.
            unsigned int first = 99, count = 99;
            GetRowsPerThread(c.height, static_cast<unsigned char>(t), c.threads, first, count);
            EXPECT_EQ(std::make_pair(first, count), c.expected[t]) << "height " << c.height << " thread " << t;
        }
    }
}
