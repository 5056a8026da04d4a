#pragma once

namespace tsr::app {

enum ToolsetStateID : int {
    ToolsetExpanded = 0,  // labels shown
    ToolsetMinimised = 1,
};

} // namespace tsr::app
