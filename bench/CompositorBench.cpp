#include "BenchImages.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

namespace {

using kvn::image::KvImage8;
using kvn::image::KvImageCompositor;

// The keyed subject of the bench picture as a keyer leaves it: opaque inside the subject, clear
// over the screen, with a soft edge a few pixels wide between them.
std::shared_ptr<KvImage8> MakeKeyedLayer()
{
    auto layer = bench::MakeBenchImage();
    const double radius = 1400.0;
    for (unsigned int y = 0; y < bench::kHeight; ++y) {
        unsigned char* row = layer->ScanLine(y);
        for (unsigned int x = 0; x < bench::kWidth; ++x) {
            const double dx = (double(x) - bench::kWidth / 2) / 2.0, dy = double(y) - bench::kHeight / 2;
            const double inside = (radius - std::sqrt(dx * dx + dy * dy)) * 40.0; // about 6 pixels of edge
            row[4 * x + 3] = static_cast<unsigned char>(inside <= 0.0 ? 0 : inside >= 255.0 ? 255 : inside);
        }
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
        compositor.AddLayer(layer, 1.0, kvn::image::BlendNormal, kvn::image::CompositeOver);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerCompositorNormalOver)->Unit(benchmark::kMillisecond)->UseRealTime();

// A partly transparent layer: no pixel is fully covered, every pixel of the subject is mixed.
void BM_LayerCompositorNormalOverFaded(benchmark::State& state)
{
    static auto layer = MakeKeyedLayer();
    static auto background = MakeBackground();
    for (auto _ : state) {
        KvImageCompositor compositor(background, 1.0, bench::SharedTables(), kvn::image::KvDownsampleNone);
        compositor.AddLayer(layer, 0.6, kvn::image::BlendNormal, kvn::image::CompositeOverCopy);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerCompositorNormalOverFaded)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        compositor.AddLightSpillLayer(layer, static_cast<int>(state.range(0)), 1.0, kvn::image::BlendScreen,
                                      kvn::image::KvDownsampleNone);
        benchmark::DoNotOptimize(compositor.Render());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LightSpillLayerCompositor)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
