#pragma once

namespace tsr::app {

// Numbers the filter item classes; project files name items by element, never by this value.
enum FilterItemType : int {
    FilterItemBrightness = 0,
    FilterItemContrast = 1,
    FilterItemSaturation = 2,
    FilterItemSuperContrast = 3,
    FilterItemColorTemperature = 4,
    FilterItemColorBalance = 5,
    FilterItemHueColorize = 6,
    FilterItemHueShift = 7,
    FilterItemTransparency = 8,
    FilterItemBlur = 9,
    FilterItemMirror = 10,
    FilterItemSharpen = 11,
    FilterItemSilhouette = 12,
    FilterItemShadowCast = 13,
    FilterItemBackgroundDepthOfField = 14,
    FilterItemDefocus = 15,
    FilterItemDiffuse = 16,
};

} // namespace tsr::app
