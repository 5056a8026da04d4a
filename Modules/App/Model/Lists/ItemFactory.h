#pragma once

#include <QString>

#include <cstddef>

#include <memory>

namespace tsr::app {

// One row of a list's element table: the element name and how to make its item.
template <typename Item>
struct ItemFactoryEntry {
    char const* element;
    std::shared_ptr<Item> (*make)();
};

template <typename Item, typename Concrete>
std::shared_ptr<Item> MakeItem()
{
    return std::make_shared<Concrete>();
}

// A new item with default values for the element `tag` (names compared exactly, case
// included), or null when the table has no such row.
template <typename Item, std::size_t N>
std::shared_ptr<Item> MakeItemFromTable(ItemFactoryEntry<Item> const (&table)[N], QString const& tag)
{
    for (auto const& entry : table) {
        if (tag == QLatin1String(entry.element))
            return entry.make();
    }
    return nullptr;
}

} // namespace tsr::app
