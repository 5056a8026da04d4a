#pragma once

#include "Modules/App/Model/Items/KvSpillApplyMethod.h"
#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderCaches.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace tsr::app {

class ImageLayer;
class KeyList;

namespace helper {

// Where the foreground's spill pass runs: the apply method of the first spill suppression item,
// whatever its flags (0 before the masks, at the transform stage; 1 after them, at the filter
// stage); 0 when the list has none.
KvSpillApplyMethod SpillSuppressionApplyMethod(KeyList const& keys);

// The spill pass, in place on `image` (the foreground drawn into the window), when the first spill
// suppression item is active and enabled. The screen channel follows the colour-difference key's
// colour; "automatic" takes the colour detected in the foreground's picture, and blue there means
// the blue channel, anything else green. Results: 0 (also when the item is off, and whatever the
// engine did); 19 the list has no spill suppression item; 31 no image.
TSerr RenderSpillSuppression(std::shared_ptr<ImageLayer> const& layer, RenderImagePtr image, KeyList const& keys,
                             kvn::KvLookupTables& tables);

} // namespace helper
} // namespace tsr::app
