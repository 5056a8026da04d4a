#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace tsr::ui {

// Something that shows the document and re-reads it when the model announces a change. The
// changes arrive through ModelDataChanged; the other hooks exist for models that announce
// insertions, removals and selections. On destruction the observer leaves its model through
// NotifyObserverDestroyed(model, observer), found next to the model's type, so that an observer
// class needs the model's full definition only where it registers.
template <class ModelPtr, class Id, class DType, class FType>
class AbstractModelObserver {
public:
    AbstractModelObserver() = default;
    virtual ~AbstractModelObserver()
    {
        if (m_model)
            NotifyObserverDestroyed(m_model, this);
    }
    AbstractModelObserver(AbstractModelObserver const&) = delete;
    AbstractModelObserver& operator=(AbstractModelObserver const&) = delete;

    // Registers with `model` for `types` (empty: every type), leaving the previous model. Giving
    // the model already held changes nothing, not even the types; an empty model only leaves.
    void SetModel(ModelPtr model, QSet<DType> types)
    {
        if (model == m_model)
            return;
        if (m_model && m_model->HasObserver(this))
            m_model->RemoveObserver(this);
        m_model = std::move(model);
        if (m_model)
            m_model->AppendObserver(this, types);
    }
    ModelPtr Model() const { return m_model; }

    // While blocked, announcements pass this observer by.
    void SetBlocked(bool blocked) { m_blocked = blocked; }
    bool IsBlocked() const { return m_blocked; }

    virtual void ModelDataInserted(DType, Id const&) {}
    virtual void ModelDataInserted(DType, QList<Id> const&) {}
    virtual void ModelDataInserted(DType, Id const&, Id const&, QString const&, Id const&) {}
    virtual void ModelDataChanged(DType, Id const&, FType) {}
    virtual void ModelDataChanged(DType, Id const&, Id const&, QString const&) {}
    virtual void ModelDataRemoved(DType, Id const&) {}
    virtual void ModelDataRemoved(DType, QList<Id> const&) {}
    virtual void ModelDataRemoved(DType, Id const&, Id const&, QString const&, Id const&) {}
    virtual void ModelSelectionChanged(DType, QList<Id> const&) {}

private:
    ModelPtr m_model;
    bool m_blocked = false;
};

} // namespace tsr::ui
