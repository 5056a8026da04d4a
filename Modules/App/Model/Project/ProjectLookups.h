/*
 * Declares free lookup functions that take a project by shared pointer and reach into its model.
 * Only the mask and text list lookups return data; they hand out raw pointers into objects the
 * project's layer manager owns, so a caller must neither delete them nor keep them past a change
 * of foreground settings. The other functions share one shape, a project plus an optional item
 * name, and return typed shared pointers to transform, key, filter and composite items. Every item
 * type is only forward-declared, so including this header pulls in no model definitions.
 */
#pragma once

#include <QString>

#include <memory>

namespace tsr::app {

// Forward declarations are enough because every function passes these types only through pointers.
class AutoColorDifferenceKeyItem;
class ContrastFilterItem;
class CropKeyItem;
class DepthOfFieldCompositeItem;
class FitTransformItem;
class HueShiftFilterItem;
class MaskList;
class Project;
class SharpenFilterItem;
class SoftFocusCompositeItem;
class TextList;
class TintCompositeItem;
class TransformationTransformItem;
class VignetteCompositeItem;

// The masks and text items of the current foreground's settings. The list belongs to those
// settings and stays valid while the layer manager keeps them. Null for a null project or a
// project whose layer manager has no foreground settings (one never loaded).
MaskList* GetMaskList(std::shared_ptr<Project> project);
// Same lifetime and null rules as GetMaskList, pointing at the text items of the same settings.
TextList* GetTextList(std::shared_ptr<Project> project);

// Kept for callers of an older interface: each answers null and does nothing.
std::shared_ptr<TransformationTransformItem> GetForegroundTransformation(std::shared_ptr<Project> project);
std::shared_ptr<TransformationTransformItem> GetForegroundTransformation(std::shared_ptr<Project> project,
                                                                         QString const& name);
std::shared_ptr<TransformationTransformItem> GetBackgroundTransformation(std::shared_ptr<Project> project);
std::shared_ptr<TransformationTransformItem> GetBackgroundTransformation(std::shared_ptr<Project> project,
                                                                         QString const& name);
std::shared_ptr<TransformationTransformItem> GetOverlayTransformation(std::shared_ptr<Project> project);
std::shared_ptr<TransformationTransformItem> GetOverlayTransformation(std::shared_ptr<Project> project,
                                                                      QString const& name);
std::shared_ptr<FitTransformItem> GetOverlayFitTransform(std::shared_ptr<Project> project);
std::shared_ptr<FitTransformItem> GetOverlayFitTransform(std::shared_ptr<Project> project, QString const& name);
std::shared_ptr<DepthOfFieldCompositeItem> GetDepthOfField(std::shared_ptr<Project> project);
std::shared_ptr<DepthOfFieldCompositeItem> GetDepthOfField(std::shared_ptr<Project> project, QString const& name);
std::shared_ptr<CropKeyItem> GetCrop(std::shared_ptr<Project> project);
std::shared_ptr<CropKeyItem> GetCrop(std::shared_ptr<Project> project, QString const& name);
// Unlike its neighbours, GetAutoKey has only the named form; there is no overload without a name.
std::shared_ptr<AutoColorDifferenceKeyItem> GetAutoKey(std::shared_ptr<Project> project, QString const& name);
// The filter and composite lookups from here on have no named form.
std::shared_ptr<ContrastFilterItem> GetForegroundContrast(std::shared_ptr<Project> project);
std::shared_ptr<HueShiftFilterItem> GetForegroundHueShift(std::shared_ptr<Project> project);
std::shared_ptr<SharpenFilterItem> GetForegroundSharpen(std::shared_ptr<Project> project);
std::shared_ptr<ContrastFilterItem> GetBackgroundContrast(std::shared_ptr<Project> project);
std::shared_ptr<HueShiftFilterItem> GetBackgroundHueShift(std::shared_ptr<Project> project);
std::shared_ptr<SharpenFilterItem> GetBackgroundSharpen(std::shared_ptr<Project> project);
std::shared_ptr<SoftFocusCompositeItem> GetSoftFocus(std::shared_ptr<Project> project);
std::shared_ptr<VignetteCompositeItem> GetVignette(std::shared_ptr<Project> project);
std::shared_ptr<TintCompositeItem> GetTint(std::shared_ptr<Project> project);

} // namespace tsr::app
