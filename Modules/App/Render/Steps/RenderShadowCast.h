#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderCaches.h"

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvQuad.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}
namespace kvn::image {
class KvImage8;
}

namespace tsr::app {

class ForegroundImageLayerSettings;
class Project;
class ShadowCastFilterItem;

namespace helper {

// What the shadow hands to the compositor, in AddShadowCastLayer's order.
struct ShadowCastArguments {
    kvn::maths::KvRect sourceRect; // the part of the shadow image that casts
    kvn::maths::KvQuad targetQuad; // picture pixels: top left, top right, bottom right, bottom left
    unsigned int blur = 0;         // full-size pixels; the compositor scales it to the factor
    double opacity = 0.0;
    kvn::image::KvPixel8_RGB colour;
    kvn::image::KvBlendMode mode = kvn::image::BlendNormal;
    bool backgroundShown = false; // the project's background exists, holds a picture and is on
};

// The arguments for casting the shadow of `shadowImage` (the keyed foreground at the factor, its
// masks and crop applied) onto `picture`. The quadrilateral, stored in full-size foreground
// pixels, is mapped exactly as the foreground itself is drawn: through the canvas's place in the
// window (preview) or the centre of the export picture (export), then the foreground's placement.
// The crop item, when active and enabled, limits the casting part. The blur is scaled by the
// canvas zoom in the preview only and kept within the picture's larger side.
// 0; 21 the settings hold no transformation item; 19 no crop item.
TSerr ShadowCastArgumentsFor(ShadowCastFilterItem const& item, ForegroundImageLayerSettings const& settings,
                             kvn::image::KvAbstractImage const& shadowImage, kvn::image::KvAbstractImage const& picture,
                             std::shared_ptr<Project> const& project, kvn::image::KvDownsampleFactor factor,
                             bool exportRender, ShadowCastArguments& arguments);

// Casts the shadow onto the picture in place; the item's own enabled and active flags are the
// caller's business. 0; 21 and 19 as above (the picture untouched); 31 a missing image; nothing
// to do (0) without an item, settings or project; 55 the compositor ran out of memory; 43 any
// other compositor failure (the picture may hold part of the shadow).
TSerr RenderShadowCast(std::shared_ptr<ShadowCastFilterItem> const& item,
                       std::shared_ptr<ForegroundImageLayerSettings> const& settings, RenderImagePtr shadowImage,
                       kvn::image::KvImage8* picture, std::shared_ptr<Project> const& project,
                       kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor, bool exportRender);

} // namespace helper
} // namespace tsr::app
