/*
 * Constructs and destroys the proxy; sorting comes entirely from QSortFilterProxyModel.
 */
#include "Modules/UI/Import/BatchSortProxyModel.h"

namespace tsr::ui {

BatchSortProxyModel::BatchSortProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

BatchSortProxyModel::~BatchSortProxyModel() = default;

} // namespace tsr::ui
