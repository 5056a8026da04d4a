#pragma once

namespace tsr::app {

// Numbers the key item classes; project files name items by element, never by this value.
enum KeyItemType : int {
    KeyItemYuvBlur = 0,
    KeyItemAutoColorDifference = 1,
    KeyItemSpillSuppression = 2,
    KeyItemCrop = 3,
    KeyItemLightSpill = 4,
    KeyItemAlphaSuperContrast = 6,
    KeyItemAlphaBlur = 7,
    KeyItemErode = 8,
};

} // namespace tsr::app
