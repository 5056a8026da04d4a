#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace tsr::ui {

// A list of observers and the data types each wants, and the announcement of one change as
// (data type, id, field). The model does not own its observers. Delivery walks a copy of the list,
// so an observer that registers while a change is delivered hears only later changes, and one that
// moves to another model meanwhile still hears the current one.
template <class Data, class Id, class Observer, class DType, class FType>
class NotificationModel {
public:
    explicit NotificationModel(Data data)
        : m_data(std::move(data))
    {
    }
    virtual ~NotificationModel() = default;
    NotificationModel(NotificationModel const&) = delete;
    NotificationModel& operator=(NotificationModel const&) = delete;

    // The model's own hooks, run before the observers hear of a change.
    virtual void DataInserted(DType, Id const&) {}
    virtual void DataInserted(DType, QList<Id> const&) {}
    virtual void DataInserted(DType, Id const&, Id const&, QString const&, Id const&) {}
    virtual void DataChanged(DType, Id const&, FType) {}
    virtual void DataChanged(DType, Id const&, Id const&, QString const&) {}
    virtual void DataRemoved(DType, Id const&) {}
    virtual void DataRemoved(DType, QList<Id> const&) {}
    virtual void DataRemoved(DType, Id const&, Id const&, QString const&, Id const&) {}
    virtual void SelectionChanged(DType, QList<Id> const&) {}

    // Tells every observer that is not blocked and subscribed to `type` (or to every type), in
    // registration order.
    void NotifyDataChanged(DType type, Id const& id, FType field)
    {
        DataChanged(type, id, field);
        QList<Observer> const observers = m_observers;
        ++m_dispatchDepth;
        for (Observer observer : observers) {
            // An observer destroyed by an earlier handler of this walk is only an address now.
            if (m_destroyedWhileDispatching.contains(observer) || observer->IsBlocked())
                continue;
            QSet<DType> const types = m_subscriptions.value(observer);
            if (types.isEmpty() || types.contains(type))
                observer->ModelDataChanged(type, id, field);
        }
        if (--m_dispatchDepth == 0)
            m_destroyedWhileDispatching.clear();
    }

    bool HasObserver(Observer observer) const { return m_observers.contains(observer); }
    // Appends the observer with its types; one already registered keeps its place and types.
    void AppendObserver(Observer observer, QSet<DType> const& types)
    {
        if (m_observers.contains(observer))
            return;
        m_observers.append(observer);
        m_subscriptions.insert(observer, types);
    }
    void RemoveObserver(Observer observer)
    {
        m_observers.removeOne(observer);
        m_subscriptions.remove(observer);
    }
    // Called by an observer's destructor: it is never called again, not even by a walk under way.
    void ObserverDestroyed(Observer observer)
    {
        RemoveObserver(observer);
        if (m_dispatchDepth > 0)
            m_destroyedWhileDispatching.insert(observer);
    }
    // Forgets every observer, for an owner that is about to destroy them.
    void ClearObservers()
    {
        m_observers.clear();
        m_subscriptions.clear();
    }
    QList<Observer> const& Observers() const { return m_observers; }
    // Empty for an observer not registered, which reads as every type.
    QSet<DType> Subscription(Observer observer) const { return m_subscriptions.value(observer); }

private:
    // Kept only so that the first project lives as long as the model.
    Data m_data;
    QList<Observer> m_observers;
    QHash<Observer, QSet<DType>> m_subscriptions;
    int m_dispatchDepth = 0;
    QSet<Observer> m_destroyedWhileDispatching;
};

} // namespace tsr::ui
