/*
 * Measures single point operations (brightness, contrast, super contrast, alpha super contrast,
 * colour balance, opacity and the matte view) over the bench picture. Each benchmark hands
 * RunPointOperation a lambda that queues one operation on a fresh engine, either a
 * KvImageProcessor or a KvImageKeyer. The helper renders it and reports throughput in source
 * bytes. The source and destination images are statics of each template instantiation, so every
 * benchmark on the same engine type shares one pair.
 */
#include "BenchImages.h"

#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using kvn::image::KvImageKeyer;
using kvn::image::KvImageProcessor;

// One engine render of one point operation over the bench picture, source to a separate
// destination (both allocated once, so page faults are not measured), as the pipeline runs it.
template <class Engine>
void RunPointOperation(benchmark::State& state, const std::function<int(Engine&)>& queue, bool inPlace = false)
{
    // One static pair exists per Engine type. BM_MatteViewInPlace writes into this same source, so
    // processor benchmarks that run after it read its output.
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    for (auto _ : state) {
        // The engine is built inside the timed loop, so its construction is part of each measured
        // iteration. With inPlace the destination is the source itself.
        Engine engine(source.get(), inPlace ? source.get() : destination.get(), bench::SharedTables(),
                      kvn::image::KvDownsampleNone);
        // A nonzero return from the queued setter means the engine refused the operation; the run
        // is marked as skipped with that message.
        if (queue(engine) != 0)
            state.SkipWithError("operation refused");
        benchmark::DoNotOptimize(engine.Render());
        benchmark::ClobberMemory();
    }
    // The rate counts the source buffer once per iteration, for example 6000 x 4000 x 4 =
    // 96,000,000 bytes for the four-channel bench picture.
    state.SetBytesProcessed(int64_t(state.iterations()) * source->BufferSize());
}

void BM_Brightness(benchmark::State& state)
{
    // Only the colour channels are changed here; the next benchmark applies the same brightness to
    // all channels, alpha included.
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetBrightness(0.2, kvn::image::KvChannelsColour); });
}
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrightnessAllChannels(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetBrightness(0.2, kvn::image::KvChannelsAll); });
}
BENCHMARK(BM_BrightnessAllChannels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Contrast(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetContrast(1.4, kvn::image::KvChannelsColour); });
}
BENCHMARK(BM_Contrast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperContrast(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) {
        return p.SetSuperContrast(0.1, 0.9, kvn::image::KvChannelsColour);
    });
}
BENCHMARK(BM_SuperContrast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlphaSuperContrast(benchmark::State& state)
{
    // The keyer instantiation has its own static source and destination, apart from the
    // processor's.
    RunPointOperation<KvImageKeyer>(state, [](KvImageKeyer& k) { return k.SetAlphaSuperContrast(0.1, 0.9); });
}
BENCHMARK(BM_AlphaSuperContrast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorBalance(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetColorBalance(1.1, 0.9, 1.3); });
}
BENCHMARK(BM_ColorBalance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Opacity(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetOpacity(0.8); });
}
BENCHMARK(BM_Opacity)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pipeline runs the matte view in place on the keyed foreground.
void BM_MatteViewInPlace(benchmark::State& state)
{
    // Passing true makes the destination the source, as the pipeline does on the keyed foreground.
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetMatteView(); }, true);
}
BENCHMARK(BM_MatteViewInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatteView(benchmark::State& state)
{
    RunPointOperation<KvImageProcessor>(state, [](KvImageProcessor& p) { return p.SetMatteView(); });
}
BENCHMARK(BM_MatteView)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
