/*
 * Checks the stack blur against blurtest::ReferenceStackBlur in two forms: the processor's
 * all-channel step from SetStackBlur and the keyer's alpha-only step from SetAlphaStackBlur.
 * BlurAllBytes and BlurAlpha queue and run each form. Reference clamps the radius with
 * KvStackBlur::ClampRadius before computing the expected bytes, so both sides use the same radius.
 * Cases cover odd and one-pixel-thin sizes, radius 0, a single bright pixel, constant images under
 * huge radii, in-place runs, argument checks, preview scaling of the radius, a deep source, and
 * KvStackBlur::Blur called directly on a one-byte plane.
 */
#include "BlurReference.h"
#include "EngineTestSupport.h"

#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Blurs/StackBlurRenderer.h"
#include "KvImageEngine/Core/KvEngineStatus.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enginetest;
using namespace kvn::image;

namespace {

RenderResult BlurAllBytes(const KvImage8& source, unsigned int radius, const RunOptions& options = {})
{
    // Both directions and all channels, so the result compares with the all-channel reference.
    return RunProcessor(source, [&](KvImageProcessor& engine) {
        return engine.SetStackBlur(radius, true, true, KvChannelsAll);
    }, options);
}

RenderResult BlurAlpha(const KvImage8& source, unsigned int radius, const RunOptions& options = {})
{
    return RunKeyer(source, [&](KvImageKeyer& engine) { return engine.SetAlphaStackBlur(radius, true, true); },
                    options);
}

Bytes Reference(const KvImage8& source, unsigned int radius, bool alphaOnly)
{
    const Bytes bytes = Pixels(source);
    const int w = int(source.Width()), h = int(source.Height());
    // The reference uses the clamped radius, so oversized requests are compared against the radius
    // the image actually allows.
    const int r = int(KvStackBlur::ClampRadius(radius, source.Width(), source.Height()));
    return blurtest::ReferenceStackBlur(bytes, w, h, r, alphaOnly ? 3 : 0, alphaOnly ? 1 : 4,
                                        blurtest::WholeArea(w, h), bytes);
}

struct SizeCase
{
    unsigned int width;
    unsigned int height;
    unsigned int radius;
};

} // namespace

// Odd sizes, one-pixel lines and radii beyond the image, against the direct weighted mean; each
// run also compares 1, 2, 3 and 7 workers.
TEST(StackBlurRendererTest, MatchesDirectWeightedMeanInBothModes)
{
    // The cases include radius 0, radius 20 on a 9 by 7 image, 1-wide and 1-high images, and a 150
    // by 4 strip.
    const SizeCase cases[] = {{7, 5, 0}, {7, 5, 1}, {13, 11, 2}, {13, 11, 5}, {9, 7, 20}, {1, 9, 3},
                              {9, 1, 3}, {1, 1, 4}, {31, 3, 7}, {3, 29, 6}, {150, 4, 2}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius);
        const auto source = MakeNoiseImage(c.width, c.height, c.width * 31 + c.height);
        EXPECT_EQ(BlurAllBytes(*source, c.radius).pixels, Reference(*source, c.radius, false));
        const RenderResult alpha = BlurAlpha(*source, c.radius);
        // Only the alpha run's status is checked; the all-channel run is compared by pixels alone.
        EXPECT_EQ(alpha.status, 0);
        EXPECT_EQ(alpha.pixels, Reference(*source, c.radius, true));
    }
}

TEST(StackBlurRendererTest, RadiusZeroIsTheIdentityAndAlphaModeKeepsColour)
{
    const auto source = MakeNoiseImage(11, 7);
    // Radius 0 must return the source bytes in both modes.
    EXPECT_EQ(BlurAllBytes(*source, 0).pixels, Pixels(*source));
    EXPECT_EQ(BlurAlpha(*source, 0).pixels, Pixels(*source));

    const Bytes blurred = BlurAlpha(*source, 3).pixels;
    const Bytes original = Pixels(*source);
    // Alpha mode must leave bytes 0 to 2 of every pixel exactly as they were.
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (i % 4 != 3) {
            ASSERT_EQ(blurred[i], original[i]) << "colour byte " << i;
        }
    }
}

TEST(StackBlurRendererTest, SingleOpaquePixelSpreadsByTriangleWeights)
{
    Bytes bytes(5 * 5 * 4, 0);
    // Only the alpha of the centre pixel (2,2) is 255; every other byte is 0.
    bytes[(2 * 5 + 2) * 4 + 3] = 255;
    const auto source = MakeImage(5, 5, bytes);
    const Bytes result = BlurAlpha(*source, 1).pixels;
    // Rows give 63 127 63; columns spread that again by 1, 2, 1 over 4.
    const int expected[5][5] = {{0, 0, 0, 0, 0},
                                {0, 15, 31, 15, 0},
                                {0, 31, 63, 31, 0},
                                {0, 15, 31, 15, 0},
                                {0, 0, 0, 0, 0}};
    // The values are truncated. Across the row, 255 * 2 / 4 = 127 and 255 / 4 = 63. Down the
    // columns, 127 gives 63 and 31, and 63 gives 31 and 15, which is where the corners' 15 comes
    // from.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(int(result[(y * 5 + x) * 4 + 3]), expected[y][x]) << x << "," << y;
}

TEST(StackBlurRendererTest, ConstantImageStaysConstantForAnyRadius)
{
    const auto source = MakeFilledImage(9, 6, {10, 200, 77, 255});
    // Radii from 1 up to 4000000000 must all keep a constant image constant.
    for (unsigned int radius : {1u, 4u, 50u, 4000000000u})
        EXPECT_EQ(BlurAllBytes(*source, radius).pixels, Pixels(*source)) << radius;
}

// Radii are limited to the larger image side; beyond 2800 the sums no longer fit 32 bits.
TEST(StackBlurRendererTest, HugeRadiusIsClampedToTheImageAndStaysExact)
{
    // The image is 2802 wide and 1 high. Radius 2801 is above 2800 and must still match the
    // reference exactly. 4000000000 must give the same result as 2802, the larger side.
    const auto source = MakeNoiseImage(2802, 1, 5);
    EXPECT_EQ(BlurAllBytes(*source, 2801).pixels, Reference(*source, 2801, false));
    EXPECT_EQ(BlurAllBytes(*source, 4000000000u).pixels, BlurAllBytes(*source, 2802).pixels);
    const auto small = MakeNoiseImage(3, 2, 9);
    // On a 3 by 2 image the largest unsigned radius compares with radius 3, the larger side.
    EXPECT_EQ(BlurAlpha(*small, 0xFFFFFFFFu).pixels, Reference(*small, 3, true));
}

TEST(StackBlurRendererTest, InPlaceGivesTheSameResult)
{
    const auto source = MakeNoiseImage(17, 9, 3);
    RunOptions inPlace;
    inPlace.inPlace = true;
    // In-place runs of both forms must match the same references as separate-destination runs.
    EXPECT_EQ(BlurAllBytes(*source, 4, inPlace).pixels, Reference(*source, 4, false));
    EXPECT_EQ(BlurAlpha(*source, 4, inPlace).pixels, Reference(*source, 4, true));
}

TEST(StackBlurRendererTest, SetCallsRefuseNoDirectionAndScaleTheRadius)
{
    auto source = MakeNoiseImage(4, 4);
    auto destination = MakeNoiseImage(4, 4);
    KvImageProcessor processor(source.get(), destination.get(), Tables(), KvDownsampleNone);
    // Asking for neither direction is refused with KvInvalidArgument by both calls, and neither
    // call queues anything.
    EXPECT_EQ(processor.SetStackBlur(5, false, false, KvChannelsAll), kvn::KvInvalidArgument);
    KvImageKeyer keyer(source.get(), destination.get(), Tables(), KvDownsampleNone);
    EXPECT_EQ(keyer.SetAlphaStackBlur(0, false, false), kvn::KvInvalidArgument);
    EXPECT_EQ(processor.RenderQueueCount(), 0);
    EXPECT_EQ(keyer.RenderQueueCount(), 0);
    // One direction is enough for the call to be accepted.
    EXPECT_EQ(processor.SetStackBlur(5, true, false, KvChannelsColour), 0);
    EXPECT_EQ(keyer.SetAlphaStackBlur(5, false, true), 0);
    EXPECT_EQ(processor.RenderQueueCount(), 1);
    EXPECT_EQ(keyer.RenderQueueCount(), 1);

    // Radius 10 becomes 2 at a quarter, 3 at a third; one direction blurs both ways all the same.
    const auto image = MakeNoiseImage(23, 19, 11);
    struct ScaleCase
    {
        KvDownsampleFactor factor;
        unsigned int expectedRadius;
    };
    // Radius 10 at a quarter is 2.5 and at a third is 3.33; both are cut down, to 2 and 3.
    for (const ScaleCase& c : {ScaleCase{KvDownsampleQuarter, 2}, ScaleCase{KvDownsampleThird, 3},
                               ScaleCase{KvDownsampleNone, 10}}) {
        RunOptions options;
        options.factor = c.factor;
        const RenderResult colour = RunProcessor(*image, [](KvImageProcessor& engine) {
            return engine.SetStackBlur(10, false, true, KvChannelsColour);
        }, options);
        EXPECT_EQ(colour.pixels, Reference(*image, c.expectedRadius, false)) << c.factor;
        const RenderResult alpha = RunKeyer(*image, [](KvImageKeyer& engine) {
            return engine.SetAlphaStackBlur(10, true, false);
        }, options);
        EXPECT_EQ(alpha.pixels, Reference(*image, c.expectedRadius, true)) << c.factor;
    }
}

TEST(StackBlurRendererTest, RefusesImagesThatAreNotEightBit)
{
    DeepImageStandIn deep(4, 4);
    auto destination = MakeFilledImage(4, 4, {1, 2, 3, 4});
    // The renderer is built directly, without a processor, so Setup and Render are called by hand.
    StackBlurRenderer renderer(2, true, true, KvChannelsAll);
    EXPECT_EQ(renderer.Type(), 1);
    renderer.Setup(&deep);
    renderer.Render(&deep, destination.get(), 0, 1);
    // After Render on the deep source, the destination must still hold its original fill.
    EXPECT_EQ(Pixels(*destination), Pixels(*MakeFilledImage(4, 4, {1, 2, 3, 4})));
}

// The shared core as other operations call it: a one-byte plane blurred in place.
TEST(KvStackBlurTest, BlursOneBytePlanesInPlace)
{
    const int w = 13, h = 8;
    const auto noise = MakeNoiseImage(w, h, 21);
    Bytes plane(std::size_t(w) * h);
    // Byte 0 of each noise pixel forms the one-byte plane.
    for (std::size_t i = 0; i < plane.size(); ++i)
        plane[i] = noise->Buffer()[4 * i];
    // Every worker count from WorkerCounts must match the same reference.
    for (int workers : WorkerCounts()) {
        Bytes blurred = plane;
        // Source and destination are the same buffer, so the blur runs in place.
        KvStackBlur::Blur(blurred.data(), blurred.data(), w, h, 3, KvStackBlur::Channels{1, 0, 1},
                          KvStackBlur::Region::WholeImage(w, h), static_cast<unsigned char>(workers));
        // The reference blurs channel 0 of the 4-byte noise pixels, so its byte 4 * i lines up
        // with plane byte i.
        const Bytes expected = blurtest::ReferenceStackBlur(Pixels(*noise), w, h, 3, 0, 1,
                                                            blurtest::WholeArea(w, h), Pixels(*noise));
        for (std::size_t i = 0; i < plane.size(); ++i)
            ASSERT_EQ(blurred[i], expected[4 * i]) << "pixel " << i << " with " << workers << " workers";
    }
}
