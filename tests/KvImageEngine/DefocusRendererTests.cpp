/*
 * Tests the defocus step that a processor queues with SetDefocus. It checks the bloom range,
 * compares the output with a blurred copy whose colour bytes are stretched, and confirms that a
 * separate source is left untouched. It also checks that worker counts and failed blur memory are
 * handled. Expected images come from lenstest::BlurredCopy over the whole image, so these tests
 * check the stretch and the queueing rather than the blur itself.
 */
#include "KvImageEngine/LensTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Effects/DefocusRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeNoiseImage;
using enginetest::RunOptions;
using enginetest::RunProcessor;

std::function<int(KvImageProcessor&)> Queue(unsigned int radius, double bloom, double renderScale)
{
    // The parameters are captured by value, so each engine built by the run helpers queues the
    // same defocus.
    return [=](KvImageProcessor& processor) { return processor.SetDefocus(radius, bloom, renderScale); };
}

TEST(DefocusRenderer, RefusesBloomOutOfRange)
{
    auto image = MakeNoiseImage(2, 2);
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    // Bloom is accepted from 0 to 0.8 inclusive. A refused call returns KvOutOfRange and queues
    // nothing, as the count of 0 shows.
    EXPECT_EQ(processor.SetDefocus(3, 0.81, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.SetDefocus(3, -0.01, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.RenderQueueCount(), 0);
    EXPECT_EQ(processor.SetDefocus(3, 0.8, 1.0), 0);
}

// The blurred image with its colour bytes stretched by 1 / (1 - bloom); alpha is the blurred alpha.
TEST(DefocusRenderer, BloomingBlurOfTheWholeImage)
{
    auto image = MakeNoiseImage(13, 11, 16);
    struct Case
    {
        unsigned int radius;
        double bloom;
        double renderScale;
        KvDownsampleFactor factor;
    };
    // The cases cover no bloom, half bloom, the top of the range with a quarter preview scale, and
    // radius 0 with a half downsample.
    const Case cases[] = {{3, 0.0, 1.0, KvDownsampleNone},
                          {3, 0.5, 1.0, KvDownsampleNone},
                          {12, 0.8, 0.25, KvDownsampleQuarter},
                          {0, 0.3, 1.0, KvDownsampleHalf}};
    for (const Case& c : cases) {
        const Bytes blurred = lenstest::BlurredCopy(*image, c.radius, lenstest::WholeImage(*image, c.factor),
                                                    c.renderScale, c.factor);
        Bytes expected = blurred;
        // With bloom 0.5 each colour byte is roughly doubled and truncated, so any blurred byte of
        // 128 or more lands on the 255 cap. Index i % 4 == 3 is alpha, which keeps its blurred
        // value.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (i % 4 != 3)
                expected[i] = static_cast<unsigned char>(
                    std::min(255.0, std::trunc(((blurred[i] / 255.0) / (1.0 - c.bloom)) * 255.0)));
        RunOptions options;
        options.factor = c.factor;
        const auto run = RunProcessor(*image, Queue(c.radius, c.bloom, c.renderScale), options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.pixels, expected) << "bloom " << c.bloom;
        // A bloom of 0 divides by 1, so the stretch must leave the blur exactly as it was.
        if (c.bloom == 0.0) {
            EXPECT_EQ(run.pixels, blurred) << "bloom 0 is the blur itself";
        }
    }
}

// As the first of two steps the input is the engine's source, which is only read.
TEST(DefocusRenderer, LeavesTheSourceAlone)
{
    auto source = MakeNoiseImage(9, 7, 17);
    const Bytes before = enginetest::Pixels(*source);
    auto destination = MakeNoiseImage(9, 7, 18);
    KvImageProcessor processor(source.get(), destination.get(), enginetest::Tables(), KvDownsampleNone);
    ASSERT_EQ(processor.SetDefocus(3, 0.4, 1.0), 0);
    // The opacity step is queued second so that defocus, as the first step, reads the source. The
    // bytes in before are compared after Render to show that nothing wrote to the source.
    ASSERT_EQ(processor.SetOpacity(1.0), 0);
    EXPECT_EQ(processor.Render(), 0);
    EXPECT_EQ(enginetest::Pixels(*source), before);
}

TEST(DefocusRenderer, OneOrEightWorkers)
{
    lenstest::ExpectSameWithOneAndEightWorkers(*MakeNoiseImage(37, 29, 34), Queue(3, 0.4, 1.0));
}

TEST(DefocusRenderer, FailedBlurFailsTheStep)
{
    lenstest::ExpectCleanFailureWithoutBlurMemory(Queue(3, 0.5, 1.0));
}

} // namespace
