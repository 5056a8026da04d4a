#include "Modules/App/Render/Steps/RenderKeys.h"

#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Render/Steps/CopyImageBuffer.h"
#include "Modules/App/Render/Steps/EngineResult.h"

#include "KvImageEngine/Core/KvAbstractImage.h"
#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app::helper {

namespace {

bool TakesPart(AbstractKeyItem const& item)
{
    // Spill suppression runs on the window image and light spill in the canvas composition.
    KeyItemType const type = item.Type();
    return item.IsActive() && item.IsEnabled() && type != KeyItemSpillSuppression && type != KeyItemLightSpill;
}

} // namespace

TSerr RenderKeys(RenderImagePtr source, RenderImagePtr destination, KeyList const& keys, kvn::KvLookupTables& tables,
                 double scale, kvn::image::KvDownsampleFactor factor)
{
    if (!source)
        return TSNoInputImage;
    if (source->BitsPerChannel() != kvn::image::KvBitsPerChannel8)
        return TSNot8BitImage;
    if ((source->Width() == 0 && source->Height() == 0) || !destination)
        return TSNoInputImage;

    kvn::image::KvImageKeyer keyer(source, destination, tables, factor);
    int taking = 0;
    for (auto it = keys.Begin(); it != keys.End(); ++it) {
        if (*it && TakesPart(**it)) {
            (*it)->AddToImageKeyer(keyer, scale);
            ++taking;
        }
    }
    if (taking > 0)
        return EngineResultToStatus(keyer.Render());

    CopyImageBuffer(source, destination);
    return TSSuccess;
}

} // namespace tsr::app::helper
