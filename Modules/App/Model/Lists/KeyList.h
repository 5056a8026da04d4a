#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Lists/ItemList.h"

namespace tsr::app {

extern template class ItemList<AbstractKeyItem>;

// The keying steps of a foreground, in the order the keyer runs them (element "keyList").
class KeyList : public ItemList<AbstractKeyItem> {
public:
    KeyList();
    KeyList(KeyList const& other);
    KeyList& operator=(KeyList const& other);
    ~KeyList() override;
};

} // namespace tsr::app
