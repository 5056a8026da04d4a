#pragma once

namespace tsr::app {

// The reference a layer is fitted to; FitNone leaves the placement as the user set it.
enum FitTo : int {
    FitToCanvas = 0,
    FitToBackground = 1,
    FitToForeground = 2,
    FitNone = 3,
};

} // namespace tsr::app
