/*
 * Binds the generic item list to composite effects. A table maps each element name allowed under
 * "compositeList" to a factory for its item type. A file-local description passes that table, the
 * not-found status and the unknown-element message to ItemList. While loading, a child tag with no
 * row in the table fails the load with that message.
 */
#include "Modules/App/Model/Lists/CompositeList.h"

#include "Modules/App/Model/Items/BleachBypassCompositeItem.h"
#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/SoftFocusCompositeItem.h"
#include "Modules/App/Model/Items/ThreeStripColorCompositeItem.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"
#include "Modules/App/Model/Items/VignetteCompositeItem.h"
#include "Modules/App/Model/Lists/ItemFactory.h"

namespace tsr::app {

namespace {

using Entry = ItemFactoryEntry<AbstractCompositeItem>;

// Lookup scans from the top and compares names exactly, so with a duplicate name only the first
// row is ever used. A new effect type can be loaded only after it has a row here.
Entry const compositeItems[] = {
    {"tintCompositeItem", &MakeItem<AbstractCompositeItem, TintCompositeItem>},
    {"vignetteCompositeItem", &MakeItem<AbstractCompositeItem, VignetteCompositeItem>},
    {"depthOfFieldCompositeItem", &MakeItem<AbstractCompositeItem, DepthOfFieldCompositeItem>},
    {"softFocusCompositeItem", &MakeItem<AbstractCompositeItem, SoftFocusCompositeItem>},
    {"threeStripColorCompositeItem", &MakeItem<AbstractCompositeItem, ThreeStripColorCompositeItem>},
    {"bleachBypassCompositeItem", &MakeItem<AbstractCompositeItem, BleachBypassCompositeItem>},
};

std::shared_ptr<AbstractCompositeItem> MakeCompositeItem(QString const& tag)
{
    return MakeItemFromTable(compositeItems, tag);
}

// ItemList stores only a reference to this object, so it has static storage duration and outlives
// every list.
ItemListDescription<AbstractCompositeItem> const description{"compositeList", TSEffectItemNotFound,
                                                             "%1 is not a valid composite", &MakeCompositeItem};

} // namespace

CompositeList::CompositeList()
    : ItemList(description)
{
}

CompositeList::CompositeList(CompositeList const& other) = default;
CompositeList& CompositeList::operator=(CompositeList const& other) = default;
CompositeList::~CompositeList() = default;

} // namespace tsr::app
