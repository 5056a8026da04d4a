#pragma once

namespace tsr::app {

// The preset that placed a shadow's quadrilateral. Only the canvas and the shadow panel use it;
// the render reads the corners themselves, so no engine call takes it. Files may hold other
// numbers, which are kept as they are.
enum KvShadowCastShape : int {
    ShadowCastRight = 0,
    ShadowCastLeft = 1,
    ShadowCastDrop = 2,
    ShadowCastForward = 3,
};

} // namespace tsr::app
