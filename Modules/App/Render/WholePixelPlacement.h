#pragma once

#include "Modules/App/Render/RenderCaches.h"

class QTransform;

namespace tsr::app {

// The common case of drawing a layer through its transform: a move by whole pixels (a photograph
// placed unscaled and unrotated). Every pixel of the destination is written, by rows on all
// processor cores for pictures of a megapixel or more: the source's pixel where the moved source
// covers it, transparent black (all bytes 0) elsewhere. That is exactly what clearing the destination and drawing the source through the
// transform with RenderTransforms gives, without the painter's working copies.
//
// Returns false, writing nothing, for any other transform and for images that are not 8-bit
// images in channel order 1; the caller then clears and draws as usual. Throws std::runtime_error
// when a worker thread cannot be started or joined.
bool PlaceAtWholePixels(RenderImagePtr const& source, RenderImagePtr const& destination, QTransform const& transform);

} // namespace tsr::app
