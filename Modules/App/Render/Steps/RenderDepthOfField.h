#pragma once

#include "Modules/App/Model/TSerr.h"

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvPoint2F.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}
namespace kvn::image {
class KvAbstractImage;
}

namespace tsr::app {

class BackgroundDepthOfFieldFilterItem;
class DepthOfFieldCompositeItem;
class Project;

namespace helper {

// What the depth of field hands to the engine, in SetDepthOfField's order.
struct DepthOfFieldArguments {
    kvn::image::KvDepthOfFieldType type {};
    kvn::maths::KvPoint2F focusPoint; // picture pixels, y negated
    double angle = 0.0;
    unsigned int radius = 0; // full-size pixels; the engine scales it to the factor
    double spread = 0.0;
    double range = 0.0;
    double transparency = 0.0;
    double length = 0.0; // the larger canvas side in picture pixels
    kvn::maths::KvRect bounds;
    double renderScale = 0.0;
};

// The arguments for a canvas of width x height drawn into `picture`. The item's origin (an offset
// from the canvas centre in fractions of its width and height) becomes the focus point through the
// canvas's place in the window (preview) or the centre of the export picture (export). The item's
// blur is scaled by `scale` in the preview only and kept within the picture's larger side.
DepthOfFieldArguments DepthOfFieldArgumentsFor(DepthOfFieldCompositeItem const& item,
                                               kvn::image::KvAbstractImage const* picture, unsigned int width,
                                               unsigned int height, std::shared_ptr<Project> const& project,
                                               double scale, kvn::maths::KvRect const& canvasRect,
                                               kvn::image::KvDownsampleFactor factor, bool exportRender);
DepthOfFieldArguments DepthOfFieldArgumentsFor(BackgroundDepthOfFieldFilterItem const& item,
                                               kvn::image::KvAbstractImage const* picture, unsigned int width,
                                               unsigned int height, std::shared_ptr<Project> const& project,
                                               double scale, kvn::maths::KvRect const& canvasRect,
                                               kvn::image::KvDownsampleFactor factor, bool exportRender);

// The depth of field of the effect list, or of a background or extra layer right after it was
// composited, rendered in place on the picture. `canvasRect` is the canvas in the picture; `scale`
// the canvas zoom in the preview, 1 in an export. Results: 20 no item; 31 no picture; otherwise 0,
// also for an item that is inactive or disabled (nothing drawn) and whatever the engine did.
TSerr RenderCompositeDepthOfField(std::shared_ptr<DepthOfFieldCompositeItem> const& item,
                                  kvn::image::KvAbstractImage* picture, unsigned int width, unsigned int height,
                                  std::shared_ptr<Project> const& project, double scale,
                                  kvn::maths::KvRect& canvasRect, kvn::KvLookupTables& tables,
                                  kvn::image::KvDownsampleFactor factor, bool exportRender);
TSerr RenderBackgroundDepthOfField(std::shared_ptr<BackgroundDepthOfFieldFilterItem> const& item,
                                   kvn::image::KvAbstractImage* picture, unsigned int width, unsigned int height,
                                   std::shared_ptr<Project> const& project, double scale,
                                   kvn::maths::KvRect& canvasRect, kvn::KvLookupTables& tables,
                                   kvn::image::KvDownsampleFactor factor, bool exportRender);

} // namespace helper
} // namespace tsr::app
