#pragma once

#include <QUuid>

#include <memory>

namespace tsr::app {

// Item-list predicate: the entry carries the id (all 128 bits compared).
template <typename Item>
class GetFilterByIDFunctor
{
public:
    explicit GetFilterByIDFunctor(const QUuid& id) : m_id(id) {}
    bool operator()(std::shared_ptr<Item> item) const { return item->Id() == m_id; }

private:
    QUuid m_id;
};

} // namespace tsr::app
