#include "BenchImages.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

using namespace tsr::app;

// A picture over the engine image's pixels (channel order 1 is ARGB32 in memory); SetLayer copies it.
QImage PictureOf(kvn::image::KvImage8& image)
{
    return QImage(image.Buffer(), int(image.Width()), int(image.Height()), qsizetype(image.Width()) * 4,
                  QImage::Format_ARGB32);
}

// The default project, a 6000 x 4000 canvas, the bench photograph as the current foreground with
// the default key stack (colour-difference key, spill suppression, light spill) over a background
// of the same size, and a render object for a 1920 x 1080 screen.
struct Pipeline {
    std::shared_ptr<Project> project;
    std::shared_ptr<ForegroundImageLayer> foreground;
    std::unique_ptr<RenderProcessor> processor;

    Pipeline()
    {
        TSerr status = TSContentError;
        project = std::make_shared<Project>(status);
        Canvas* canvas = project->GetCanvas();
        canvas->SetDimensions(bench::kWidth, bench::kHeight);
        // Fitted into the window as the canvas view does it.
        canvas->SetScale(1080.0f / float(bench::kHeight));
        canvas->SetCentre(960, 540);
        canvas->SetPosition(0, 0);
        std::shared_ptr<LayerManager> const manager = project->GetLayerManager();
        foreground = std::make_shared<ForegroundImageLayer>(QStringLiteral("bench.png"), QString());
        manager->AddForegroundLayer(foreground);
        manager->SetCurrentForegroundId(foreground->Id());

        processor = std::make_unique<RenderProcessor>(project, kvn::image::KvChannelOrderBGRA, QRect(0, 0, 1920, 1080),
                                                      status);
        auto photograph = bench::MakeBenchImage();
        auto backdrop = bench::MakeBenchImage();
        unsigned char* pixels = backdrop->Buffer();
        for (std::size_t i = 0; i < backdrop->BufferSize(); i += 4)
            std::swap(pixels[i], pixels[i + 1]); // a blue-green scene, no screen to key
        Give(foreground, PictureOf(*photograph));
        Give(manager->GetBackground(), PictureOf(*backdrop));
    }

    void Give(std::shared_ptr<ImageLayer> const& layer, QImage const& picture)
    {
        layer->SetDimensions(picture.size());
        layer->SetIsValid(true);
        processor->SetLayer(layer, picture);
    }
};

// The full-size export of the bench photograph over its background: reading and writing files are
// not part of it.
void BM_ExportRender24Megapixels(benchmark::State& state)
{
    Pipeline pipeline;
    for (auto _ : state) {
        QImage picture;
        if (pipeline.processor->RenderExportImage(pipeline.foreground->Id(), picture) != TSSuccess)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ExportRender24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// A filter slider being dragged: the filter stage of the foreground goes stale at the quarter
// scale, the foreground is rendered again from its stale stage and the canvas composed.
void BM_CanvasQuarterAfterFilterEdit(benchmark::State& state)
{
    Pipeline pipeline;
    auto brightness = std::make_shared<BrightnessFilterItem>();
    pipeline.project->GetLayerManager()->GetForegroundSettings()->Filters().Add(brightness);
    QImage picture;
    pipeline.processor->RenderCanvasImage(kvn::image::KvDownsampleQuarter, picture);
    int step = 0;
    for (auto _ : state) {
        brightness->SetBrightness(0.01 * (++step % 20));
        pipeline.processor->SetCacheValid(pipeline.foreground, FilterLevel, kvn::image::KvDownsampleQuarter, false);
        pipeline.processor->RenderLayer(pipeline.foreground, FilterLevel, kvn::image::KvDownsampleQuarter);
        if (pipeline.processor->RenderCanvasImage(kvn::image::KvDownsampleQuarter, picture) != TSSuccess)
            state.SkipWithError("canvas render failed");
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_CanvasQuarterAfterFilterEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
