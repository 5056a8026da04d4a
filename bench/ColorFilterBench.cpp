/*
 * Times the image processor's colour filters on the bench picture, one case per filter and
 * setting, all run through RunColourFilter. The macro turns a setter call into a benchmark whose
 * lambda queues that call on a fresh processor. A non-zero return marks the case as errored. Each
 * case also reports bytes processed, taken from the source buffer size, and the in-place mirror
 * case renders into the source itself.
 */
#include "BenchImages.h"

#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/TintRenderer.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using kvn::image::KvImageProcessor;

// One processor render of one colour filter over the bench picture into a separate destination
// (both allocated once, so page faults are not measured), as the pipeline runs it.
void RunColourFilter(benchmark::State& state, const std::function<int(KvImageProcessor&)>& queue, bool inPlace = false)
{
    // These statics belong to RunColourFilter itself, so every case in this file shares one source
    // and one destination.
    static auto source = bench::MakeBenchImage();
    static auto destination = bench::MakeBlankImage();
    for (auto _ : state) {
        // With inPlace true the source is also the destination, so each iteration starts from the
        // previous iteration's output, not a fresh picture.
        KvImageProcessor engine(source.get(), inPlace ? source.get() : destination.get(), bench::SharedTables(),
                                kvn::image::KvDownsampleNone);
        // A non-zero return from the queued setter marks the run as errored; the render below
        // still runs in that iteration.
        if (queue(engine) != 0)
            state.SkipWithError("operation refused");
        benchmark::DoNotOptimize(engine.Render());
        benchmark::ClobberMemory();
    }
    // Bytes per iteration are one source buffer, so the reported rate is on the same footing as
    // the memcpy baseline's.
    state.SetBytesProcessed(int64_t(state.iterations()) * source->BufferSize());
}

// call is written without the object, so SetSaturation(1.4) expands to p.SetSaturation(1.4), and
// the lambda returns the setter's result.
#define KV_COLOUR_BENCH(name, call)                                                              \
    void name(benchmark::State& state)                                                           \
    {                                                                                            \
        RunColourFilter(state, [](KvImageProcessor& p) { return p.call; });                      \
    }                                                                                            \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()

KV_COLOUR_BENCH(BM_HueColorize, SetHueColorize(210.0, 0.7));
KV_COLOUR_BENCH(BM_HueColorizeFull, SetHueColorize(210.0, 1.0));
KV_COLOUR_BENCH(BM_HueShift, SetHueShift(75.0, 0.7));
KV_COLOUR_BENCH(BM_HueShiftFull, SetHueShift(75.0, 1.0));
KV_COLOUR_BENCH(BM_Saturation, SetSaturation(1.4));
KV_COLOUR_BENCH(BM_ColorTemperature, SetColorTemperature(4200.0));
KV_COLOUR_BENCH(BM_TintSepia, SetTint(kvn::image::KvTintSepia, 0.8));
KV_COLOUR_BENCH(BM_TintSelenium, SetTint(kvn::image::KvTintSelenium, 1.0));
KV_COLOUR_BENCH(BM_Silhouette, SetSilhouette(kvn::image::KvPixel8_RGB{20, 30, 40}));
KV_COLOUR_BENCH(BM_ThreeStripColor, SetThreeStripColor(0.5, 0.5, 0.5));
KV_COLOUR_BENCH(BM_BleachBypass, SetBleachBypass(1.4, 1.0, 0.8));
KV_COLOUR_BENCH(BM_BleachBypassSaturation, SetBleachBypass(1.4, 0.6, 0.8));
KV_COLOUR_BENCH(BM_MirrorHorizontal, SetMirror(true, false));
KV_COLOUR_BENCH(BM_MirrorVertical, SetMirror(false, true));
KV_COLOUR_BENCH(BM_MirrorBoth, SetMirror(true, true));

// Written out by hand rather than through the macro because it passes inPlace as true.
void BM_MirrorBothInPlace(benchmark::State& state)
{
    RunColourFilter(state, [](KvImageProcessor& p) { return p.SetMirror(true, true); }, true);
}
BENCHMARK(BM_MirrorBothInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
