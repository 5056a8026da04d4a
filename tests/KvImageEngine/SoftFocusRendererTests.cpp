/*
 * Checks the soft-focus step. SetSoftFocus takes a blend mode, blur radius, opacity, rectangle and
 * render scale, and refuses opacity outside 0..1. A run must equal Expected, which blends each
 * source pixel toward a blurred copy from lenstest::BlurredCopy and then composites the result
 * over the destination. Settings go through a SoftFocus value and Queue into RunProcessor. Runs
 * happen in place and into a zero-filled destination, at full size and at half preview. Further
 * tests check that no strength means no change, that the worker count does not matter, and that a
 * failed blur fails the step.
 */
#include "KvImageEngine/CompositorTestSupport.h"
#include "KvImageEngine/LensTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Effects/SoftFocusRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::MakeFilledImage;
using enginetest::MakeNoiseImage;
using enginetest::RunOptions;
using enginetest::RunProcessor;
using kvn::maths::KvPoint2;
using kvn::maths::KvRect;

// These defaults are shared by the tests; bounds is the rectangle given both to SetSoftFocus and
// to BlurredCopy.
struct SoftFocus
{
    KvBlendMode mode = BlendScreen;
    unsigned int radius = 2;
    double opacity = 0.7;
    KvRect bounds = KvRect(KvPoint2(1, 2), KvPoint2(11, 9));
    double renderScale = 1.0;
};

std::function<int(KvImageProcessor&)> Queue(const SoftFocus& s)
{
    return [s](KvImageProcessor& processor) {
        return processor.SetSoftFocus(s.mode, s.radius, s.opacity, s.bounds, s.renderScale);
    };
}

// The source blended toward the blurred copy by the copy's alpha times the opacity, then composited
// with the source's alpha over the destination pixel.
Bytes Expected(const Bytes& source, const Bytes& blurred, Bytes destination, const SoftFocus& s)
{
    auto& tables = enginetest::Tables();
    for (std::size_t p = 0; p < source.size(); p += 4) {
        const unsigned char* src = &source[p];
        const unsigned char* f = &blurred[p];
        unsigned char* d = &destination[p];
        // Blend strength is the blurred copy's alpha times the opacity, truncated: alpha 200 at
        // opacity 0.7 gives 140.
        const int strength = static_cast<int>(f[3] * s.opacity);
        int mixed[3];
        for (int c = 0; c < 3; ++c)
            mixed[c] = BlendPixel(src[c], f[c], s.mode, strength, tables);
        // The alpha of the result comes from the destination and source alphas through the
        // engine's table. When it is 0 the destination pixel is left as it was.
        const int united = tables.AlphaChannelBlend(d[3], src[3]);
        if (united != 0)
            compositortest::ReferenceOver(d, src[3], united, mixed);
    }
    return destination;
}

TEST(SoftFocusRenderer, RefusesOpacityOutOfRange)
{
    auto image = MakeNoiseImage(2, 2);
    KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(), KvDownsampleNone);
    const KvRect bounds(KvPoint2(0, 0), KvPoint2(1, 1));
    // Values just above 1 and just below 0 are refused and queue nothing; 1 and 0 themselves are
    // accepted.
    EXPECT_EQ(processor.SetSoftFocus(BlendNormal, 3, 1.01, bounds, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.SetSoftFocus(BlendNormal, 3, -0.01, bounds, 1.0), kvn::KvOutOfRange);
    EXPECT_EQ(processor.RenderQueueCount(), 0);
    EXPECT_EQ(processor.SetSoftFocus(BlendNormal, 3, 1.0, bounds, 1.0), 0);
    EXPECT_EQ(processor.SetSoftFocus(BlendNormal, 3, 0.0, bounds, 1.0), 0);
}

// In place, as the effects pass runs it, over every mode kind, at full size and in a preview.
TEST(SoftFocusRenderer, GlowBlendedIntoTheImage)
{
    auto image = MakeNoiseImage(13, 11, 12);
    const Bytes source = enginetest::Pixels(*image);
    // Value 40 is not one of the named modes. Expected calls the same BlendPixel, so the step must
    // treat it exactly as BlendPixel does.
    const KvBlendMode modes[] = {BlendNormal, BlendScreen, BlendMultiply, BlendAdd, BlendReplace, BlendSoftLight,
                                 static_cast<KvBlendMode>(40)};
    for (KvBlendMode mode : modes)
        for (KvDownsampleFactor factor : {KvDownsampleNone, KvDownsampleHalf}) {
            SoftFocus s;
            s.mode = mode;
            // At half preview the rectangle's coordinates are doubled: (1,2)-(11,9) becomes
            // (2,4)-(22,18).
            s.bounds = factor == KvDownsampleNone ? s.bounds : KvRect(KvPoint2(2, 4), KvPoint2(22, 18));
            const Bytes blurred = lenstest::BlurredCopy(*image, s.radius, s.bounds, s.renderScale, factor);
            RunOptions options;
            options.inPlace = true;
            options.factor = factor;
            const auto run = RunProcessor(*image, Queue(s), options);
            EXPECT_EQ(run.status, 0);
            // In place the destination is the source itself, so Expected receives the source
            // twice.
            EXPECT_EQ(run.pixels, Expected(source, blurred, source, s)) << "mode " << mode << " factor " << factor;
        }
}

// As an earlier step the destination is a fresh image of zeros: the glow lands with the source's
// alpha, and transparent source pixels leave it as it was.
TEST(SoftFocusRenderer, IntoAFreshDestination)
{
    auto image = MakeNoiseImage(9, 7, 13);
    // Zeroes the alpha of every third pixel, since 12 bytes are 3 pixels.
    for (std::size_t i = 3; i < image->BufferSize(); i += 12)
        image->Buffer()[i] = 0;
    const Bytes source = enginetest::Pixels(*image);
    SoftFocus s;
    s.mode = BlendOverlay;
    // The rectangle reaches past the image on every side.
    s.bounds = KvRect(KvPoint2(-3, -3), KvPoint2(20, 20));
    const Bytes blurred = lenstest::BlurredCopy(*image, s.radius, s.bounds, s.renderScale, KvDownsampleNone);
    RunOptions options;
    // The destination starts as all zero bytes rather than as a copy of the source.
    options.destinationFill = 0;
    const Bytes out = RunProcessor(*image, Queue(s), options).pixels;
    EXPECT_EQ(out, Expected(source, blurred, Bytes(source.size(), 0), s));
    // The pixels whose alpha was zeroed must come out as four zero bytes.
    for (std::size_t i = 3; i < out.size(); i += 12)
        EXPECT_EQ(Bytes(out.begin() + i - 3, out.begin() + i + 1), (Bytes{0, 0, 0, 0}));
}

// Opacity 0, or a pixel outside the rectangle (where the copy is clear), blends nothing: an opaque
// image stays as it was.
TEST(SoftFocusRenderer, NoStrengthNoChange)
{
    auto image = MakeNoiseImage(11, 9, 14);
    // Every pixel is made opaque, so wherever the blend adds nothing the bytes must match the
    // source exactly.
    for (std::size_t i = 3; i < image->BufferSize(); i += 4)
        image->Buffer()[i] = 255;
    const Bytes source = enginetest::Pixels(*image);
    RunOptions inPlace;
    inPlace.inPlace = true;
    SoftFocus s;
    s.mode = BlendScreen;
    s.opacity = 0.0;
    // Opacity 0 makes every strength 0.
    EXPECT_EQ(RunProcessor(*image, Queue(s), inPlace).pixels, source);

    s.opacity = 1.0;
    s.bounds = KvRect(KvPoint2(2, 2), KvPoint2(6, 6));
    const Bytes out = RunProcessor(*image, Queue(s), inPlace).pixels;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            const std::size_t i = 4 * (std::size_t(y) * 11 + x);
            // Pixels with x or y outside 2..6 lie outside the rectangle, which is taken here as
            // including both corners.
            if (x < 2 || x > 6 || y < 2 || y > 6) {
                EXPECT_EQ(Bytes(out.begin() + i, out.begin() + i + 4), Bytes(source.begin() + i, source.begin() + i + 4))
                    << x << ", " << y;
            }
        }
    // Some pixel inside the rectangle must change, so the check above is not passing merely
    // because nothing happens.
    EXPECT_NE(out, source);
}

TEST(SoftFocusRenderer, OneOrEightWorkers)
{
    RunOptions inPlace;
    inPlace.inPlace = true;
    SoftFocus s;
    // The rectangle lies inside the 37 by 29 image instead of covering all of it.
    s.bounds = KvRect(KvPoint2(3, 2), KvPoint2(33, 25));
    lenstest::ExpectSameWithOneAndEightWorkers(*MakeNoiseImage(37, 29, 32), Queue(s), inPlace);
}

TEST(SoftFocusRenderer, FailedBlurFailsTheStep)
{
    SoftFocus s;
    // This rectangle is far larger than any image used in this file.
    s.bounds = KvRect(KvPoint2(0, 0), KvPoint2(4000, 4000));
    lenstest::ExpectCleanFailureWithoutBlurMemory(Queue(s));
}

} // namespace
