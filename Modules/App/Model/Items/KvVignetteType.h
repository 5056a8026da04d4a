#pragma once

namespace tsr::app {

// The vignette editor's preset. It is stored and saved with the item but never reaches the
// engine, so it lives with the item.
enum KvVignetteType : int {
    VignetteLight = 0,
    VignetteNormal = 1,
    VignetteBold = 2,
};

} // namespace tsr::app
