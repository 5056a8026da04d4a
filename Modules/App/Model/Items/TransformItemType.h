#pragma once

namespace tsr::app {

// Numbers the transform item classes; project files name items by element, never by this value.
enum TransformItemType : int {
    TransformItemTransformation = 0,
    TransformItemFit = 1,
};

} // namespace tsr::app
