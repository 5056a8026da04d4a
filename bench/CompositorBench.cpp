#include "BenchImages.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using kvn::image::KvImage8;
using kvn::image::KvImageCompositor;

// The keyed subject of the bench picture: opaque where it is not green, clear over the screen,
// with partial coverage in between, as a keyer leaves it.
std::shared_ptr<KvImage8> MakeKeyedLayer()
{
    auto layer = bench::MakeBenchImage();
    unsigned char* pixels = layer->Buffer();
    const std::size_t bytes = layer->BufferSize();
    for (std::size_t i = 0; i < bytes; i += 4) {
        const int alpha = 255 - (pixels[i + 1] - 95) * 3;
        pixels[i + 3] = static_cast<unsigned char>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    }
    return layer;
}

std::shared_ptr<KvImage8> MakeBackground()
{
    // A different picture underneath: the bench picture with its channels swapped.
    auto background = bench::MakeBenchImage();
    unsigned char* pixels = background->Buffer();
    const std::size_t bytes = background->BufferSize();
    for (std::size_t i = 0; i < bytes; i += 4)
        std::swap(pixels[i], pixels[i + 1]);
    return background;
}

// The pipeline's composite of a layer. Compositing in place changes the background each time, but
// not the work done per pixel.
void BM_LayerCompositorNormalOver(benchmark::State& state)
{
    static auto layer = MakeKeyedLayer();
    static auto background = MakeBackground();
    for (auto _ : state) {
        KvImageCompositor compositor(background, 1.0, bench::SharedTables(), kvn::image::KvDownsampleNone);
        compositor.AddLayer(layer, 0.9, kvn::image::BlendNormal, kvn::image::CompositeOverCopy);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerCompositorNormalOver)->Unit(benchmark::kMillisecond)->UseRealTime();

// A table blend mode, colour only.
void BM_LayerCompositorMultiplyColourOnly(benchmark::State& state)
{
    static auto layer = MakeKeyedLayer();
    static auto background = MakeBackground();
    for (auto _ : state) {
        KvImageCompositor compositor(background, 1.0, bench::SharedTables(), kvn::image::KvDownsampleNone);
        compositor.AddLayer(layer, 0.9, kvn::image::BlendMultiply, kvn::image::CompositeColourOnly);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerCompositorMultiplyColourOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The light wrap of the foreground, a small and a large radius: a four-channel stack blur of the
// background plus the composite; the cost must not grow with the radius.
void BM_LightSpillLayerCompositor(benchmark::State& state)
{
    static auto layer = MakeKeyedLayer();
    static auto background = MakeBackground();
    for (auto _ : state) {
        KvImageCompositor compositor(background, 1.0, bench::SharedTables(), kvn::image::KvDownsampleNone);
        compositor.AddLightSpillLayer(layer, static_cast<int>(state.range(0)), 0.9, kvn::image::BlendScreen,
                                      kvn::image::KvDownsampleNone);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LightSpillLayerCompositor)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
