#pragma once

#include <memory>
#include <utility>

namespace tsr::app {

// Item-list predicate: the entry is of the given type of its family, whatever its flags.
template <typename Item>
class GetFilterByTypeFunctor
{
public:
    using TypeValue = decltype(std::declval<const Item&>().Type());

    explicit GetFilterByTypeFunctor(TypeValue type) : m_type(type) {}
    bool operator()(std::shared_ptr<Item> item) const { return item->Type() == m_type; }

private:
    TypeValue m_type;
};

} // namespace tsr::app
