/*
 * Hands RenderItemPass the KvImageProcessor engine, the filter list, TakesPart as the test for
 * which items run, and a queue step that adds each item at the render scale. canvasRect is
 * accepted but ignored.
 */
#include "Modules/App/Render/Steps/RenderFilters.h"

#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Render/Steps/RenderItemPass.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app::helper {

namespace {

bool TakesPart(AbstractFilterItem const& item)
{
    FilterItemType const type = item.Type();
    // An inactive or disabled item is skipped just as the excluded types are.
    return item.IsActive() && item.IsEnabled() && type != FilterItemTransparency && type != FilterItemShadowCast
        && type != FilterItemBackgroundDepthOfField;
}

} // namespace

TSerr RenderFilters(RenderImagePtr source, RenderImagePtr destination, FilterList const& filters,
                    kvn::KvLookupTables& tables, QRect const& /*canvasRect*/, double scale,
                    kvn::image::KvDownsampleFactor factor)
{
    return RenderItemPass<kvn::image::KvImageProcessor>(
        source, destination, filters, tables, factor, TakesPart,
        [&](AbstractFilterItem const& item, kvn::image::KvImageProcessor& processor) {
            // Each item queues its own settings into the shared processor, and the pass renders
            // them together once.
            item.AddToImageProcessor(processor, scale);
        });
}

} // namespace tsr::app::helper
