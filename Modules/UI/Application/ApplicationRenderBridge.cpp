/*
 * Turns layer types and ids into render processor calls that mark caches stale, and into
 * SignalCanvasRefreshRequested emissions that ask for new renders. The Invalidate methods only
 * flag caches and the Update methods only emit the signal, while UpdateAllRenderEngineLayers does
 * both, flagging first. The foreground is addressed either by type or by the layer list's
 * foreground id, and either way it resolves to the foreground whose id is current in the layer
 * manager. Without a current project or render processor, the processor-side calls do nothing.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

namespace tsr::ui {

using app::LayerType;
using app::RenderLevel;
using kvn::image::KvDownsampleFactor;

namespace {

// These are the layer types that InvalidateAllRenderEngineLayers and RenderLayerFor treat as plain
// rendered layers; foregrounds and any other type are left out.
bool IsImageLayerType(LayerType type)
{
    return type == app::LayerTypeBackground || type == app::LayerTypeOverlay || type == app::LayerTypeImage;
}

// The foreground shown now; null when the current id is null or names no foreground.
std::shared_ptr<app::ImageLayer> CurrentForeground(app::LayerManager const& manager)
{
    QUuid const& id = manager.CurrentForegroundId();
    if (id.isNull())
        return nullptr;
    return manager.GetForeground(id);
}

} // namespace

// The id is looked up with GetLayer, and an unknown id, a missing project or a missing processor
// changes nothing. Unlike the type overload, this overload has no toolset check.
void Application::InvalidateRenderEngineLayer(QUuid const& id, RenderLevel level, KvDownsampleFactor factor)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (!project || !processor)
        return;
    if (std::shared_ptr<app::ImageLayer> const layer = project->GetLayerManager()->GetLayer(id))
        processor->SetCacheValid(layer, level, factor, false);
}

void Application::InvalidateRenderEngineLayer(LayerType type, RenderLevel level, KvDownsampleFactor factor)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    // The effects render over the composed canvas; while their section is shown no layer is stale.
    if (!project || !processor || project->CurrentToolset() == app::EffectsToolset)
        return;
    app::LayerManager const& manager = *project->GetLayerManager();
    std::shared_ptr<app::ImageLayer> layer;
    switch (type) {
    case app::LayerTypeBackground:
        layer = manager.GetBackground();
        break;
    case app::LayerTypeForeground:
        layer = CurrentForeground(manager);
        break;
    case app::LayerTypeOverlay:
        layer = manager.GetOverlay();
        break;
    // The selected extra image layer is handled by the id overload; a null selection flags
    // nothing, and the toolset check above has already passed.
    case app::LayerTypeImage: {
        QUuid const selected = manager.LayerList()->CurrentlySelectedLayer();
        if (!selected.isNull())
            InvalidateRenderEngineLayer(selected, level, factor);
        return;
    }
    default:
        return;
    }
    if (layer)
        processor->SetCacheValid(layer, level, factor, false);
}

// Follows the composite order so that every rendered layer is flagged at the given size. The
// foreground slot is flagged at KeyLevel for the current foreground, and background, overlay and
// extra image layers at TransformLevel; ids that name no layer, or a layer of another type, are
// skipped.
void Application::InvalidateAllRenderEngineLayers(KvDownsampleFactor factor)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (!project || !processor)
        return;
    app::LayerManager const& manager = *project->GetLayerManager();
    std::shared_ptr<app::ImageLayerList> const list = manager.LayerList();
    QList<QUuid> const order = list->CompositeOrder();
    for (QUuid const& id : order) {
        if (list->IsForegroundId(id)) {
            if (std::shared_ptr<app::ImageLayer> const foreground = CurrentForeground(manager))
                processor->SetCacheValid(foreground, app::KeyLevel, factor, false);
        } else if (std::shared_ptr<app::ImageLayer> const layer = manager.GetLayer(id)) {
            if (IsImageLayerType(layer->Type()))
                processor->SetCacheValid(layer, app::TransformLevel, factor, false);
        }
    }
    // The overlay is flagged after the loop as well, whether or not the composite order lists it.
    if (std::shared_ptr<app::ImageLayer> const overlay = manager.GetOverlay())
        processor->SetCacheValid(overlay, app::TransformLevel, factor, false);
}

void Application::InvalidateRenderEngineMaskCache(QUuid const& maskId)
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->InvalidateMaskCache(maskId);
}

void Application::InvalidateAllRenderEngineMaskCache()
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->InvalidateAllMaskCache();
}

void Application::RemoveRenderEngineMaskCache(QUuid const& maskId)
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->RemoveMaskCache(maskId);
}

// Both sizes are flagged, full size first and then quarter size.
void Application::InvalidateAllRenderEngineShadowCache()
{
    InvalidateRenderEngineShadowCache(kvn::image::KvDownsampleNone);
    InvalidateRenderEngineShadowCache(kvn::image::KvDownsampleQuarter);
}

void Application::InvalidateRenderEngineShadowCache(KvDownsampleFactor factor)
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->InvalidateShadowCache(factor);
}

// Only the signal is emitted; no cache is flagged here, so the refresh uses whatever state the
// caches are in.
void Application::UpdateRenderEngineLayer(QUuid const& id, RenderLevel level, KvDownsampleFactor factor)
{
    emit SignalCanvasRefreshRequested(id, level, factor);
}

// A type with no layer, or no selected image layer, leaves the id null and emits nothing.
void Application::UpdateRenderEngineLayer(LayerType type, RenderLevel level, KvDownsampleFactor factor)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    app::LayerManager const& manager = *project->GetLayerManager();
    QUuid id;
    switch (type) {
    case app::LayerTypeBackground:
        if (std::shared_ptr<app::ImageLayer> const background = manager.GetBackground())
            id = background->Id();
        break;
    case app::LayerTypeForeground:
        // The foreground slot stands for whichever foreground is current, also for none.
        id = manager.LayerList()->StaticForegroundId();
        break;
    case app::LayerTypeOverlay:
        if (std::shared_ptr<app::ImageLayer> const overlay = manager.GetOverlay())
            id = overlay->Id();
        break;
    case app::LayerTypeImage:
        id = manager.LayerList()->CurrentlySelectedLayer();
        break;
    default:
        break;
    }
    if (!id.isNull())
        UpdateRenderEngineLayer(id, level, factor);
}

// Emits the size-only form of the refresh signal without flagging any cache.
void Application::UpdateAllTransformRenderEngineLayers(KvDownsampleFactor factor)
{
    emit SignalCanvasRefreshRequested(factor);
}

void Application::UpdateAllRenderEngineLayers(KvDownsampleFactor factor)
{
    // Flagging first means the refresh that follows finds every layer's cache stale at this size.
    InvalidateAllRenderEngineLayers(factor);
    emit SignalCanvasRefreshRequested(factor);
}

void Application::RemoveRenderEngineLayer(std::shared_ptr<app::ImageLayer> const& layer)
{
    std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor();
    if (processor && layer)
        processor->RemoveLayer(layer);
    // The full-size refresh is emitted even when there is no processor or the layer is null.
    emit SignalCanvasRefreshRequested(kvn::image::KvDownsampleNone);
}

void Application::RemoveCacheBeforeExport()
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->RemoveCacheBeforeExport();
}

void Application::CompositeOntoWhite(QImage& image)
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->CompositeOntoWhite(image);
}

void Application::EnableMatteView(bool enable)
{
    if (std::shared_ptr<app::RenderProcessor> const processor = CurrentRenderProcessor())
        processor->EnableMatteView(enable);
}

// The foreground id gives the current foreground with no validity check. Any other id gives its
// layer only when that layer is a background, overlay or extra image layer marked valid; otherwise
// the result is null.
std::shared_ptr<app::ImageLayer> Application::RenderLayerFor(app::Project const& project, QUuid const& id) const
{
    app::LayerManager const& manager = *project.GetLayerManager();
    if (manager.LayerList()->IsForegroundId(id))
        return CurrentForeground(manager);
    std::shared_ptr<app::ImageLayer> layer = manager.GetLayer(id);
    if (layer && IsImageLayerType(layer->Type()) && layer->IsValid())
        return layer;
    return nullptr;
}

} // namespace tsr::ui
