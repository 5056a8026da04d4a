#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Lists/ItemList.h"

namespace tsr::app {

extern template class ItemList<AbstractFilterItem>;

// The filters of a layer, in processing order (element "filterList").
class FilterList : public ItemList<AbstractFilterItem> {
public:
    FilterList();
    FilterList(FilterList const& other);
    FilterList& operator=(FilterList const& other);
    ~FilterList() override;
};

} // namespace tsr::app
