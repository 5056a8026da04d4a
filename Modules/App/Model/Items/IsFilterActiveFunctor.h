#pragma once

#include <memory>

namespace tsr::app {

// Item-list predicate: the entry's parameters differ from neutral, whether or not it is enabled.
template <typename Item>
struct IsFilterActiveFunctor
{
    bool operator()(std::shared_ptr<Item> item) const { return item->IsActive(); }
};

} // namespace tsr::app
