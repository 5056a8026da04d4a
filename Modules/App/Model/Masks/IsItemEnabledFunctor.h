#pragma once

namespace tsr::app {

// Predicate for std::count_if over shared pointers to items that have an IsEnabled().
template <typename ItemPointer>
class IsItemEnabledFunctor {
public:
    bool operator()(ItemPointer const& item) const { return item->IsEnabled(); }
};

} // namespace tsr::app
