/*
 * Tests the matte view step. It turns each pixel into an opaque grey whose level is the source
 * alpha, in BGRA and ARGB order, both copied and in place. Every case runs through
 * enginetest::RunProcessor with kMatteView as the only queued step. Expected bytes are built from
 * the source alpha byte, at offset 3 for BGRA and offset 0 for ARGB. Two passes give white, and a
 * source of another depth leaves the destination as it was.
 */
#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Filters/MatteViewRenderer.h"

#include <gtest/gtest.h>

using namespace kvn::image;
using enginetest::Bytes;

namespace {
// Queue builder shared by the tests, so that the processor holds exactly one matte view step.
const auto kMatteView = [](KvImageProcessor& p) { return p.SetMatteView(); };
}

TEST(MatteViewRenderer, AlphaBecomesAnOpaqueGreyInEitherChannelOrder)
{
    struct Case { const char* name; KvPixelChannelOrder order; Bytes pixels; Bytes expected; };
    // Worked example: BGRA pixel (10, 20, 30, 128) has alpha 128, so its colour bytes become 128
    // and its alpha 255. Alpha 0 gives opaque black and alpha 255 gives white.
    const Case cases[] = {
        {"blue green red alpha", KvChannelOrderBGRA, {10, 20, 30, 128, 1, 2, 3, 0, 9, 9, 9, 255},
         {128, 128, 128, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"alpha red green blue", KvChannelOrderARGB, {0, 40, 50, 60, 77, 1, 2, 3, 255, 0, 0, 0},
         {255, 0, 0, 0, 255, 77, 77, 77, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = enginetest::MakeImage(3, 1, c.pixels, c.order);
        EXPECT_EQ(enginetest::RunProcessor(*image, kMatteView).pixels, c.expected);
        // The in-place run must give the same bytes as the copying run.
        EXPECT_EQ(enginetest::RunProcessor(*image, kMatteView, {.inPlace = true}).pixels, c.expected);
    }
}

TEST(MatteViewRenderer, InPlaceOnOddSizesMatchesACopy)
{
    for (KvPixelChannelOrder order : {KvChannelOrderBGRA, KvChannelOrderARGB}) {
        auto image = enginetest::MakeNoiseImage(37, 11, 5, order);
        const auto copy = enginetest::RunProcessor(*image, kMatteView);
        const auto inPlace = enginetest::RunProcessor(*image, kMatteView, {.inPlace = true});
        EXPECT_EQ(copy.status, kvn::KvSuccess);
        EXPECT_TRUE(copy.pixels == inPlace.pixels);
        // Offset of alpha inside each four-byte pixel. The expected pixel repeats that byte in
        // every colour slot and puts 255 in the alpha slot.
        const int alpha = order == KvChannelOrderARGB ? 0 : 3;
        for (std::size_t i = 0; i < copy.pixels.size(); i += 4) {
            const unsigned char a = image->Buffer()[i + alpha];
            Bytes expected(4, a);
            expected[alpha] = 255;
            if (!std::equal(expected.begin(), expected.end(), copy.pixels.begin() + i)) {
                ADD_FAILURE() << "pixel " << i / 4;
                // Stops at the first wrong pixel so that one fault gives one failure line.
                break;
            }
        }
    }
}

TEST(MatteViewRenderer, TwiceGivesOpaqueWhite)
{
    auto image = enginetest::MakeNoiseImage(5, 3);
    const auto result = enginetest::RunProcessor(*image, [](KvImageProcessor& p) {
        // The first pass makes every alpha 255, so the second turns every channel into 255.
        return p.SetMatteView() | p.SetMatteView();
    });
    EXPECT_EQ(result.pixels, Bytes(5 * 3 * 4, 255));
}

TEST(MatteViewRenderer, LeavesTheDestinationAloneForOtherDepths)
{
    enginetest::DeepImageStandIn deep(2, 2);
    auto destination = enginetest::MakeFilledImage(2, 2, {1, 2, 3, 4});
    MatteViewRenderer renderer;
    EXPECT_EQ(renderer.Type(), 0);
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    // The pixel still holds the fill value, so Render wrote nothing for the non-8-bit source.
    EXPECT_EQ(enginetest::Pixel(*destination, 3), (Bytes{1, 2, 3, 4}));
}
