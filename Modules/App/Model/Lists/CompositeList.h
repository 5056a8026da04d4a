#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Lists/ItemList.h"

namespace tsr::app {

extern template class ItemList<AbstractCompositeItem>;

// The photographic effects laid over the finished picture, in order (element "compositeList").
class CompositeList : public ItemList<AbstractCompositeItem> {
public:
    CompositeList();
    CompositeList(CompositeList const& other);
    CompositeList& operator=(CompositeList const& other);
    ~CompositeList() override;
};

} // namespace tsr::app
