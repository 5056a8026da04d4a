/*
 * Runs the foreground's spill suppression pass and reports at which stage it belongs. Both public
 * functions find items through First, which takes the first item of a type from the key list and
 * yields null when the lookup fails or the item found is of another class. RenderSpillSuppression
 * reads the screen colour from the colour-difference key item first. It then requires the spill
 * item to be present, active and enabled, and only after that checks for an image. SpillChannel
 * turns the key colour, resolving "automatic" through the layer, into the channel the keyer
 * suppresses.
 */
#include "Modules/App/Render/Steps/RenderSpillSuppression.h"

#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Lists/KeyList.h"

#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"
#include "KvImageEngine/Keyers/SpillSuppressor.h"

namespace tsr::app::helper {

namespace {

// A failed list lookup and an item that is not an Item both come back as null, so a caller cannot
// tell a missing item from one of the wrong class.
template <typename Item>
std::shared_ptr<Item> First(KeyList const& keys, KeyItemType type)
{
    std::shared_ptr<AbstractKeyItem> item;
    if (keys.GetFilterByType(type, item) != TSSuccess)
        return nullptr;
    return std::dynamic_pointer_cast<Item>(item);
}

// The key item's colour; its flags are not consulted. Green without one.
kvn::image::KvKeyColor KeyColor(KeyList const& keys)
{
    auto const key = First<AutoColorDifferenceKeyItem>(keys, KeyItemAutoColorDifference);
    return key ? key->KeyColor() : kvn::image::KvKeyColorGreen;
}

kvn::image::KvChannel SpillChannel(kvn::image::KvKeyColor keyColor, ImageLayer const* layer)
{
    using namespace kvn::image;
    // Only blue picks the blue channel. Green and every other colour fall to green, whether the
    // colour was chosen or detected.
    if (keyColor == KvKeyColorAuto) {
        // Without a layer nothing was detected: the default screen colour, green.
        KvKeyColor const detected = layer != nullptr ? layer->DominantKeyColor() : KvKeyColorGreen;
        return detected == KvKeyColorBlue ? KvChannelBlue : KvChannelGreen;
    }
    return keyColor == KvKeyColorBlue ? KvChannelBlue : KvChannelGreen;
}

} // namespace

KvSpillApplyMethod SpillSuppressionApplyMethod(KeyList const& keys)
{
    // Here a failed lookup counts as no item, and so gives the before-masks stage.
    auto const spill = First<SpillSuppressionKeyItem>(keys, KeyItemSpillSuppression);
    return spill ? spill->ApplyMethod() : SpillBeforeMasks;
}

TSerr RenderSpillSuppression(std::shared_ptr<ImageLayer> const& layer, RenderImagePtr image, KeyList const& keys,
                             kvn::KvLookupTables& tables)
{
    kvn::image::KvKeyColor const keyColor = KeyColor(keys);
    std::shared_ptr<AbstractKeyItem> found;
    // Unlike SpillSuppressionApplyMethod, a failed lookup is passed back to the caller rather than
    // treated as absent.
    if (TSerr const status = keys.GetFilterByType(KeyItemSpillSuppression, found); status != TSSuccess)
        return status;
    auto const spill = std::dynamic_pointer_cast<SpillSuppressionKeyItem>(found);
    // An item of the wrong class counts as switched off and gives success, before the image is
    // even checked.
    if (!spill || !spill->IsActive() || !spill->IsEnabled())
        return TSSuccess;
    if (!image)
        return TSNoInputImage;

    // In place, always at full scale: the image is the window image at whatever factor.
    kvn::image::KvImageKeyer keyer(image, image, tables, kvn::image::KvDownsampleNone);
    // The seven item values go to the keyer unchanged. Only the channel is derived, here from the
    // key colour and the layer's detected colour.
    keyer.SetSpillSuppression(SpillChannel(keyColor, layer.get()), spill->SpillType(), spill->Opacity(),
                              spill->RedStrength(), spill->GreenStrength(), spill->BlueStrength(),
                              spill->AdvancedBias());
    keyer.Render();
    return TSSuccess;
}

} // namespace tsr::app::helper
