/*
 * Implements the ordered, id-addressed item list that the key, filter, composite and transform
 * lists share. A description object gives each list its element name, not-found status,
 * unknown-element message and item factory. Items are shared pointers in a vector whose order is
 * the list order, and every lookup scans from the front and returns the first match. Loading turns
 * each child of the list element into an item through the factory and raises any failure as an
 * XmlException, which LoadFromXml turns into a status. Writing emits every item and returns the
 * first failure.
 */
#include "Modules/App/Model/Lists/ItemList.h"

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/AbstractTransformItem.h"
#include "Modules/App/Model/Items/GetFilterByIDFunctor.h"
#include "Modules/App/Model/Items/GetFilterByTypeFunctor.h"
#include "Modules/App/Model/Items/IsFilterActiveFunctor.h"
#include "Modules/App/Model/Items/IsFilterEnabledFunctor.h"
#include "Modules/App/Model/XmlException.h"

#include <algorithm>
#include <new>

namespace tsr::app {

template <typename Item>
class ItemListImpl {
public:
    using Items = std::vector<std::shared_ptr<Item>>;

    // Only a reference is stored, so the description must outlive the list; the concrete lists
    // pass file-static objects.
    explicit ItemListImpl(ItemListDescription<Item> const& description)
        : description(description)
    {
    }

    typename Items::iterator FindId(QUuid const& id)
    {
        // The first item with a matching id wins; Add does not prevent duplicate ids.
        return std::find_if(items.begin(), items.end(), GetFilterByIDFunctor<Item>(id));
    }

    void Load(QDomElement const& list)
    {
        // The list is not cleared first and earlier items stay when a later child fails, so a load
        // appends, and a failed load keeps a prefix of the children.
        for (QDomElement child = list.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            QString const tag = child.tagName();
            std::shared_ptr<Item> item = description.makeItem(tag);
            if (!item) {
                throw XmlException(TSContentError,
                                   QString::fromLatin1(description.unknownElementMessage).arg(tag).toStdString());
            }
            // Whatever status the item reported is replaced by TSContentError.
            if (item->LoadFromXml(child) != TSSuccess)
                throw XmlException(TSContentError, QStringLiteral("%1 failed to load").arg(tag).toStdString());
            items.push_back(std::move(item));
        }
    }

    ItemListDescription<Item> const& description;
    Items items;
};

template <typename Item>
ItemList<Item>::ItemList(ItemListDescription<Item> const& description)
    : d(std::make_unique<ItemListImpl<Item>>(description))
{
}

// The copy shares the source's description and then gets its items through assignment.
template <typename Item>
ItemList<Item>::ItemList(ItemList const& other)
    : AbstractProjectItem(other)
    , d(std::make_unique<ItemListImpl<Item>>(other.d->description))
{
    *this = other;
}

template <typename Item>
ItemList<Item>& ItemList<Item>::operator=(ItemList const& other)
{
    if (this != &other) {
        d->items.clear();
        // Each item is handed the target vector through CopyToVector; clearing first makes
        // assignment replace the old items rather than append to them.
        for (auto const& item : other.d->items)
            item->CopyToVector(d->items);
    }
    return *this;
}

template <typename Item>
ItemList<Item>::~ItemList() = default;

template <typename Item>
void ItemList<Item>::Add(ItemPointer const& item)
{
    // There is no id check, so a repeated id is stored twice, and lookups then find only the
    // earlier item.
    d->items.push_back(item);
}

template <typename Item>
TSerr ItemList<Item>::Remove(QUuid const& id)
{
    // Only the first item with the id is removed.
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return d->description.notFound;
    d->items.erase(found);
    return TSSuccess;
}

template <typename Item>
void ItemList<Item>::Clear()
{
    d->items.clear();
}

template <typename Item>
TSerr ItemList<Item>::Get(QUuid const& id, ItemPointer& item) const
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return d->description.notFound;
    // When the id is not found, the item argument is left as it was.
    item = *found;
    return TSSuccess;
}

template <typename Item>
TSerr ItemList<Item>::GetFilterByType(TypeValue type, ItemPointer& item) const
{
    auto const found = std::find_if(d->items.begin(), d->items.end(), GetFilterByTypeFunctor<Item>(type));
    if (found == d->items.end())
        return d->description.notFound;
    item = *found;
    return TSSuccess;
}

template <typename Item>
TSerr ItemList<Item>::MoveUp(QUuid const& id)
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return d->description.notFound;
    // Moving the first item up changes nothing but still reports success.
    if (found != d->items.begin())
        std::iter_swap(found, found - 1);
    return TSSuccess;
}

template <typename Item>
TSerr ItemList<Item>::MoveDown(QUuid const& id)
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return d->description.notFound;
    // Moving the last item down changes nothing but still reports success.
    if (found + 1 != d->items.end())
        std::iter_swap(found, found + 1);
    return TSSuccess;
}

template <typename Item>
typename ItemList<Item>::ConstIterator ItemList<Item>::Begin() const
{
    return d->items.cbegin();
}

template <typename Item>
typename ItemList<Item>::ConstIterator ItemList<Item>::End() const
{
    return d->items.cend();
}

template <typename Item>
int ItemList<Item>::EnabledCount() const
{
    return static_cast<int>(std::count_if(d->items.begin(), d->items.end(), IsFilterEnabledFunctor<Item>()));
}

template <typename Item>
int ItemList<Item>::ActiveCount() const
{
    return static_cast<int>(std::count_if(d->items.begin(), d->items.end(), IsFilterActiveFunctor<Item>()));
}

template <typename Item>
void ItemList<Item>::ReadXml(QDomElement const& element)
{
    try {
        // A missing list element is not an error; the list keeps what it already held.
        QDomElement const list = element.firstChildElement(QString::fromLatin1(d->description.element));
        if (!list.isNull())
            d->Load(list);
    } catch (std::bad_alloc const&) {
        // A bad_alloc from the factory, from an item's load or from push_back becomes an
        // out-of-memory XmlException.
        throw XmlException(TSLoadOutOfMemory, "There was not enough memory to allocate to the project");
    }
}

template <typename Item>
TSerr ItemList<Item>::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

template <typename Item>
TSerr ItemList<Item>::WriteToXml(QXmlStreamWriter& writer) const
{
    TSerr status = TSSuccess;
    writer.writeStartElement(QString::fromLatin1(d->description.element));
    for (auto const& item : d->items) {
        TSerr const itemStatus = item->WriteToXml(writer);
        // Only the first failure is kept, and every item is still written. For example, item
        // statuses 0, 7 and 4 give 7.
        if (status == TSSuccess)
            status = itemStatus;
    }
    // The list element is closed whatever the items reported.
    writer.writeEndElement();
    return status;
}

// FilterList.h and CompositeList.h declare their instantiations extern, so files that use those
// lists link against the instantiations made here.
template class ItemList<AbstractKeyItem>;
template class ItemList<AbstractFilterItem>;
template class ItemList<AbstractCompositeItem>;
template class ItemList<AbstractTransformItem>;

} // namespace tsr::app
