#pragma once

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Render/RenderCaches.h"
#include "Modules/App/Render/Steps/CopyImageBuffer.h"
#include "Modules/App/Render/Steps/EngineResult.h"

#include "KvImageEngine/Core/KvAbstractImage.h"
#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn {
class KvLookupTables;
}

namespace tsr::app::helper {

// One engine pass over an item list (Engine is KvImageProcessor or KvImageKeyer): the image checks
// every item step makes, then each item that takesPart(item) accepts queued by queue(item, engine)
// in list order. With no item taking part the source is copied through unchanged.
template <typename Engine, typename List, typename TakesPart, typename Queue>
TSerr RenderItemPass(RenderImagePtr const& source, RenderImagePtr const& destination, List const& items,
                     kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor, TakesPart&& takesPart,
                     Queue&& queue)
{
    if (!source)
        return TSNoInputImage;
    if (source->BitsPerChannel() != kvn::image::KvBitsPerChannel8)
        return TSNot8BitImage;
    if ((source->Width() == 0 && source->Height() == 0) || !destination)
        return TSNoInputImage;

    Engine engine(source, destination, tables, factor);
    int taking = 0;
    for (auto it = items.Begin(); it != items.End(); ++it) {
        if (*it && takesPart(**it)) {
            queue(**it, engine);
            ++taking;
        }
    }
    if (taking > 0)
        return EngineResultToStatus(engine.Render());

    CopyImageBuffer(source, destination);
    return TSSuccess;
}

} // namespace tsr::app::helper
