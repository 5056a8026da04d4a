#pragma once

// Helpers of the lens effect tests: the blurred copy an effect should mix with, made the way the
// effects are specified to make it (a processor running one bounded stack blur into a zero-filled
// image), and a run in which that nested blur cannot get its memory.

#include "KvImageEngine/EngineTestSupport.h"

#include "KvMaths/KvRect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace lenstest {

using enginetest::Bytes;
using kvn::image::KvImage8;

// The bounded stack blur of source (both directions, colour selection 4) inside bounds, zeros
// elsewhere, with the radius and bounds scaled by factor.
inline Bytes BlurredCopy(const KvImage8& source, unsigned int radius, const kvn::maths::KvRect& bounds,
                         double renderScale, kvn::image::KvDownsampleFactor factor)
{
    enginetest::RunOptions options;
    options.factor = factor;
    return enginetest::RunEngine<kvn::image::KvImageProcessor>(
               source, 1,
               [&](kvn::image::KvImageProcessor& processor) {
                   return processor.SetBoundedStackBlur(radius, true, true, kvn::image::KvChannelsColour, bounds,
                                                        renderScale);
               },
               options)
        .pixels;
}

// The whole image as the effects that blur everything pass it: corner (0, 0), the image's width
// and height, times the reciprocal of the preview scale.
inline kvn::maths::KvRect WholeImage(const KvImage8& image, kvn::image::KvDownsampleFactor factor)
{
    kvn::maths::KvRect whole(kvn::maths::KvPoint2(0, 0), int(image.Width()), int(image.Height()));
    whole.Scale(1.0 / kvn::image::DownsampleValue(factor));
    return whole;
}

// The same bytes and status with one worker and with eight (odd image sizes make uneven shares).
inline void ExpectSameWithOneAndEightWorkers(const KvImage8& source,
                                             const std::function<int(kvn::image::KvImageProcessor&)>& queue,
                                             const enginetest::RunOptions& options = {})
{
    const auto one = enginetest::RunEngine<kvn::image::KvImageProcessor>(source, 1, queue, options);
    const auto eight = enginetest::RunEngine<kvn::image::KvImageProcessor>(source, 8, queue, options);
    EXPECT_EQ(one.status, eight.status);
    EXPECT_TRUE(one.pixels == eight.pixels) << "pixels differ between one worker and eight";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

// The body of the child process below: renders queue on a 2048 x 2048 image once the address
// space leaves room for the effect's own copy but not for the nested blur's working memory, and
// exits 0 when the step failed with a status and left the destination exactly as it was.
[[noreturn]] inline void RenderWithoutBlurMemory(const std::function<int(kvn::image::KvImageProcessor&)>& queue)
{
    enginetest::ScopedWorkerCount oneWorker(1);
    auto& tables = enginetest::Tables();
    auto source = enginetest::MakeNoiseImage(2048, 2048, 11);
    auto destination = enginetest::MakeFilledImage(2048, 2048, {1, 2, 3, 4});
    kvn::image::KvImageProcessor processor(source.get(), destination.get(), tables, kvn::image::KvDownsampleNone);
    if (queue(processor) != 0)
        std::_Exit(3);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0)
        std::_Exit(4);
    // The copy (16 MB) fits; the blur's 16 MB of intermediate rows does not.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (20u << 20);
    const rlimit cap{limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0)
        std::_Exit(5);
    const int status = processor.Render();
    if (status == 0)
        std::_Exit(6);
    for (std::size_t i = 0; i < destination->BufferSize(); i += 4)
        if (destination->Buffer()[i] != 1 || destination->Buffer()[i + 3] != 4)
            std::_Exit(7);
    std::_Exit(0);
}

// A nested blur that cannot get its memory fails the step cleanly (run in a child process).
inline void ExpectCleanFailureWithoutBlurMemory(const std::function<int(kvn::image::KvImageProcessor&)>& queue)
{
    if (!kCanLimitAddressSpace)
        GTEST_SKIP() << "the address sanitizer needs the address space the limit would take away";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RenderWithoutBlurMemory(queue), ::testing::ExitedWithCode(0), "");
}

} // namespace lenstest
