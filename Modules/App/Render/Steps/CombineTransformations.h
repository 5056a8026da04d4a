#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QTransform>

#include <memory>

namespace tsr::app {

class Project;
class TransformationTransformItem;

// The three pieces from which the transform of every layer image is built. Each one appends its
// operations to T in the Qt manner: they act on a point before whatever T already held. Sizes are
// in pixels; the canvas size is always the full composition size and is scaled by the factor's
// value inside. The layer placement must therefore be appended last.

// The layer's own placement: the image centre moved to the origin, scaled (a negative factor
// flips that axis), rotated by the item's degrees and moved by the item's offset. The offset is
// the item's fraction of the layer's travel: half the canvas plus half the scaled image, in whole
// pixels, so a fraction of 1 just takes the unrotated image off the canvas. A null item leaves T
// as it was.
void CombineLayerTransformation(TransformationTransformItem const* item, unsigned int imageWidth,
                                unsigned int imageHeight, unsigned int canvasWidth, unsigned int canvasHeight,
                                QTransform& transform, kvn::image::KvDownsampleFactor factor);

// The move to the centre of a picture of width x height (at the factor's scale, not rounded).
void CombineCanvasTransformation(unsigned int width, unsigned int height, QTransform& transform,
                                 kvn::image::KvDownsampleFactor factor);

// The canvas's place in the window: a canvas point p lands at centre + zoom x (position + p), the
// centre and the pan scaled to the factor and truncated to whole pixels. Without a project T
// stays as it was.
void CombineWorkspaceTransformation(std::shared_ptr<Project> project, QTransform& transform,
                                    kvn::image::KvDownsampleFactor factor);

} // namespace tsr::app
