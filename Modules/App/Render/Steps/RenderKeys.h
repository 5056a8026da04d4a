#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderCaches.h"

namespace kvn {
class KvLookupTables;
}

namespace tsr::app {

class KeyList;

namespace helper {

// The key step: one keyer from source into destination runs, in list order, every key item that
// is active and enabled, except spill suppression and light spill, which have passes of their
// own. An item counts as taking part even when the keyer refuses its values. With no item taking
// part the source is copied into a destination of the same size and format byte for byte (any
// other destination stays as it was) and the result is 0.
//
// `scale` is the render scale the items scale their distances by (the canvas zoom for the
// preview, 1 for an export). Results: 0; 31 no source or one of 0 x 0, or no destination; 54 a
// source without eight bits a channel; 55 the keyer ran out of memory; 35 any other keyer failure.
TSerr RenderKeys(RenderImagePtr source, RenderImagePtr destination, KeyList const& keys, kvn::KvLookupTables& tables,
                 double scale, kvn::image::KvDownsampleFactor factor);

} // namespace helper
} // namespace tsr::app
