#include "BenchImages.h"

#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"
#include "KvImageEngine/Keyers/SpillSuppressor.h"
#include "KvImageEngine/Keyers/WhiteErodeRenderer.h"

#include <benchmark/benchmark.h>

#include <functional>

// The keying operations on the 6000 x 4000 picture, each one keyer render from the picture into a
// separate destination allocated once, as the render pipeline runs them.
namespace {

using kvn::image::KvImageKeyer;

void RunKeyerOperation(benchmark::State& state, const std::function<int(KvImageKeyer&)>& queue)
{
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    for (auto _ : state) {
        KvImageKeyer keyer(source.get(), destination.get(), bench::SharedTables(), kvn::image::KvDownsampleNone);
        if (queue(keyer) != 0)
            state.SkipWithError("operation refused");
        benchmark::DoNotOptimize(keyer.Render());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * source->BufferSize());
}

// The default project's key: automatic screen colour, key detail 1, no grey treatment.
void BM_ColorDifferenceKeyAuto(benchmark::State& state)
{
    RunKeyerOperation(state, [](KvImageKeyer& k) {
        return k.SetAutoColorDifferenceKey(kvn::image::KvKeyColorAuto, 1.0, 0.0, 0.33);
    });
}
BENCHMARK(BM_ColorDifferenceKeyAuto)->Unit(benchmark::kMillisecond)->UseRealTime();

// A chosen screen colour with the grey ramp in use.
void BM_ColorDifferenceKeyGreenGrey(benchmark::State& state)
{
    RunKeyerOperation(state, [](KvImageKeyer& k) {
        return k.SetAutoColorDifferenceKey(kvn::image::KvKeyColorGreen, 0.7, 0.5, 0.33);
    });
}
BENCHMARK(BM_ColorDifferenceKeyGreenGrey)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpillSuppression(benchmark::State& state)
{
    // range(0): spill type 0 standard, 1 extended, 2 advanced.
    const auto type = static_cast<kvn::image::KvSpillType>(state.range(0));
    RunKeyerOperation(state, [type](KvImageKeyer& k) {
        return k.SetSpillSuppression(kvn::image::KvChannelGreen, type, 0.9, 0.4, -0.8, 0.2, 0.9);
    });
}
BENCHMARK(BM_SpillSuppression)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlphaCrop(benchmark::State& state)
{
    RunKeyerOperation(state, [](KvImageKeyer& k) { return k.SetAlphaCrop(0.1, 0.15, 0.2, 0.05); });
}
BENCHMARK(BM_AlphaCrop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WhiteErode(benchmark::State& state)
{
    // range(0): erode distance; range(1): direction 0 centred (rows and columns), 1 trailing.
    const int distance = int(state.range(0));
    const auto direction = static_cast<kvn::image::KvWhiteErodeDirection>(state.range(1));
    RunKeyerOperation(state, [=](KvImageKeyer& k) { return k.SetWhiteErode(direction, distance); });
}
BENCHMARK(BM_WhiteErode)
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({5, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
