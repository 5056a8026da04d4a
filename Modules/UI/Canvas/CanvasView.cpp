/*
 * Hosts the canvas scene in a scroll-free view anchored at the top left, so scene and widget
 * coordinates coincide, and ties widget events to the current project. Resizing sets the scene
 * rect, stores the window size and recomputes the canvas centre. The wheel changes the canvas
 * scale within fixed limits and invalidates the render engine's layers, and key presses drive the
 * space-bar flag, the cross hair and handle deletion. Model notifications decide which handles
 * exist: UpdateFromCurrentSection removes every handle and loads only those the open toolbox
 * section needs, while zoom changes re-place them.
 */
#include "Modules/UI/Canvas/CanvasView.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasScene.h"
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/AbstractTransformItem.h"
#include "Modules/App/Model/Items/FilterItemType.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformItemType.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/Text/TextList.h"
#include "Modules/App/Model/TSerr.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cstdint>

namespace tsr::ui {

namespace {

// Wheel zoom is clamped between these scales; the fit computed by CanvasScene::FocusCanvas is not
// bound by them.
constexpr float kMaximumScale = 4.0f;
constexpr float kMinimumScale = 0.01f;
// One wheel notch of 120 changes the zoom by 0.05.
constexpr double kWheelDeltaPerScale = 2400.0;

Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

std::shared_ptr<app::Project> CurrentProject()
{
    Application* const application = App();
    return application ? application->Document()->CurrentProject() : nullptr;
}

// Repaints through the Application's canvas view rather than this instance, and does nothing when
// that view is not set.
void RepaintCanvas()
{
    Application* const application = App();
    if (application && application->Canvas())
        application->Canvas()->viewport()->update();
}

// Whether a layer with these settings is placed by hand: no fit item, or one that fits nothing.
bool IsPlacedByHand(std::shared_ptr<app::ImageLayerSettings> const& settings)
{
    // Missing settings, a failed lookup, a null item and an item that is not a FitTransformItem
    // all count as placed by hand.
    if (!settings)
        return true;
    std::shared_ptr<app::AbstractTransformItem> item;
    if (settings->Transforms().GetFilterByType(app::TransformItemFit, item) != app::TSSuccess || !item)
        return true;
    auto const* fit = dynamic_cast<app::FitTransformItem const*>(item.get());
    return !fit || fit->Fit() == app::FitNone;
}

} // namespace

class CanvasView::CanvasViewImpl {
public:
    bool m_isSpacebarPressed = false;
    bool m_isMatteView = false;
    bool m_isCrossHairShown = false;
    bool m_hasMaskShape = false;
};

CanvasView::CanvasView(QWidget* parent)
    : QGraphicsView(parent)
    , d(std::make_unique<CanvasViewImpl>())
{
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Top-left alignment, with the scene rect set to the widget size in resizeEvent, keeps scene
    // coordinate (0, 0) at the viewport's corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scene draws the whole composite as its background, so each update repaints the full
    // viewport.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Qt 6 has no DontClipPainter flag (it did nothing since Qt 4.6); DontSavePainterState remains.
    setOptimizationFlag(QGraphicsView::DontSavePainterState, true);
}

CanvasView::~CanvasView() = default;

void CanvasView::resizeEvent(QResizeEvent* event)
{
    if (scene()) {
        // This sets off CanvasScene's resize debounce, which stops drawing until the size has been
        // steady for a while.
        scene()->setSceneRect(0, 0, width(), height());
        UpdateCanvasCenter();
    }
    QGraphicsView::resizeEvent(event);
}

void CanvasView::UpdateCanvasCenter()
{
    Application* const application = App();
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!application || !project)
        return;
    int const w = width();
    int const h = height();
    project->SetWindowWidth(unsigned(w));
    project->SetWindowHeight(unsigned(h));
    int const toolsetWidth = application->GetToolsetWidth();
    int const zoomHeight = application->GetZoomHeight();
    int const navigationHeight = application->GetNavigationHeight();
    // The canvas is centred in the space beside the toolset, with 20 pixels kept free on each
    // side: with width 1000 and toolset 200 that is (1000 - 200 - 40) / 2 + 20 = 400.
    double centreX = (w - toolsetWidth - 40) * 0.5 + 20;
    if (project->ToolsetPosition() == app::ToolsetLeft)
        centreX += toolsetWidth;
    // Vertically the span starts below the zoom bar: with height 800, zoom bar 40 and navigation
    // 40 the centre is (800 - 40 - 40 - 40) / 2 + 40 + 20 = 400.
    double const centreY = (h - zoomHeight - navigationHeight - 40) * 0.5 + zoomHeight + 20;
    project->GetCanvas()->SetCentre(std::int32_t(centreX), std::int32_t(centreY));
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    Application* const application = App();
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (application && project) {
        app::Canvas& canvas = *project->GetCanvas();
        // angleDelta is in eighths of a degree, so one notch downwards at scale 0.03 gives 0.03 -
        // 0.05 = -0.02, which is clamped to 0.01.
        float scale = float(canvas.Scale() + event->angleDelta().y() / kWheelDeltaPerScale);
        if (scale > kMaximumScale)
            scale = kMaximumScale;
        else if (scale < kMinimumScale)
            scale = kMinimumScale;
        canvas.SetScale(scale);
        // Layers are invalidated at quarter downsampling, then the transform layers are updated at
        // full resolution before observers hear of the zoom.
        application->InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleQuarter);
        application->InvalidateAllRenderEngineMaskCache();
        application->UpdateAllTransformRenderEngineLayers(kvn::image::KvDownsampleNone);
        if (std::shared_ptr<TsrModel> const model = Model())
            model->NotifyDataChanged(DataCanvas, model->Document()->Id(), FieldCanvasZoom);
    }
    QGraphicsView::wheelEvent(event);
}

void CanvasView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (d->m_isCrossHairShown)
            HideDepthOfFieldCrossHair();
        break;
    case Qt::Key_Space:
        d->m_isSpacebarPressed = true;
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        std::shared_ptr<app::Project> const project = CurrentProject();
        // Deleting handles needs a mask shape and the masks toolset to be open; in any other state
        // the keys only reach the base handler.
        if (d->m_hasMaskShape && project && project->CurrentToolset() == app::MasksToolset)
            RemoveSelectedHandles();
        break;
    }
    default:
        break;
    }
    QGraphicsView::keyPressEvent(event);
}

void CanvasView::keyReleaseEvent(QKeyEvent* event)
{
    // Any release ends the space-bar state, not only the space bar's own.
    d->m_isSpacebarPressed = false;
    QGraphicsView::keyReleaseEvent(event);
}

bool CanvasView::IsSpacebarKeyPressed() const
{
    return d->m_isSpacebarPressed;
}

void CanvasView::EnableMatteView(bool on)
{
    d->m_isMatteView = on;
    SetTextItemsVisible(!on);
    RepaintCanvas();
}

bool CanvasView::IsMatteView() const
{
    return d->m_isMatteView;
}

void CanvasView::SetUniqueRectVisible(bool visible)
{
    if (auto* canvasScene = qobject_cast<CanvasScene*>(scene()))
        canvasScene->SetUniqueRectVisible(visible);
}

void CanvasView::UpdateFromCurrentSection()
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    // Every handle is removed first, so only the ones the current section needs exist afterwards;
    // text items are refreshed for every section.
    RemoveLayerQuad();
    RemoveMask();
    RemoveCropItem();
    RemoveShadowQuad();
    RefreshTextItems();

    std::shared_ptr<app::LayerManager> const manager = project->GetLayerManager();
    std::shared_ptr<app::ForegroundImageLayerSettings> const settings = manager->GetForegroundSettings();
    app::ToolsetSections const section = project->CurrentToolset();
    if (settings)
        SetTextItemActive(settings->TextItems().CurrentlySelectedTextItem(), section == app::TextToolset);

    std::shared_ptr<app::ImageLayer> layer;
    QUuid layerId;
    bool shown = false;
    switch (section) {
    case app::KeyToolset:
        LoadCropItem();
        break;
    case app::MasksToolset:
        if (settings) {
            QUuid const maskId = settings->Masks().CurrentlySelectedMask();
            if (!maskId.isNull()) {
                LoadMask(maskId);
                TransformMask();
            }
            // The mask mode is applied even when no mask is selected.
            ChangeMaskMode(settings->Masks().CurrentMaskMode());
        }
        break;
    case app::FiltersToolset:
        // The shadow quad is built only for a selected foreground layer whose settings hold a
        // shadow-cast filter, and its enabled state mirrors that filter's.
        if (project->CurrentLayerType() != app::LayerTypeBackground && !manager->CurrentForegroundId().isNull()
            && settings) {
            std::shared_ptr<app::AbstractFilterItem> shadow;
            if (settings->Filters().GetFilterByType(app::FilterItemShadowCast, shadow) == app::TSSuccess && shadow) {
                LoadShadowQuad();
                SetShadowQuadEnabled(shadow->IsEnabled());
            }
        }
        break;
    case app::PositionToolset:
        if (project->CurrentLayerType() == app::LayerTypeBackground) {
            layer = manager->GetBackground();
            if (layer) {
                layerId = layer->Id();
                shown = layer->IsEnabled();
            }
        } else if (!manager->CurrentForegroundId().isNull()) {
            // For a foreground, the frame is keyed by the list's static foreground id and shown by
            // the list's enabled flag, not by those of the single layer.
            layer = manager->GetForeground(manager->CurrentForegroundId());
            layerId = manager->LayerList()->StaticForegroundId();
            shown = manager->ForegroundLayerList()->IsEnabled();
        }
        break;
    case app::LayersToolset: {
        QUuid const selected = manager->LayerList()->CurrentlySelectedLayer();
        if (!selected.isNull()) {
            layer = manager->GetLayer(selected);
            layerId = selected;
            // A selected layer's frame is shown only when the layer exists, is enabled and is not
            // fitted by a fit item.
            shown = layer && layer->IsEnabled() && IsPlacedByHand(manager->GetLayerSettings(selected));
        }
        break;
    }
    case app::OverlayToolset:
        layer = manager->GetOverlay();
        if (layer) {
            layerId = layer->Id();
            shown = layer->IsEnabled() && IsPlacedByHand(manager->GetLayerSettings(app::LayerTypeOverlay));
        }
        break;
    default:
        break;
    }
    // A frame is built for any layer with a picture, hidden or not; it shows only for an enabled
    // layer that is not fitted automatically.
    if (!layerId.isNull() && layer && layer->IsValid()) {
        LoadLayerQuad(layerId);
        SetLayerQuadVisible(shown);
        TransformLayerQuad();
    }
}

void CanvasView::ModelDataChanged(DataType type, QUuid const& id, FieldType field)
{
    if (type == DataInterface && (field == FieldToolsetSection || field == FieldCurrentLayerType)) {
        UpdateFromCurrentSection();
    } else if (type == DataCanvas && (field == FieldCanvasZoom || field == FieldZoomControl)) {
        // Zoom changes move no handle in or out of existence; each kind is only re-placed.
        TransformLayerQuad();
        TransformMask();
        TransformAllTextItems();
        TransformCropItem();
        TransformShadowQuad();
    } else if (type == DataProject && (field == FieldProjectAboutToLoad || field == FieldProjectLoaded)) {
        // Before a load the text items are cleared outright rather than refreshed, and the rebuild
        // below then runs against whichever project is current at that moment.
        if (field == FieldProjectAboutToLoad) {
            RemoveLayerQuad();
            RemoveMask();
            RemoveCropItem();
            RemoveShadowQuad();
            ClearTextItems();
        }
        UpdateFromCurrentSection();
        UpdateCanvasCenter();
    } else if (type == DataProject && field == FieldNewImage) {
        std::shared_ptr<app::Project> const project = CurrentProject();
        // Only a new image for the static foreground rebuilds the handles; any new image repaints
        // the canvas.
        if (project && id == project->GetLayerManager()->LayerList()->StaticForegroundId())
            UpdateFromCurrentSection();
        RepaintCanvas();
    } else if (type == DataProject && field == FieldForegroundUnique) {
        UpdateFromCurrentSection();
    }
}

// The handles are not drawn yet: each operation below does nothing until its tool arrives.
void CanvasView::RemoveLayerQuad() {}
void CanvasView::LoadLayerQuad(QUuid const&) {}
void CanvasView::SetLayerQuadVisible(bool) {}
void CanvasView::TransformLayerQuad() {}
void CanvasView::RemoveShadowQuad() {}
void CanvasView::LoadShadowQuad() {}
void CanvasView::SetShadowQuadEnabled(bool) {}
void CanvasView::TransformShadowQuad() {}
void CanvasView::RemoveCropItem() {}
void CanvasView::LoadCropItem() {}
void CanvasView::TransformCropItem() {}
void CanvasView::RemoveMask() {}
void CanvasView::LoadMask(QUuid const&) {}
void CanvasView::TransformMask() {}
void CanvasView::ChangeMaskMode(app::MaskMode) {}
// Reached from Backspace or Delete under the conditions in keyPressEvent.
void CanvasView::RemoveSelectedHandles() {}
void CanvasView::RefreshTextItems() {}
void CanvasView::ClearTextItems() {}
void CanvasView::SetTextItemActive(QUuid const&, bool) {}
// EnableMatteView passes the inverse of its flag here.
void CanvasView::SetTextItemsVisible(bool) {}
void CanvasView::TransformAllTextItems() {}
// keyPressEvent calls this on Escape only while m_isCrossHairShown is set.
void CanvasView::HideDepthOfFieldCrossHair() {}

} // namespace tsr::ui
