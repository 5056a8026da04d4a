#pragma once

#include "Modules/App/Render/RenderCaches.h"

class QImage;
class QTransform;

namespace tsr::app::helper {

// Draws source into destination through the transform. The colour bytes are drawn as if the
// source were opaque, so transparent pixels never darken the colour; the alpha bytes are those of
// an ordinary draw of the source, with its own alpha, over the destination's former alpha. Where
// the source does not reach, the destination keeps its pixels, so callers clear it first.
//
// The identity transform (a translation of any amount is not one) takes a shortcut: the whole
// destination is cleared and the top-left overlap of the two images copied row by row; a source
// other than 8 bits a channel in channel order 1 is then ignored. `smooth` switches on smooth
// sampling and antialiased edges; the preview passes it at full scale only.
//
// A missing or empty image is nothing to draw. Throws std::bad_alloc when the working copies
// cannot be made; nothing has been drawn then.
void RenderTransforms(RenderImagePtr const& source, RenderImagePtr const& destination, QTransform const& transform,
                      bool smooth);

// The same drawing between two pictures: a finished picture laid into a page or card layout. Both
// are worked on as 32-bit ARGB pictures without padding; a picture in any other form is converted
// first (the destination object then holds the converted picture with the drawing). The
// destination is not cleared.
void TransformImage(QImage& source, QImage& destination, QTransform const& transform, bool smooth);

} // namespace tsr::app::helper
