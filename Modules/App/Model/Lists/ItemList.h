#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

namespace tsr::app {

template <typename Item>
class ItemListImpl;

// What tells one family's list from another: its element, the status of a failed lookup, the
// message for an element it does not know, and how an item element becomes an item.
template <typename Item>
struct ItemListDescription {
    char const* element;
    TSerr notFound;
    char const* unknownElementMessage; // %1 is the element name
    // A new item with default values for an item element of the family; null for other names.
    std::shared_ptr<Item> (*makeItem)(QString const& tag);
};

// Instantiated in ItemList.cpp for the key, filter, effect and transform families only.
// The ordered items of one family (key, filter, effect or transform) in a layer's settings. The order is
// the processing order. Entries are shared: whoever obtained an item edits the object the
// renderer uses. Lookups walk from the front and act on the first match only; a copy holds clones
// with the same ids, flags and parameters.
template <typename Item>
class ItemList : public AbstractProjectItem {
public:
    using ItemPointer = std::shared_ptr<Item>;
    using ConstIterator = typename std::vector<ItemPointer>::const_iterator;
    using TypeValue = decltype(std::declval<Item const&>().Type());

    ~ItemList() override;

    // Appended as the last to be processed; callers never pass null.
    void Add(ItemPointer const& item);
    TSerr Remove(QUuid const& id);
    void Clear();
    // On a miss the out pointer is left as it was.
    TSerr Get(QUuid const& id, ItemPointer& item) const;
    // The first item of that type whatever its flags.
    TSerr GetFilterByType(TypeValue type, ItemPointer& item) const;
    // Swap with the neighbour; the first (last) item stays put and still succeeds.
    TSerr MoveUp(QUuid const& id);
    TSerr MoveDown(QUuid const& id);

    ConstIterator Begin() const;
    ConstIterator End() const;
    int EnabledCount() const;
    int ActiveCount() const;

    // Given the settings element; reads its first list element (none: nothing to do) and appends
    // the items after the entries already held. A failure keeps the items read before it.
    TSerr LoadFromXml(QDomElement& element) override;
    // Writes every entry even after one fails, so the file stays well-formed, and returns the
    // first failure: an item that cannot be written would not load again.
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement const& element);

protected:
    explicit ItemList(ItemListDescription<Item> const& description);
    ItemList(ItemList const& other);
    ItemList& operator=(ItemList const& other);

private:
    std::unique_ptr<ItemListImpl<Item>> d;
};

} // namespace tsr::app
