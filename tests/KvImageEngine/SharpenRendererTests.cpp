/*
 * Checks the sharpen step that a KvImageProcessor queues through SetSharpen. Settings out of range
 * are refused without queuing anything. A run must match an unsharp mask worked out here from the
 * source and a blurred copy made by lenstest::BlurredCopy. Settings travel as a Sharpen value,
 * Queue turns them into the callback that RunProcessor hands to the processor, and Expected
 * rebuilds the bytes the run should give. Further tests cover sharpness and threshold at their
 * limits, in-place runs, one worker against eight, and a blur that cannot get its memory.
 */
#include "KvImageEngine/LensTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Effects/SharpenRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeNoiseImage;
using enginetest::RunOptions;
using enginetest::RunProcessor;

// These settings go unchanged to SetSharpen; tests that set nothing get these defaults.
struct Sharpen
{
    unsigned int radius = 2;
    double sharpness = 0.6;
    double threshold = 0.3;
    double renderScale = 1.0;
};

// The lambda holds its own copy of the settings, so it stays valid after the caller's Sharpen is
// gone. It returns the status from SetSharpen.
std::function<int(KvImageProcessor&)> Queue(const Sharpen& s)
{
    return [s](KvImageProcessor& processor) {
        return processor.SetSharpen(s.radius, s.sharpness, s.threshold, s.renderScale);
    };
}

// Each colour byte moved away from the blurred one unless they differ by less than half the
// threshold; alpha from the source.
Bytes Expected(const Bytes& source, const Bytes& blurred, const Sharpen& s)
{
    // The threshold as a byte value, truncated: 0.3 * 255 = 76.5 gives 76.
    const int t = static_cast<int>(s.threshold * 255.0);
    Bytes out(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Index 3 of each 4-byte pixel is alpha, so it is copied rather than sharpened.
        if (i % 4 == 3) {
            out[i] = source[i];
            continue;
        }
        const int a = source[i], b = blurred[i];
        // Worked case with t = 76 and sharpness 0.6. Source 100 and blurred 70 give 2 * 30 = 60 <
        // 76, so the byte stays 100. Blurred 60 gives 80 >= 76, so diff is 40 and the result is
        // 100 + 24 = 124.
        const int diff = 2 * std::abs(a - b) < t ? 0 : a - b;
        // trunc rounds toward zero, and the next line clamps to 0..255. Source 10 and blurred 50
        // give -40 * 0.6 + 10 = -14, which is stored as 0.
        const double value = std::trunc(diff * s.sharpness + a);
        out[i] = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return out;
}

TEST(SharpenRenderer, RefusesValuesOutOfRange)
{
    auto image = MakeNoiseImage(2, 2);
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    // Sharpness above 1, threshold below 0 and a NaN sharpness are each refused, and none of them
    // adds to the queue.
    EXPECT_EQ(processor.SetSharpen(3, 1.01, 0.5, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.SetSharpen(3, 0.5, -0.01, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.SetSharpen(3, std::nan(""), 0.5, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.RenderQueueCount(), 0);
    // Sharpness 0 and threshold 1 are accepted as the edges of the range.
    EXPECT_EQ(processor.SetSharpen(3, 0.0, 1.0, 1.0), 0);
    EXPECT_EQ(processor.RenderQueueCount(), 1);
}

// The whole image is blurred at every preview scale, and each byte follows the table.
TEST(SharpenRenderer, UnsharpMaskOfTheWholeImage)
{
    auto image = MakeNoiseImage(13, 11, 5);
    const Bytes source = enginetest::Pixels(*image);
    struct Case
    {
        Sharpen sharpen;
        KvDownsampleFactor factor;
    };
    // The cases include radius 0 with render scale 0, next to each preview factor.
    const Case cases[] = {
        {{2, 0.6, 0.3, 1.0}, KvDownsampleNone},   {{2, 1.0, 0.0, 0.25}, KvDownsampleQuarter},
        {{9, 0.4, 0.1, 0.5}, KvDownsampleThird},  {{4, 0.8, 0.5, 1.0}, KvDownsampleHalf},
        {{0, 1.0, 0.0, 0.0}, KvDownsampleNone},
    };
    for (const Case& c : cases) {
        const Bytes blurred = lenstest::BlurredCopy(*image, c.sharpen.radius, lenstest::WholeImage(*image, c.factor),
                                                    c.sharpen.renderScale, c.factor);
        RunOptions options;
        options.factor = c.factor;
        const auto run = RunProcessor(*image, Queue(c.sharpen), options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.pixels, Expected(source, blurred, c.sharpen)) << "radius " << c.sharpen.radius;
    }
}

TEST(SharpenRenderer, SharpnessAndThresholdLimits)
{
    auto image = MakeNoiseImage(9, 7, 6);
    const Bytes source = enginetest::Pixels(*image);
    Sharpen s;
    s.sharpness = 0.0;
    // With sharpness 0 the formula gives diff * 0 + a = a for every byte.
    EXPECT_EQ(RunProcessor(*image, Queue(s)).pixels, source) << "sharpness 0 changes nothing";

    // Threshold 1 (255) keeps every byte within 127 of its blurred value.
    s.sharpness = 1.0;
    s.threshold = 1.0;
    s.radius = 1;
    const Bytes blurred = lenstest::BlurredCopy(*image, 1, lenstest::WholeImage(*image, KvDownsampleNone), 1.0,
                                                KvDownsampleNone);
    const Bytes out = RunProcessor(*image, Queue(s)).pixels;
    int sharpened = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A gap of 128 doubles to 256, which is not below the threshold of 255, so these bytes may
        // change. Alpha is copied from the source and never counts as sharpened.
        if (i % 4 == 3 || std::abs(source[i] - blurred[i]) >= 128) {
            sharpened += out[i] != source[i];
            continue;
        }
        EXPECT_EQ(out[i], source[i]) << "byte " << i;
    }
    // Makes sure at least one byte actually reached the sharpening branch.
    EXPECT_GT(sharpened, 0) << "the noise has differences of 128 and more";
}

TEST(SharpenRenderer, InPlaceAsTheFilterRunsIt)
{
    auto image = MakeNoiseImage(15, 9, 7);
    Sharpen s;
    RunOptions inPlace;
    inPlace.inPlace = true;
    // The same settings, run in place and into a separate destination, must give the same bytes.
    EXPECT_EQ(RunProcessor(*image, Queue(s), inPlace).pixels, RunProcessor(*image, Queue(s)).pixels);
}

TEST(SharpenRenderer, OneOrEightWorkers)
{
    RunOptions inPlace;
    inPlace.inPlace = true;
    // The odd 37 by 29 size gives the workers unequal shares.
    lenstest::ExpectSameWithOneAndEightWorkers(*MakeNoiseImage(37, 29, 31), Queue(Sharpen{}), inPlace);
}

TEST(SharpenRenderer, FailedBlurFailsTheStep)
{
    lenstest::ExpectCleanFailureWithoutBlurMemory(Queue(Sharpen{}));
}

} // namespace
