/*
 * Benchmarks the engine's blurs on the shared 6000 x 4000 picture, each at the radii given as
 * arguments. Every case keeps its source and destination as function statics, so the pictures are
 * built once and reused by all iterations. Each iteration builds a fresh processor or keyer, so
 * setup is timed together with the render. DoNotOptimize on the render result and ClobberMemory
 * after it stop the compiler from dropping the work.
 */
#include "BenchImages.h"

#include "KvImageEngine/Blurs/YUVBlurRenderer.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvRect.h"

#include <benchmark/benchmark.h>

// The blurs on the 6000 x 4000 picture, each at a small and a large radius: running sums keep the
// cost per pixel the same whatever the radius.
namespace {

using kvn::image::KvImageKeyer;
using kvn::image::KvImageProcessor;

void BM_StackBlurAllBytes(benchmark::State& state)
{
    // The statics are made on the first run of this function, before the timed loop starts, so
    // building the picture is never timed.
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    for (auto _ : state) {
        KvImageProcessor processor(source, destination, bench::SharedTables(), kvn::image::KvDownsampleNone);
        processor.SetStackBlur(static_cast<unsigned int>(state.range(0)), true, true, kvn::image::KvChannelsAll);
        benchmark::DoNotOptimize(processor.Render());
        benchmark::ClobberMemory();
    }
}
// Arg sets the radius, 5 and then 50; UseRealTime records wall-clock time, which matters when the
// work runs on several threads.
BENCHMARK(BM_StackBlurAllBytes)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlphaStackBlur(benchmark::State& state)
{
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    for (auto _ : state) {
        KvImageKeyer keyer(source, destination, bench::SharedTables(), kvn::image::KvDownsampleNone);
        keyer.SetAlphaStackBlur(static_cast<unsigned int>(state.range(0)), true, true);
        benchmark::DoNotOptimize(keyer.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlphaStackBlur)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// The lens effects' blur: the whole picture as the rectangle, at full render scale.
void BM_BoundedStackBlur(benchmark::State& state)
{
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    // The rectangle runs from the origin to the picture's far corner, so it spans the same area as
    // the unbounded cases.
    const kvn::maths::KvRect bounds(kvn::maths::KvPoint2(0, 0), kvn::maths::KvPoint2(bench::kWidth, bench::kHeight));
    for (auto _ : state) {
        KvImageProcessor processor(source, destination, bench::SharedTables(), kvn::image::KvDownsampleNone);
        processor.SetBoundedStackBlur(static_cast<unsigned int>(state.range(0)), true, true, kvn::image::KvChannelsColour,
                                      bounds, 1.0);
        benchmark::DoNotOptimize(processor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoundedStackBlur)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// The key step's colour softening: box means both ways, and the stack blur (the item's default).
void BM_YUVBlur(benchmark::State& state)
{
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    // range(0) is the blur type and range(1) is the radius. The cast relies on ArgsProduct passing
    // the enum values as plain integers.
    const auto type = static_cast<kvn::image::KvYUVBlurType>(state.range(0));
    for (auto _ : state) {
        KvImageKeyer keyer(source, destination, bench::SharedTables(), kvn::image::KvDownsampleNone);
        keyer.SetYUVBlur(static_cast<unsigned int>(state.range(1)), type);
        benchmark::DoNotOptimize(keyer.Render());
        benchmark::ClobberMemory();
    }
}
// ArgsProduct makes all four pairs, box and stack each at radius 5 and 50, and ArgNames labels
// them as type and radius in the output.
BENCHMARK(BM_YUVBlur)
    ->ArgsProduct({{kvn::image::KvYUVBlurBox, kvn::image::KvYUVBlurStack}, {5, 50}})
    ->ArgNames({"type", "radius"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
