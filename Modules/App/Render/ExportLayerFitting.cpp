/*
 * Rewrites the transformation item of an extra layer or the overlay so that the layer covers the
 * target its fit item names. Both public functions find the layer manager and pass the layer to
 * Fit. Fit reads the layer's settings for the given foreground. It asks TargetFor for the offsets,
 * rotation, displayed size and mirroring of the canvas, the background or the foreground. It then
 * turns that size into a scale relative to the layer's own dimensions. Nothing is written unless
 * the settings, the fit item, a recognised fit mode and the transformation item all exist.
 */
#include "Modules/App/Render/ExportLayerFitting.h"

#include "Modules/App/Render/CompositeRenderChecks.h"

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

// Where the fitted layer must lie: the target's offsets and rotation, and its displayed size in
// whole pixels with the mirroring of its scale.
struct FitTarget {
    double offsetX = 0.0;
    double offsetY = 0.0;
    double rotation = 0.0;
    // A width or height of 0 means there is no size to fit to; Fit then leaves both scales at 1.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Set when the target's scale is negative, so that the fitted layer is flipped the same way.
    bool mirrorX = false;
    bool mirrorY = false;
};

using composite::FirstOfType;

std::int64_t DisplayedSide(int side, double scale)
{
    // fabs drops the sign, which is carried separately as mirroring. The product is converted by
    // ToIntegerInRange with the bounds 0 and the int32 maximum. For example, side 800 at scale
    // -0.5 gives 400.
    return ToIntegerInRange<std::int64_t>(side * std::fabs(scale), 0, std::numeric_limits<std::int32_t>::max());
}

// The target's offsets and rotation; its size and mirroring only when `size` has both sides above 0.
FitTarget TargetOf(TransformationTransformItem const& placement, QSize const* size)
{
    FitTarget target;
    target.offsetX = placement.TranslateX();
    target.offsetY = placement.TranslateY();
    target.rotation = placement.Rotation();
    // With a missing or empty size, the layer still takes the offsets and rotation. Width and
    // height stay 0, so its scale becomes 1 and it is not mirrored.
    if (size != nullptr && size->width() > 0 && size->height() > 0) {
        target.mirrorX = placement.ScaleX() < 0.0;
        target.mirrorY = placement.ScaleY() < 0.0;
        target.width = DisplayedSide(size->width(), placement.ScaleX());
        target.height = DisplayedSide(size->height(), placement.ScaleY());
    }
    return target;
}

// False for "no fit" and every value that names no target.
bool TargetFor(FitTo mode, LayerManager const& manager, std::shared_ptr<ForegroundImageLayer> const& foreground,
               int width, int height, FitTarget& target)
{
    // When there is no foreground, a null QUuid is passed to the settings lookups.
    QUuid const foregroundId = foreground ? foreground->Id() : QUuid();
    // Every case starts from zero offsets and rotation, no size and no mirroring, so a target that
    // cannot be found resets the layer instead of keeping old values.
    target = FitTarget();
    switch (mode) {
    // The canvas target has only a size: the fitted layer ends up centred, unrotated and
    // unmirrored.
    case FitToCanvas:
        target.width = width;
        target.height = height;
        return true;
    case FitToBackground: {
        // A project without a background layer fits like one without a picture: nothing to take.
        std::shared_ptr<ImageLayer> const background = manager.GetBackground();
        auto const settings = background ? manager.GetLayerSettings(background->Id(), foregroundId) : nullptr;
        auto const placement = settings ? FirstOfType<TransformationTransformItem>(settings->Transforms(),
                                                                                    TransformItemTransformation)
                                        : nullptr;
        if (placement)
            target = TargetOf(*placement, background->IsValid() ? &background->Dimensions() : nullptr);
        return true;
    }
    case FitToForeground: {
        // Without a foreground the target stays at its defaults. Returning true still makes Fit
        // write offset 0, scale 1 and rotation 0.
        if (!foreground)
            return true;
        auto const settings = manager.GetForegroundSettings(foregroundId);
        auto const placement = settings ? FirstOfType<TransformationTransformItem>(settings->Transforms(),
                                                                                    TransformItemTransformation)
                                        : nullptr;
        // The foreground's stored size counts whether or not its picture is loaded.
        if (placement)
            target = TargetOf(*placement, &foreground->Dimensions());
        return true;
    }
    // Reached for "no fit" and for any other value, so Fit leaves the layer unchanged.
    default:
        return false;
    }
}

void Fit(LayerManager const& manager, ImageLayer const& layer, std::shared_ptr<ForegroundImageLayer> const& foreground,
         int width, int height)
{
    std::shared_ptr<ImageLayerSettings> const settings =
        manager.GetLayerSettings(layer.Id(), foreground ? foreground->Id() : QUuid());
    if (!settings)
        return;
    auto const fit = FirstOfType<FitTransformItem>(settings->Transforms(), TransformItemFit);
    FitTarget target;
    // A layer without a fit item, or with a mode that names no target, keeps its transformation as
    // it is.
    if (!fit || !TargetFor(fit->Fit(), manager, foreground, width, height, target))
        return;

    double scaleX = 1.0;
    double scaleY = 1.0;
    QSize const size = layer.Dimensions();
    // Example: a layer of 400x300 fitted to an 800x600 target mirrored on x gets scaleX -2 and
    // scaleY 2. If either side of either size is below 1, both scales stay 1.
    if (size.width() >= 1 && size.height() >= 1 && target.width >= 1 && target.height >= 1) {
        // Each axis is scaled on its own, so the layer takes the target's aspect ratio, not its
        // own.
        scaleX = double(target.width) / size.width();
        scaleY = double(target.height) / size.height();
        if (target.mirrorX)
            scaleX = -scaleX;
        if (target.mirrorY)
            scaleY = -scaleY;
    }

    // This is the layer's own transformation item in the same settings, separate from the fit item
    // read above.
    auto const placement = FirstOfType<TransformationTransformItem>(settings->Transforms(), TransformItemTransformation);
    if (!placement)
        return;
    // All five values are written together, so a target that was not found still replaces the
    // earlier placement with the defaults.
    placement->SetTranslateX(target.offsetX);
    placement->SetTranslateY(target.offsetY);
    placement->SetScaleX(scaleX);
    placement->SetScaleY(scaleY);
    placement->SetRotation(target.rotation);
}

} // namespace

void UpdateLayerTransform(std::shared_ptr<Project> const& project, std::shared_ptr<ImageLayer> const& layer,
                          std::shared_ptr<ForegroundImageLayer> const& foreground, int width, int height)
{
    // A null project, or a project without a layer manager, leaves nothing to fit.
    std::shared_ptr<LayerManager> const manager = project ? project->GetLayerManager() : nullptr;
    if (!manager || !layer)
        return;
    Fit(*manager, *layer, foreground, width, height);
}

void UpdateOverlayTransform(std::shared_ptr<Project> const& project,
                            std::shared_ptr<ForegroundImageLayer> const& foreground, int width, int height)
{
    std::shared_ptr<LayerManager> const manager = project ? project->GetLayerManager() : nullptr;
    // The overlay is looked up only when a manager exists, so one null check here covers both the
    // missing manager and a missing overlay.
    std::shared_ptr<ImageLayer> const overlay = manager ? manager->GetOverlay() : nullptr;
    if (!overlay)
        return;
    Fit(*manager, *overlay, foreground, width, height);
}

} // namespace tsr::app
