/*
 * Builds the transform list from a description. The description names the list's element, an error
 * status and message, and the maker that turns a child's tag into an item. The maker looks the tag
 * up in a table of the two transform item kinds.
 */
#include "Modules/App/Model/Items/TransformList.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Lists/ItemFactory.h"

namespace tsr::app {

namespace {

using Entry = ItemFactoryEntry<AbstractTransformItem>;

// A new transform item class needs a row here that maps its element name to its maker.
Entry const transformItems[] = {
    {"transformationTransformItem", &MakeItem<AbstractTransformItem, TransformationTransformItem>},
    {"fitTransformItem", &MakeItem<AbstractTransformItem, FitTransformItem>},
};

std::shared_ptr<AbstractTransformItem> MakeTransformItem(QString const& tag)
{
    return MakeItemFromTable(transformItems, tag);
}

ItemListDescription<AbstractTransformItem> const description{"transformList", TSTransformItemNotFound,
                                                             "%1 is not a valid transform", &MakeTransformItem};

} // namespace

TransformList::TransformList()
    : ItemList(description)
{
}

TransformList::TransformList(TransformList const& other) = default;
TransformList& TransformList::operator=(TransformList const& other) = default;
TransformList::~TransformList() = default;

} // namespace tsr::app
