#pragma once

#include "Modules/App/Model/Masks/GetItemByIDFunctor.h"
#include "Modules/App/Model/Masks/IsItemEnabledFunctor.h"
#include "Modules/App/Model/TSerr.h"

#include <QUuid>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tsr::app {

// The operations of the mask and text lists on their vector of shared items: found by id, moved
// one place at a time, addressed by 1-based positions (0 and anything past the end are out of
// the list). Each list passes the statuses it reports for an id already listed and one not found.
template <typename Item>
class IdOrderedItems {
public:
    using Pointer = std::shared_ptr<Item>;
    using Vector = std::vector<Pointer>;

    // New objects with the same values and ids.
    static Vector DeepCopies(Vector const& items)
    {
        Vector copies;
        copies.reserve(items.size());
        for (Pointer const& item : items) {
            auto copy = std::make_shared<Item>();
            *copy = *item;
            copies.push_back(std::move(copy));
        }
        return copies;
    }

    static TSerr Add(Vector& items, Pointer item, TSerr exists)
    {
        if (Find(items, item->Id()) != items.end())
            return exists;
        items.push_back(std::move(item));
        return TSSuccess;
    }

    static TSerr Remove(Vector& items, QUuid const& id, TSerr notFound)
    {
        auto const it = Find(items, id);
        if (it == items.end())
            return notFound;
        items.erase(it);
        return TSSuccess;
    }

    static TSerr Get(Vector const& items, QUuid const& id, Pointer& item, TSerr notFound)
    {
        auto const it = Find(items, id);
        if (it == items.end())
            return notFound;
        item = *it;
        return TSSuccess;
    }

    static TSerr MoveUp(Vector& items, QUuid const& id, TSerr notFound)
    {
        auto const it = Find(items, id);
        if (it == items.end())
            return notFound;
        if (it != items.begin())
            std::iter_swap(it, it - 1);
        return TSSuccess;
    }

    static TSerr MoveDown(Vector& items, QUuid const& id, TSerr notFound)
    {
        auto const it = Find(items, id);
        if (it == items.end())
            return notFound;
        if (it + 1 != items.end())
            std::iter_swap(it, it + 1);
        return TSSuccess;
    }

    static TSerr IndexToID(Vector const& items, unsigned int index, QUuid& id)
    {
        if (index == 0 || index > items.size())
            return TSIndexOutOfList;
        id = items[index - 1]->Id();
        return TSSuccess;
    }

    static TSerr IdToIndex(Vector const& items, QUuid const& id, unsigned int& index)
    {
        auto const it = Find(items, id);
        if (it == items.end())
            return TSIndexOutOfList;
        index = static_cast<unsigned int>(it - items.begin()) + 1;
        return TSSuccess;
    }

    static std::size_t EnabledCount(Vector const& items)
    {
        return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), IsItemEnabledFunctor<Pointer>()));
    }

private:
    template <typename V>
    static auto Find(V& items, QUuid const& id)
    {
        return std::find_if(items.begin(), items.end(), GetItemByIDFunctor<Pointer>(id));
    }
};

} // namespace tsr::app
