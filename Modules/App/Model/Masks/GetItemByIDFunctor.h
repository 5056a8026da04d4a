#pragma once

#include <QUuid>

namespace tsr::app {

// Predicate for std::find_if over shared pointers to items that have an Id().
template <typename ItemPointer>
class GetItemByIDFunctor {
public:
    explicit GetItemByIDFunctor(QUuid const& id) : m_id(id) {}
    bool operator()(ItemPointer const& item) const { return item->Id() == m_id; }

private:
    QUuid m_id;
};

} // namespace tsr::app
