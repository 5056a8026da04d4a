#pragma once

#include "Modules/App/Model/TSerr.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QRect>

#include <memory>

namespace kvn {
class KvLookupTables;
}
namespace kvn::image {
class KvImage8;
}

namespace tsr::app {

class CompositeList;
class Project;

namespace helper {

// The effect step on the composed picture, in place: every effect item that is active and enabled,
// in list order, each with a processor and a render of its own, so each one sees the result of
// those before it. A depth-of-field item runs as RenderCompositeDepthOfField, whose result is not
// looked at. The first failing effect ends the walk: 55 when it ran out of memory, 35 otherwise,
// and the picture keeps what the earlier effects (and the failed one) did.
//
// width and height are the canvas size in full-size pixels; canvasRect is the canvas in the
// picture (its corners inclusive, as QRect holds them); scale the canvas zoom in the preview, 1
// in an export. 0 when every effect rendered; 31 without a picture.
TSerr RenderEffects(std::shared_ptr<Project> const& project, kvn::image::KvImage8* picture, int width, int height,
                    CompositeList const& effects, kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor,
                    QRect const& canvasRect, double scale, bool exportRender);

} // namespace helper
} // namespace tsr::app
