/*
 * Registers the key family with the shared item list. A table maps each key item element name to a
 * factory for its item class, and the description built from it gives ItemList the list element
 * `keyList`, the not-found status and the message for an unknown element. KeyList adds nothing
 * else: its copy and assignment are those of ItemList<AbstractKeyItem>.
 */
#include "Modules/App/Model/Lists/KeyList.h"

#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/ErodeKeyItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Items/YuvBlurKeyItem.h"
#include "Modules/App/Model/Lists/ItemFactory.h"

namespace tsr::app {

namespace {

using Entry = ItemFactoryEntry<AbstractKeyItem>;

// Element names are looked up in this table when a key list is read, so a key item class that is
// not listed here cannot be loaded from a file.
Entry const keyItems[] = {
    {"yuvBlurKeyItem", &MakeItem<AbstractKeyItem, YuvBlurKeyItem>},
    {"autoColorDifferenceKeyItem", &MakeItem<AbstractKeyItem, AutoColorDifferenceKeyItem>},
    {"spillSuppressionKeyItem", &MakeItem<AbstractKeyItem, SpillSuppressionKeyItem>},
    {"cropKeyItem", &MakeItem<AbstractKeyItem, CropKeyItem>},
    {"lightSpillKeyItem", &MakeItem<AbstractKeyItem, LightSpillKeyItem>},
    {"alphaSuperContrastKeyItem", &MakeItem<AbstractKeyItem, AlphaSuperContrastKeyItem>},
    {"alphaBlurKeyItem", &MakeItem<AbstractKeyItem, AlphaBlurKeyItem>},
    {"erodeKeyItem", &MakeItem<AbstractKeyItem, ErodeKeyItem>},
};

// The description's makeItem hook: turns an element name into a new key item with default values
// through the table.
std::shared_ptr<AbstractKeyItem> MakeKeyItem(QString const& tag)
{
    return MakeItemFromTable(keyItems, tag);
}

// The description is built once at namespace scope and shared by every KeyList; ItemList receives
// it by reference.
ItemListDescription<AbstractKeyItem> const description{"keyList", TSKeyItemNotFound, "%1 is not a valid key",
                                                       &MakeKeyItem};

} // namespace

KeyList::KeyList()
    : ItemList(description)
{
}

// The defaulted copy and assignment run ItemList's own, which per its declaration holds clones
// with the same ids.
KeyList::KeyList(KeyList const& other) = default;
KeyList& KeyList::operator=(KeyList const& other) = default;
KeyList::~KeyList() = default;

} // namespace tsr::app
