/*
 * Replaces the combo box's popup with a QListWidget of 48 by 48 icons and shares the list's model,
 * so each list item is also a combo entry. A press on a list item is passed on as its row.
 */
#include "Modules/UI/Widgets/ComboBoxCustomPopup.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QListWidget>

namespace tsr::ui {

ComboBoxCustomPopup::ComboBoxCustomPopup(QWidget* parent)
    : QComboBox(parent)
    , popupList(new QListWidget(this))
{
    popupList->setViewMode(QListView::ListMode);
    popupList->setIconSize(QSize(48, 48));
    popupList->setMovement(QListView::Static);
    // The list widget refuses a foreign model, so the combo box takes the list's.
    setModel(popupList->model());
    setView(popupList);
    connect(popupList, &QListWidget::itemPressed, this, &ComboBoxCustomPopup::ItemChosen);

    setFixedHeight(25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
}

// The item joins the list's model, which is also the combo box's model, so it appears as the
// combo's next entry as well.
void ComboBoxCustomPopup::AddCustomItem(QIcon const& icon, QString const& text)
{
    auto* item = new QListWidgetItem(popupList);
    item->setData(Qt::DecorationRole, icon);
    item->setData(Qt::DisplayRole, text);
}

void ComboBoxCustomPopup::ItemChosen(QListWidgetItem* item)
{
    emit CustomItemChosen(popupList->row(item));
}

} // namespace tsr::ui
