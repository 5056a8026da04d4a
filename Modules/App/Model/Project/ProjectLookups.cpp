/*
 * Resolves lookups of foreground list data through the project's layer manager.
 * CurrentForegroundSettings is the shared first step: it stops at a null project and otherwise
 * asks the layer manager for its foreground settings, which may themselves be null. GetMaskList
 * and GetTextList then take the address of a list held inside those settings, so the raw pointer
 * they return outlives the local shared_ptr only because the settings object is kept elsewhere.
 * The remaining lookups take no step at all and answer null whatever project or name they are
 * given.
 */
#include "Modules/App/Model/Project/ProjectLookups.h"

#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

namespace tsr::app {

namespace {

// Shared by both list lookups so the null-project check lives in one place; a null result means
// either no project or no foreground settings in its layer manager.
std::shared_ptr<ForegroundImageLayerSettings> CurrentForegroundSettings(std::shared_ptr<Project> const& project)
{
    if (!project)
        return nullptr;
    return project->GetLayerManager()->GetForegroundSettings();
}

} // namespace

MaskList* GetMaskList(std::shared_ptr<Project> project)
{
    std::shared_ptr<ForegroundImageLayerSettings> const settings = CurrentForegroundSettings(project);
    // Masks() yields an lvalue, so the pointer addresses the list inside the settings object
    // rather than a copy, and no ownership passes to the caller.
    return settings ? &settings->Masks() : nullptr;
}

TextList* GetTextList(std::shared_ptr<Project> project)
{
    std::shared_ptr<ForegroundImageLayerSettings> const settings = CurrentForegroundSettings(project);
    // Same path as GetMaskList but for the text items, so both pointers refer into the same
    // settings object.
    return settings ? &settings->TextItems() : nullptr;
}

// These overloads ignore both the project and the name, so a caller gets null even for a fully
// loaded project and must handle it.
std::shared_ptr<TransformationTransformItem> GetForegroundTransformation(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<TransformationTransformItem> GetForegroundTransformation(std::shared_ptr<Project>, QString const&)
{
    return nullptr;
}
std::shared_ptr<TransformationTransformItem> GetBackgroundTransformation(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<TransformationTransformItem> GetBackgroundTransformation(std::shared_ptr<Project>, QString const&)
{
    return nullptr;
}
std::shared_ptr<TransformationTransformItem> GetOverlayTransformation(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<TransformationTransformItem> GetOverlayTransformation(std::shared_ptr<Project>, QString const&)
{
    return nullptr;
}
std::shared_ptr<FitTransformItem> GetOverlayFitTransform(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<FitTransformItem> GetOverlayFitTransform(std::shared_ptr<Project>, QString const&) { return nullptr; }
std::shared_ptr<DepthOfFieldCompositeItem> GetDepthOfField(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<DepthOfFieldCompositeItem> GetDepthOfField(std::shared_ptr<Project>, QString const&) { return nullptr; }
std::shared_ptr<CropKeyItem> GetCrop(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<CropKeyItem> GetCrop(std::shared_ptr<Project>, QString const&) { return nullptr; }
std::shared_ptr<AutoColorDifferenceKeyItem> GetAutoKey(std::shared_ptr<Project>, QString const&) { return nullptr; }
std::shared_ptr<ContrastFilterItem> GetForegroundContrast(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<HueShiftFilterItem> GetForegroundHueShift(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<SharpenFilterItem> GetForegroundSharpen(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<ContrastFilterItem> GetBackgroundContrast(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<HueShiftFilterItem> GetBackgroundHueShift(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<SharpenFilterItem> GetBackgroundSharpen(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<SoftFocusCompositeItem> GetSoftFocus(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<VignetteCompositeItem> GetVignette(std::shared_ptr<Project>) { return nullptr; }
std::shared_ptr<TintCompositeItem> GetTint(std::shared_ptr<Project>) { return nullptr; }

} // namespace tsr::app
