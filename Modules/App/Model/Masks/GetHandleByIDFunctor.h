#pragma once

#include <QUuid>

namespace tsr::app {

// Predicate for std::find_if over shared pointers to mask handles.
template <typename HandlePointer>
class GetHandleByIDFunctor {
public:
    explicit GetHandleByIDFunctor(QUuid const& id) : m_id(id) {}
    bool operator()(HandlePointer const& handle) const { return handle->Id() == m_id; }

private:
    QUuid m_id;
};

} // namespace tsr::app
