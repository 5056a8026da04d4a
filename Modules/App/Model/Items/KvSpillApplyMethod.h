#pragma once

namespace tsr::app {

// When the render pipeline runs spill suppression. No engine operation takes it, so it lives
// with the item that stores it.
enum KvSpillApplyMethod : int {
    SpillBeforeMasks = 0,
    SpillAfterMasks = 1,
};

} // namespace tsr::app
