#pragma once

namespace tsr::app {

// Numbers the effect item classes; project files name items by element, never by this value.
enum CompositeItemType : int {
    CompositeItemTint = 0,
    CompositeItemVignette = 1,
    CompositeItemDepthOfField = 2,
    CompositeItemSoftFocus = 3,
    CompositeItemThreeStripColor = 4,
    CompositeItemBleachBypass = 5,
};

} // namespace tsr::app
