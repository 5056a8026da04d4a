#include "BenchImages.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Effects/DepthOfFieldRenderer.h"
#include "KvMaths/KvPoint2F.h"
#include "KvMaths/KvQuad.h"
#include "KvMaths/KvRect.h"

#include <benchmark/benchmark.h>

// The lens effects, the vignette and the shadow cast on the 6000 x 4000 picture. The effects run in
// place as the pipeline runs them: the picture changes from one iteration to the next, the work per
// pixel does not. The blurring effects are measured at a small and a large radius.
namespace {

using kvn::image::KvImage8;
using kvn::image::KvImageProcessor;
using kvn::maths::KvPoint2;
using kvn::maths::KvRect;

const KvRect kCanvas(KvPoint2(0, 0), KvPoint2(int(bench::kWidth) - 1, int(bench::kHeight) - 1));

template <class Queue>
void RunInPlace(benchmark::State& state, Queue&& queue)
{
    static auto image = bench::MakeBenchImage();
    for (auto _ : state) {
        KvImageProcessor processor(image, image, bench::SharedTables(), kvn::image::KvDownsampleNone);
        queue(processor);
        benchmark::DoNotOptimize(processor.Render());
        benchmark::ClobberMemory();
    }
}

void BM_Sharpen(benchmark::State& state)
{
    const auto radius = static_cast<unsigned int>(state.range(0));
    RunInPlace(state, [&](KvImageProcessor& p) { p.SetSharpen(radius, 0.6, 0.1, 1.0); });
}
BENCHMARK(BM_Sharpen)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoftFocus(benchmark::State& state)
{
    const auto radius = static_cast<unsigned int>(state.range(0));
    RunInPlace(state, [&](KvImageProcessor& p) { p.SetSoftFocus(kvn::image::BlendScreen, radius, 0.5, kCanvas, 1.0); });
}
BENCHMARK(BM_SoftFocus)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Defocus(benchmark::State& state)
{
    const auto radius = static_cast<unsigned int>(state.range(0));
    RunInPlace(state, [&](KvImageProcessor& p) { p.SetDefocus(radius, 0.3, 1.0); });
}
BENCHMARK(BM_Defocus)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Diffuse(benchmark::State& state)
{
    const auto radius = static_cast<unsigned int>(state.range(0));
    RunInPlace(state, [&](KvImageProcessor& p) { p.SetDiffuse(radius, 0.6, 1.0); });
}
BENCHMARK(BM_Diffuse)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vignette(benchmark::State& state)
{
    RunInPlace(state, [&](KvImageProcessor& p) {
        p.SetVignette(kvn::image::KvPixel8_RGB{10, 20, 30}, 1.0, 1.0, 0.4, 1.5, 0.8, kCanvas);
    });
}
BENCHMARK(BM_Vignette)->Unit(benchmark::kMillisecond)->UseRealTime();

// Focus line (0) and focus point (1), the background depth of field's usual blur.
void BM_DepthOfField(benchmark::State& state)
{
    const auto type = static_cast<kvn::image::KvDepthOfFieldType>(state.range(0));
    const kvn::maths::KvPoint2F focus(3000.0, -2200.0);
    RunInPlace(state, [&](KvImageProcessor& p) {
        p.SetDepthOfField(type, focus, 80.0, 20, 0.1, 0.3, 0.0, double(bench::kWidth), kCanvas, 1.0);
    });
}
BENCHMARK(BM_DepthOfField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The foreground's shadow laid down in front of it, without and with a blur.
void BM_ShadowCast(benchmark::State& state)
{
    static auto layer = bench::MakeBenchImage();
    static auto background = bench::MakeBenchImage();
    static const bool keyed = [] {
        // The subject stands opaque in the middle, the screen around it is clear.
        unsigned char* pixels = layer->Buffer();
        for (std::size_t i = 0; i < layer->BufferSize(); i += 4)
            pixels[i + 3] = pixels[i + 1] > 150 ? 0 : 255;
        return true;
    }();
    benchmark::DoNotOptimize(keyed);
    const auto blur = static_cast<unsigned int>(state.range(0));
    const KvRect source(KvPoint2(0, 0), KvPoint2(int(bench::kWidth) - 1, int(bench::kHeight) - 1));
    const kvn::maths::KvQuad target(KvPoint2(1800, 2600), KvPoint2(5200, 2500), KvPoint2(5900, 3950),
                                    KvPoint2(300, 3990));
    for (auto _ : state) {
        kvn::image::KvImageCompositor compositor(background, 1.0, bench::SharedTables(), kvn::image::KvDownsampleNone);
        compositor.AddShadowCastLayer(layer, source, target, blur, 0.6, kvn::image::KvPixel8_RGB{0, 0, 0},
                                      kvn::image::BlendMultiply, true, kvn::image::KvDownsampleNone);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShadowCast)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
