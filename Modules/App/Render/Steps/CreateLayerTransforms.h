#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QSize>
#include <QTransform>

#include <memory>

namespace tsr::app {

class Project;
class TransformList;

namespace helper {

// The transform that draws a layer image of imageSize (at the factor's scale) into the window:
// the canvas's place in the window, then the layer's placement from the first transformation item
// of its list. A list without such an item, or no project, gives the identity: the image is then
// drawn unmoved from the top-left corner.
QTransform CreateCanvasTransform(std::shared_ptr<Project> const& project, QSize const& imageSize,
                                 TransformList const& transforms, kvn::image::KvDownsampleFactor factor);

// The transform that draws a full-size layer image into an export picture of exportSize: the move
// to the picture's centre, then the layer's placement. The same fallbacks as above.
QTransform CreateExportTransform(std::shared_ptr<Project> const& project, QSize const& imageSize,
                                 QSize const& exportSize, TransformList const& transforms);

} // namespace helper
} // namespace tsr::app
