/*
 * Places the canvas centre inside the part of the window that the toolset, zoom bar and navigation
 * bar leave free, and keeps the extra image layers and the overlay fitted to the canvas. Each
 * operation reads the current project when called and returns quietly when there is none. Fitting
 * reaches the render pipeline through the bridge: first the transform stage of each affected layer
 * is invalidated, then a refresh is asked for. At full size (KvDownsampleNone) a layer is
 * invalidated even when its fit did not change. SetProjectCanvasDimensions stores the page,
 * derives the composition size, then refits the overlay before the extra layers.
 */
#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/ApplicationImpl.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/Steps/FitLayerTransforms.h"

#include <cstdint>

namespace tsr::ui {

using kvn::image::KvDownsampleFactor;

namespace {

// The gap kept on each side of the canvas, so each axis loses twice this amount from the free
// area.
constexpr int kCanvasMargin = 20;

// Returns null without a lookup when no foreground id is current; otherwise it returns whatever
// GetForeground gives for that id.
std::shared_ptr<app::ForegroundImageLayer> CurrentForegroundOf(app::Project const& project)
{
    std::shared_ptr<app::LayerManager> const manager = project.GetLayerManager();
    QUuid const& id = manager->CurrentForegroundId();
    return id.isNull() ? nullptr : manager->GetForeground(id);
}

} // namespace

// Example: window 1200 x 800, toolset 100, zoom 30, navigation 40. The free area is 1200-100-40 =
// 1060 by 800-30-40-40 = 690. With the toolset on the left, the centre is (530+100+20, 345+30+20)
// = (650, 395). The navigation height shrinks the free area but does not shift it, so it is not
// added to centreY.
void Application::UpdateCanvasOrigin()
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    int const toolsetWidth = GetToolsetWidth();
    int const zoomHeight = GetZoomHeight();
    int const navigationHeight = GetNavigationHeight();
    // The free area may be negative for a window narrower than the furniture; it is not clamped.
    int const availableWidth = int(project->WindowWidth()) - toolsetWidth - 2 * kCanvasMargin;
    int const availableHeight = int(project->WindowHeight()) - zoomHeight - navigationHeight - 2 * kCanvasMargin;
    double const left = project->ToolsetPosition() == app::ToolsetLeft ? double(toolsetWidth) : 0.0;
    // The conversion truncates toward zero, so an odd free width drops the half pixel: 1061 gives
    // 530.5 + 120, which becomes 650.
    auto const centreX = std::int32_t(availableWidth * 0.5 + left + kCanvasMargin);
    auto const centreY = std::int32_t(availableHeight * 0.5 + zoomHeight + double(kCanvasMargin));
    project->GetCanvas()->SetCentre(centreX, centreY);
}

QString Application::GetCurrentForegroundFilename() const
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::ForegroundImageLayer> const foreground = project ? CurrentForegroundOf(*project) : nullptr;
    return foreground ? foreground->Path() : QString();
}

QString Application::GetCurrentForegroundName() const
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    std::shared_ptr<app::ForegroundImageLayer> const foreground = project ? CurrentForegroundOf(*project) : nullptr;
    return foreground ? foreground->Name() : QString();
}

// Only layers of LayerTypeImage are refitted. Each one whose fit changed, or every one at full
// size, gets its transform stage invalidated. With render false the layers are fitted and nothing
// is invalidated or refreshed.
void Application::UpdateAllLayerTransforms(KvDownsampleFactor factor, bool render)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    std::shared_ptr<app::ImageLayerList> const list = project->GetLayerManager()->LayerList();
    bool invalidated = false;
    for (auto it = list->ConstBegin(); it != list->ConstEnd(); ++it) {
        std::shared_ptr<app::ImageLayer> const& layer = it->second;
        // Null entries and layers of any other type are skipped.
        if (!layer || layer->Type() != app::LayerTypeImage)
            continue;
        bool const changed = app::FitLayerToTransform(project, layer);
        // At full size every extra layer is drawn again, changed or not.
        if (render && (changed || factor == kvn::image::KvDownsampleNone)) {
            InvalidateRenderEngineLayer(layer->Id(), app::TransformLevel, factor);
            invalidated = true;
        }
    }
    // One refresh request covers every layer invalidated in the loop. Nothing is requested when
    // none was invalidated.
    if (invalidated)
        UpdateAllTransformRenderEngineLayers(factor);
}

// The overlay is refitted only when its settings exist and hold a fit transform item whose fit is
// not FitNone. When any of these is missing, nothing happens.
void Application::UpdateOverlayTransforms(KvDownsampleFactor factor, bool render)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    std::shared_ptr<app::ImageLayerSettings> const settings =
        project->GetLayerManager()->GetLayerSettings(app::LayerTypeOverlay);
    if (!settings)
        return;
    std::shared_ptr<app::AbstractTransformItem> item;
    if (settings->Transforms().GetFilterByType(app::TransformItemFit, item) != app::TSSuccess)
        return;
    auto const fit = std::dynamic_pointer_cast<app::FitTransformItem>(item);
    if (!fit || fit->Fit() == app::FitNone)
        return;
    bool const changed = app::FitOverlayToTransform(project, fit->Fit());
    if (render && (changed || factor == kvn::image::KvDownsampleNone)) {
        InvalidateRenderEngineLayer(app::LayerTypeOverlay, app::TransformLevel, factor);
        UpdateRenderEngineLayer(app::LayerTypeOverlay, app::TransformLevel, factor);
    }
}

// Example: a 3000 x 2000 page printed as a card gives a 1000 x 3000 composition in portrait and a
// 2000 x 1500 composition in landscape. The integer halving drops an odd pixel.
void Application::SetProjectCanvasDimensions(int width, int height)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    app::Canvas& canvas = *project->GetCanvas();
    canvas.SetActualDimensions(std::uint32_t(width), std::uint32_t(height));
    // A card is the page turned by a quarter turn with one side halved; with a canvas taken from
    // an image the card flag has no effect here.
    bool const card = canvas.PrintAsCard()
        && (canvas.DimensionType() == app::CanvasDimensionPreset || canvas.DimensionType() == app::CanvasDimensionCustom);
    if (card && canvas.Orientation() == app::CanvasPortrait)
        canvas.SetDimensions(std::uint32_t(height / 2), std::uint32_t(width));
    else if (card)
        canvas.SetDimensions(std::uint32_t(height), std::uint32_t(width / 2));
    else
        canvas.SetDimensions(std::uint32_t(width), std::uint32_t(height));
    // Both refits run at full size with render true, so the overlay (when it has a fit) and every
    // extra layer are invalidated whether or not their fit changed.
    UpdateOverlayTransforms(kvn::image::KvDownsampleNone, true);
    UpdateAllLayerTransforms(kvn::image::KvDownsampleNone, true);
}

} // namespace tsr::ui
