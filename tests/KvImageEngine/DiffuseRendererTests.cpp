/*
 * Tests the diffuse step that a processor queues with SetDiffuse. It checks the opacity range and
 * compares the output with a reference in which each colour byte moves toward a blurred copy of
 * the whole image. Each case runs both into a fresh destination and in place. Worker-count and
 * failed-blur checks go through the lenstest helpers.
 */
#include "KvImageEngine/LensTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Effects/DiffuseRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeNoiseImage;
using enginetest::RunOptions;
using enginetest::RunProcessor;

std::function<int(KvImageProcessor&)> Queue(unsigned int radius, double opacity, double renderScale)
{
    return [=](KvImageProcessor& processor) { return processor.SetDiffuse(radius, opacity, renderScale); };
}

TEST(DiffuseRenderer, RefusesOpacityOutOfRange)
{
    auto image = MakeNoiseImage(2, 2);
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    // Opacity 1.01 and NaN are refused with KvOutOfRange and queue nothing, while 0 is accepted.
    EXPECT_EQ(processor.SetDiffuse(3, 1.01, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.SetDiffuse(3, std::nan(""), 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.RenderQueueCount(), 0);
    EXPECT_EQ(processor.SetDiffuse(3, 0.0, 1.0), 0);
}

// Each colour byte moves toward the blurred one by the copy's alpha times the opacity (the Normal
// blend, flooring); alpha stays the source's. The whole image is blurred at every scale.
TEST(DiffuseRenderer, GlowOfTheWholeImage)
{
    auto image = MakeNoiseImage(13, 11, 15);
    const Bytes source = enginetest::Pixels(*image);
    struct Case
    {
        unsigned int radius;
        double opacity;
        double renderScale;
        KvDownsampleFactor factor;
    };
    const Case cases[] = {{3, 0.8, 1.0, KvDownsampleNone}, {8, 1.0, 0.25, KvDownsampleQuarter},
                          {5, 0.35, 0.5, KvDownsampleThird}};
    for (const Case& c : cases) {
        const Bytes blurred = lenstest::BlurredCopy(*image, c.radius, lenstest::WholeImage(*image, c.factor),
                                                    c.renderScale, c.factor);
        Bytes expected = source;
        for (std::size_t p = 0; p < source.size(); p += 4) {
            // The strength is truncated: a blurred alpha of 200 at opacity 0.8 gives 160, and a
            // source byte of 50 blurring to 150 becomes 50 + floor(100 × 160 / 256) = 112. Only
            // bytes 0 to 2 change, so alpha keeps the source's value.
            const int strength = static_cast<int>(blurred[p + 3] * c.opacity);
            for (int k = 0; k < 3; ++k)
                expected[p + k] = static_cast<unsigned char>(
                    source[p + k] + static_cast<int>(std::floor((blurred[p + k] - source[p + k]) * strength / 256.0)));
        }
        RunOptions options;
        options.factor = c.factor;
        const auto run = RunProcessor(*image, Queue(c.radius, c.opacity, c.renderScale), options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.pixels, expected) << "radius " << c.radius;
        // The same expected bytes must hold when the source is rendered into itself.
        options.inPlace = true;
        EXPECT_EQ(RunProcessor(*image, Queue(c.radius, c.opacity, c.renderScale), options).pixels, expected);
    }
    // Opacity 0 makes every strength 0, so every floored step is 0.
    EXPECT_EQ(RunProcessor(*image, Queue(4, 0.0, 1.0)).pixels, source) << "opacity 0";
}

TEST(DiffuseRenderer, OneOrEightWorkers)
{
    lenstest::ExpectSameWithOneAndEightWorkers(*MakeNoiseImage(37, 29, 33), Queue(3, 0.7, 1.0));
}

TEST(DiffuseRenderer, FailedBlurFailsTheStep)
{
    lenstest::ExpectCleanFailureWithoutBlurMemory(Queue(3, 0.5, 1.0));
}

} // namespace
