/*
 * Renders the canvas picture and export pictures through the current render pipeline. Both canvas
 * overloads return TSCanvasRenderRefused while exporting or when there is no project or no
 * pipeline. They render the layers asked for, return the first layer status that is not success,
 * and then compose. GetExportImage copies the pipeline pointer before taking the export mutex, so
 * a pool thread keeps using the pipeline it started with.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"

#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

namespace tsr::ui {

using app::TSerr;
using kvn::image::KvDownsampleFactor;

// When the id maps to no layer (RenderLayerFor gives null), the layer render is skipped and the
// call goes straight to composing.
TSerr Application::RenderCanvasImage(QImage& image, QUuid const& id, app::RenderLevel level, KvDownsampleFactor factor)
{
    if (d->exporting)
        return app::TSCanvasRenderRefused;
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (!project || !processor)
        return app::TSCanvasRenderRefused;
    if (std::shared_ptr<app::ImageLayer> const layer = RenderLayerFor(*project, id)) {
        TSerr const status = processor->RenderLayer(layer, level, factor);
        if (status != app::TSSuccess)
            return status;
    }
    // The composite brings every other stale layer up to date itself.
    return processor->RenderCanvasImage(factor, image);
}

// Every layer in composite order is rendered from its transform stage. The overlay is rendered
// after them, and only when it holds a valid picture.
TSerr Application::RenderCanvasImage(QImage& image, KvDownsampleFactor factor)
{
    if (d->exporting)
        return app::TSCanvasRenderRefused;
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (!project || !processor)
        return app::TSCanvasRenderRefused;
    app::LayerManager const& manager = *project->GetLayerManager();
    QList<QUuid> const order = manager.LayerList()->CompositeOrder();
    for (QUuid const& id : order) {
        if (std::shared_ptr<app::ImageLayer> const layer = RenderLayerFor(*project, id)) {
            TSerr const status = processor->RenderLayer(layer, app::TransformLevel, factor);
            if (status != app::TSSuccess)
                return status;
        }
    }
    std::shared_ptr<app::ImageLayer> const overlay = manager.GetOverlay();
    if (overlay && overlay->IsValid()) {
        TSerr const status = processor->RenderLayer(overlay, app::TransformLevel, factor);
        if (status != app::TSSuccess)
            return status;
    }
    return processor->RenderCanvasImage(factor, image);
}

// Returns false when there is no pipeline or when the export render returns any status other than
// success; the status itself is not passed on.
bool Application::GetExportImage(QUuid const& foregroundId, QImage& image)
{
    // Holding the pipeline holds its project: a project replaced meanwhile frees neither.
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (!processor)
        return false;
    // Only one export render runs at a time. A second caller waits here, still holding the
    // pipeline it copied.
    std::lock_guard<std::mutex> const lock(d->exportMutex);
    return processor->RenderExportImage(foregroundId, image) == app::TSSuccess;
}

} // namespace tsr::ui
