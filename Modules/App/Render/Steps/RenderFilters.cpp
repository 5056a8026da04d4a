#include "Modules/App/Render/Steps/RenderFilters.h"

#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Render/Steps/CopyImageBuffer.h"
#include "Modules/App/Render/Steps/EngineResult.h"

#include "KvImageEngine/Core/KvAbstractImage.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app::helper {

namespace {

bool TakesPart(AbstractFilterItem const& item)
{
    FilterItemType const type = item.Type();
    return item.IsActive() && item.IsEnabled() && type != FilterItemTransparency && type != FilterItemShadowCast
        && type != FilterItemBackgroundDepthOfField;
}

} // namespace

TSerr RenderFilters(RenderImagePtr source, RenderImagePtr destination, FilterList const& filters,
                    kvn::KvLookupTables& tables, QRect const& /*canvasRect*/, double scale,
                    kvn::image::KvDownsampleFactor factor)
{
    if (!source)
        return TSNoInputImage;
    if (source->BitsPerChannel() != kvn::image::KvBitsPerChannel8)
        return TSNot8BitImage;
    if ((source->Width() == 0 && source->Height() == 0) || !destination)
        return TSNoInputImage;

    kvn::image::KvImageProcessor processor(source, destination, tables, factor);
    int taking = 0;
    for (auto it = filters.Begin(); it != filters.End(); ++it) {
        if (*it && TakesPart(**it)) {
            (*it)->AddToImageProcessor(processor, scale);
            ++taking;
        }
    }
    if (taking > 0)
        return EngineResultToStatus(processor.Render());

    CopyImageBuffer(source, destination);
    return TSSuccess;
}

} // namespace tsr::app::helper
