/*
 * Hands RenderItemPass the KvImageKeyer engine, the key list, TakesPart as the test for which
 * items run, and a queue step that adds each item at the render scale. The whole key step is
 * therefore one keyer render, or a plain copy when no item takes part.
 */
#include "Modules/App/Render/Steps/RenderKeys.h"

#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Render/Steps/RenderItemPass.h"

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
    return RenderItemPass<kvn::image::KvImageKeyer>(source, destination, keys, tables, factor, TakesPart,
                                                    [&](AbstractKeyItem const& item, kvn::image::KvImageKeyer& keyer) {
                                                        // Each item adds its settings to the shared keyer,
                                                        // and the pass renders them together once.
                                                        item.AddToImageKeyer(keyer, scale);
                                                    });
}

} // namespace tsr::app::helper
