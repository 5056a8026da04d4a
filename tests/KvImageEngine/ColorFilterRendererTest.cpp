/*
 * Tests the static helpers of ColorFilterRenderer: ThreadRun cuts a source and destination pair
 * into one worker's byte run, ApplyChannelTable passes the chosen channels of such a run through a
 * 256-entry table, ClampToByte converts doubles and integers to bytes, and two checks decide which
 * source images are usable. The fixture refills a shared inverting table before each test, so
 * every byte that went through the table differs from its original.
 */
#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvn::image;
using enginetest::Bytes;

namespace {
// 255 - i never equals i, so a byte mapped through the table always changes and selection errors
// cannot hide.
unsigned char g_table[256];

struct TableFixture : testing::Test
{
    TableFixture()
    {
        for (int i = 0; i < 256; ++i)
            g_table[i] = static_cast<unsigned char>(255 - i);
    }
};
} // namespace

using ColorFilterFrame = TableFixture;

TEST_F(ColorFilterFrame, ThreadRunCoversTheWorkersShareOfBytes)
{
    auto source = enginetest::MakeNoiseImage(5, 2);
    auto destination = std::make_shared<KvImage8>(5, 2, KvChannelOrderBGRA, true);
    // 10 pixels over 4 workers: 3, 3, 3, 1.
    const auto run = ColorFilterRenderer::ThreadRun(*source, *destination, 3, 4);
    EXPECT_EQ(run.source, source->Buffer() + 36);
    EXPECT_EQ(run.destination, destination->Buffer() + 36);
    EXPECT_EQ(run.byteCount, 4u);
    EXPECT_EQ(run.PixelCount(), 1u);
    EXPECT_FALSE(run.IsInPlace());
    EXPECT_TRUE(ColorFilterRenderer::ThreadRun(*source, *source, 0, 1).IsInPlace());

    auto tiny = enginetest::MakeNoiseImage(1, 1);
    // One pixel split over four workers leaves worker 2 an empty run.
    EXPECT_TRUE(ColorFilterRenderer::ThreadRun(*tiny, *tiny, 2, 4).IsEmpty());
}

TEST_F(ColorFilterFrame, ChannelSelectionChoosesTheBytesThatGoThroughTheTable)
{
    // Large enough to span several copy blocks of the alpha-only path.
    auto source = enginetest::MakeNoiseImage(4099, 3);
    const Bytes original = enginetest::Pixels(*source);
    struct Case { int channels; bool colour; bool alpha; };
    // Values 3 to 5 select alpha, colour, or both; 6 and 0 select nothing.
    const Case cases[] = {{3, false, true}, {4, true, false}, {5, true, true}, {6, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        for (bool inPlace : {false, true}) {
            auto input = enginetest::MakeImage(4099, 3, original);
            auto output = inPlace ? input : enginetest::MakeFilledImage(4099, 3, {1, 2, 3, 4});
            const Bytes before = enginetest::Pixels(*output);
            const auto run = ColorFilterRenderer::ThreadRun(*input, *output, 0, 1);
            ColorFilterRenderer::ApplyChannelTable(run, g_table, static_cast<KvChannelsToProcess>(c.channels));
            const Bytes after = enginetest::Pixels(*output);
            for (std::size_t i = 0; i < after.size(); ++i) {
                const bool isAlpha = i % 4 == 3;
                const bool selected = isAlpha ? c.alpha : c.colour;
                const bool written = c.colour || c.alpha;
                // When nothing is selected the output keeps its earlier bytes; otherwise
                // unselected channels are copied from the source unchanged.
                const unsigned char expected = !written ? before[i] : selected ? g_table[original[i]] : original[i];
                if (after[i] != expected) {
                    ADD_FAILURE() << "byte " << i << (inPlace ? " in place" : "");
                    // Stops at the first wrong byte so a large image reports one failure, not
                    // millions.
                    break;
                }
            }
        }
    }
}

TEST(ColorFilterFrameValues, ClampToByteTruncatesAndLimits)
{
    // Values are truncated toward zero and limited to 0..255; NaN gives 0.
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(-0.5), 0);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(-300.0), 0);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(127.99), 127);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(255.5), 255);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(1e300), 255);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(-1), 0);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(256), 255);
    EXPECT_EQ(ColorFilterRenderer::ClampToByte(200), 200);
}

TEST(ColorFilterFrameDeathTest, StrictShapeStopsOnOtherOrdersAndDepthsQuietShapeOnlyOnDepths)
{
    KvImage8 bgra(1, 1, KvChannelOrderBGRA, true), argb(1, 1, KvChannelOrderARGB, true);
    enginetest::DeepImageStandIn deep(1, 1);
    // The quiet check rejects only the deep image; the strict one also stops on the ARGB order,
    // ending the process with "Not implemented".
    EXPECT_TRUE(ColorFilterRenderer::IsQuietSourceUsable(bgra));
    EXPECT_TRUE(ColorFilterRenderer::IsQuietSourceUsable(argb));
    EXPECT_FALSE(ColorFilterRenderer::IsQuietSourceUsable(deep));
    ColorFilterRenderer::RequireStrictSource(bgra);
    EXPECT_DEATH(ColorFilterRenderer::RequireStrictSource(argb), "Not implemented");
    EXPECT_DEATH(ColorFilterRenderer::RequireStrictSource(deep), "Not implemented");
}
