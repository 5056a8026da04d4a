#pragma once

namespace tsr::app {

// The kind of a picture layer. Foregrounds live in the foreground list, the other three kinds in
// the image layer list.
enum LayerType : int {
    LayerTypeBackground = 0,
    LayerTypeForeground = 1,
    LayerTypeOverlay = 2,
    LayerTypeImage = 3, // an extra image layer
};

} // namespace tsr::app
