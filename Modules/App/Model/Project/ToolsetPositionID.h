#pragma once

namespace tsr::app {

// The side of the main window on which the toolset bar stands.
enum ToolsetPositionID : int {
    ToolsetLeft = 0,
    ToolsetRight = 1,
};

} // namespace tsr::app
