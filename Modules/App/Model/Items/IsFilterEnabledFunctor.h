#pragma once

#include <memory>

namespace tsr::app {

// Item-list predicate: the entry is switched on, whether or not it is active.
template <typename Item>
struct IsFilterEnabledFunctor
{
    bool operator()(std::shared_ptr<Item> item) const { return item->IsEnabled(); }
};

} // namespace tsr::app
