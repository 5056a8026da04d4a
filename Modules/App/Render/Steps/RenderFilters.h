#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderCaches.h"

#include <QRect>

namespace kvn {
class KvLookupTables;
}

namespace tsr::app {

class FilterList;

namespace helper {

// The filter step of a layer: one processor from source into destination runs, in list order,
// every filter item that is active and enabled, except transparency, shadow cast and background
// depth of field, which the canvas composition applies itself. An item counts as taking part even
// when the processor refuses its values. With no item taking part the source is copied into a
// destination of the same size and format byte for byte (any other destination stays as it was).
//
// `scale` is the render scale the items scale their radii by (the canvas zoom for the preview, 1
// for an export); the canvas rectangle is not used by any filter. Results: 0; 31 no source or one
// of 0 x 0, or no destination; 54 a source without eight bits a channel; 55 the processor ran out
// of memory; 35 any other processor failure.
TSerr RenderFilters(RenderImagePtr source, RenderImagePtr destination, FilterList const& filters,
                    kvn::KvLookupTables& tables, QRect const& canvasRect, double scale,
                    kvn::image::KvDownsampleFactor factor);

} // namespace helper
} // namespace tsr::app
