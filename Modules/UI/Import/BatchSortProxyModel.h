#pragma once

#include <QSortFilterProxyModel>

namespace tsr::ui {

// The sorted view of the foreground batch list. It filters nothing.
class BatchSortProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit BatchSortProxyModel(QObject* parent = nullptr);
    ~BatchSortProxyModel() override;
};

} // namespace tsr::ui
