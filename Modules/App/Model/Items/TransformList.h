#pragma once

#include "Modules/App/Model/Items/AbstractTransformItem.h"
#include "Modules/App/Model/Lists/ItemList.h"

namespace tsr::app {

extern template class ItemList<AbstractTransformItem>;

// The ordered transform items of one layer's settings (element "transformList"). Entries are
// shared; lookups by id or by type act on the first match; a copy holds clones with the same ids.
class TransformList : public ItemList<AbstractTransformItem> {
public:
    TransformList();
    TransformList(TransformList const& other);
    TransformList& operator=(TransformList const& other);
    ~TransformList() override;
};

} // namespace tsr::app
