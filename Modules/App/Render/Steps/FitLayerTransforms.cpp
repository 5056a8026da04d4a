/*
 * Fits an image layer's transformation item to a target's current placement. Each entry point
 * first settles which layer to fit and by which mode: the overlay uses a mode from the caller, and
 * any other layer uses the FitTransformItem in its own transform list. Fit then asks
 * TargetPlacement for the target's Placement, finds the layer's transformation item and passes
 * both to WriteFit, which derives the scale from the layer's pixel size. Nothing is cached, so
 * every call reads the project as it is now. A missing project, manager, settings or item returns
 * false, which callers cannot tell apart from "nothing changed".
 */
#include "Modules/App/Render/Steps/FitLayerTransforms.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tsr::app {

namespace {

// Where the fitted layer must lie: the target's offset fractions and rotation, and its displayed
// size in canvas pixels with the flips of its scale.
struct Placement {
    double translateX = 0.0;
    double translateY = 0.0;
    double rotation = 0.0;
    // Zero means the target has no known size, and WriteFit then leaves the scale at 1.
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool flipX = false;
    bool flipY = false;
};

// Null both when the list has no transformation item and when the item found is of another class;
// callers treat the two cases alike.
std::shared_ptr<TransformationTransformItem> TransformationOf(TransformList const& transforms)
{
    std::shared_ptr<AbstractTransformItem> item;
    if (transforms.GetFilterByType(TransformItemTransformation, item) != TSSuccess)
        return nullptr;
    return std::dynamic_pointer_cast<TransformationTransformItem>(item);
}

// The sign of the scale is dropped here and carried by the flips instead, and ToIntegerInRange
// keeps the result between 0 and the int32 maximum. For example, scale -0.5 over a side of 1920
// gives 960.
std::int64_t DisplayedSide(double scale, int side)
{
    return ToIntegerInRange<std::int64_t>(std::fabs(scale) * side, 0, std::numeric_limits<std::int32_t>::max());
}

// Offset and rotation of `item`; with an image of at least 1 x 1 also its displayed size and flips.
Placement PlacementOf(TransformationTransformItem const& item, QSize const* imageSize)
{
    Placement placement;
    placement.translateX = item.TranslateX();
    placement.translateY = item.TranslateY();
    placement.rotation = item.Rotation();
    // A missing or empty image leaves width and height at 0 and both flips false, so the fitted
    // layer still takes the offset and rotation but keeps scale 1.
    if (imageSize != nullptr && imageSize->width() >= 1 && imageSize->height() >= 1) {
        placement.flipX = item.ScaleX() < 0.0;
        placement.flipY = item.ScaleY() < 0.0;
        placement.width = DisplayedSide(item.ScaleX(), imageSize->width());
        placement.height = DisplayedSide(item.ScaleY(), imageSize->height());
    }
    return placement;
}

// False for FitNone and any value that names no target.
bool TargetPlacement(Project const& project, LayerManager const& manager, FitTo mode, Placement& placement)
{
    switch (mode) {
    // The canvas has no offset, rotation or flip, so only its size in canvas pixels is set.
    case FitToCanvas: {
        Canvas const* canvas = project.GetCanvas();
        placement = Placement();
        placement.width = canvas->Width();
        placement.height = canvas->Height();
        return true;
    }
    case FitToBackground: {
        // The placement is reset first, so missing settings or a missing item still return true
        // with a zero placement. The layer then moves to offset 0 and rotation 0 with scale 1.
        placement = Placement();
        auto const settings = manager.GetLayerSettings(LayerTypeBackground);
        auto const item = settings ? TransformationOf(settings->Transforms()) : nullptr;
        if (!item)
            return true;
        auto const background = manager.GetBackground();
        // An invalid background gives no size, so only its offset and rotation are copied.
        bool const sized = background && background->IsValid();
        placement = PlacementOf(*item, sized ? &background->Dimensions() : nullptr);
        return true;
    }
    case FitToForeground: {
        placement = Placement();
        auto const settings = manager.GetForegroundSettings();
        auto const item = settings ? TransformationOf(settings->Transforms()) : nullptr;
        if (!item)
            return true;
        std::shared_ptr<ForegroundImageLayer> foreground;
        // Only the current foreground counts. A null id means there is no image to size by.
        if (!manager.CurrentForegroundId().isNull())
            foreground = manager.GetForeground(manager.CurrentForegroundId());
        placement = PlacementOf(*item, foreground ? &foreground->Dimensions() : nullptr);
        return true;
    }
    // This branch also covers FitNone.
    default:
        return false;
    }
}

// Each axis is stretched on its own. A target of 1920 x 1080 over a layer of 960 x 540 gives scale
// 2 x 2, and a flipped target negates the matching scale.
bool WriteFit(Placement const& target, QSize const& layerSize, TransformationTransformItem& item)
{
    double scaleX = 1.0;
    double scaleY = 1.0;
    // Both sizes must be at least 1 on each side; otherwise the scale stays 1 and no division by
    // zero can happen.
    if (layerSize.width() >= 1 && layerSize.height() >= 1 && target.width >= 1 && target.height >= 1) {
        scaleX = static_cast<double>(target.width) / layerSize.width();
        scaleY = static_cast<double>(target.height) / layerSize.height();
        if (target.flipX)
            scaleX = -scaleX;
        if (target.flipY)
            scaleY = -scaleY;
    }

    bool changed = false;
    // These are exact comparisons, and each group is written only when a value in it differs. An
    // unchanged fit therefore returns false.
    if (item.TranslateX() != target.translateX || item.TranslateY() != target.translateY) {
        item.SetTranslateX(target.translateX);
        item.SetTranslateY(target.translateY);
        changed = true;
    }
    if (item.ScaleX() != scaleX || item.ScaleY() != scaleY) {
        item.SetScaleX(scaleX);
        item.SetScaleY(scaleY);
        changed = true;
    }
    if (item.Rotation() != target.rotation) {
        item.SetRotation(target.rotation);
        changed = true;
    }
    return changed;
}

// The target is resolved first, so an unknown mode returns false before the layer's item is looked
// up.
bool Fit(Project const& project, LayerManager const& manager, FitTo mode, ImageLayer const& layer,
         std::shared_ptr<ImageLayerSettings> const& settings)
{
    Placement target;
    if (!TargetPlacement(project, manager, mode, target))
        return false;
    auto const item = settings ? TransformationOf(settings->Transforms()) : nullptr;
    if (!item)
        return false;
    return WriteFit(target, layer.Dimensions(), *item);
}

} // namespace

bool FitOverlayToTransform(std::shared_ptr<Project> const& project, FitTo mode)
{
    if (!project)
        return false;
    auto const manager = project->GetLayerManager();
    auto const overlay = manager ? manager->GetOverlay() : nullptr;
    if (!overlay)
        return false;
    // The overlay's own fit item is not read; the caller's mode decides.
    return Fit(*project, *manager, mode, *overlay, manager->GetLayerSettings(LayerTypeOverlay));
}

bool FitLayerToTransform(std::shared_ptr<Project> const& project, std::shared_ptr<ImageLayer> const& layer)
{
    if (!project || !layer)
        return false;
    auto const manager = project->GetLayerManager();
    if (!manager)
        return false;
    auto const settings = manager->GetLayerSettings(layer->Id());
    if (!settings)
        return false;
    std::shared_ptr<AbstractTransformItem> found;
    // A list without a fit item, or with one of another class, gives false and leaves the layer
    // untouched.
    if (settings->Transforms().GetFilterByType(TransformItemFit, found) != TSSuccess)
        return false;
    auto const fit = std::dynamic_pointer_cast<FitTransformItem>(found);
    if (!fit)
        return false;
    return Fit(*project, *manager, fit->Fit(), *layer, settings);
}

} // namespace tsr::app
