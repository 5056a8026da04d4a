#pragma once

#include "Modules/App/Render/RenderCaches.h"

namespace tsr::app::helper {

// The pass-through of a render step that has nothing to do: the source's pixels become the
// destination's, byte for byte, when both have the same size, channel order and eight bits a
// channel. Any other pair (or a missing image) is left alone. True when it copied.
bool CopyImageBuffer(RenderImagePtr const& source, RenderImagePtr const& destination);

} // namespace tsr::app::helper
