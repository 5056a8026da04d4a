/*
 * Walks the composite list over one picture. Each plain effect gets its own processor and render,
 * while depth of field is routed to RenderCompositeDepthOfField. canvasRect is converted once for
 * the plain effects. Depth of field gets a fresh copy on each visit because it takes the rectangle
 * by non-const reference.
 */
#include "Modules/App/Render/Steps/RenderEffects.h"

#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Render/Steps/EngineResult.h"
#include "Modules/App/Render/Steps/RenderDepthOfField.h"

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvMaths/KvRect.h"

#include <algorithm>

namespace tsr::app::helper {

namespace {

kvn::maths::KvRect ToKvRect(QRect const& rect)
{
    // QRect keeps right and bottom inclusive, so a 100 x 50 rectangle at the origin becomes the
    // corners (0, 0) and (99, 49).
    return kvn::maths::KvRect(kvn::maths::KvPoint2(rect.left(), rect.top()),
                              kvn::maths::KvPoint2(rect.right(), rect.bottom()));
}

unsigned int Side(int side)
{
    // A negative size becomes 0 instead of wrapping round to a huge unsigned value.
    return static_cast<unsigned int>(std::max(side, 0));
}

} // namespace

TSerr RenderEffects(std::shared_ptr<Project> const& project, kvn::image::KvImage8* picture, int width, int height,
                    CompositeList const& effects, kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor,
                    QRect const& canvasRect, double scale, bool exportRender)
{
    if (picture == nullptr)
        return TSNoInputImage;
    kvn::maths::KvRect const bounds = ToKvRect(canvasRect);

    for (auto it = effects.Begin(); it != effects.End(); ++it) {
        auto const& item = *it;
        if (!item || !item->IsActive() || !item->IsEnabled())
            continue;

        if (item->Type() == CompositeItemDepthOfField) {
            auto const depth = std::dynamic_pointer_cast<DepthOfFieldCompositeItem>(item);
            // This is a fresh copy, so whatever the depth-of-field call does to its rectangle
            // cannot reach bounds or later items.
            kvn::maths::KvRect depthBounds = ToKvRect(canvasRect);
            RenderCompositeDepthOfField(depth, picture, Side(width), Side(height), project, scale, depthBounds,
                                        tables, factor, exportRender);
            continue;
        }

        kvn::image::KvImageProcessor processor(picture, picture, tables, factor);
        item->AddToImageProcessor(processor, bounds, scale);
        // An engine failure ends the walk at once, and later items are not run.
        if (TSerr const status = EngineResultToStatus(processor.Render()); status != TSSuccess)
            return status;
    }
    return TSSuccess;
}

} // namespace tsr::app::helper
