#pragma once

#include <QComboBox>

class QListWidget;
class QListWidgetItem;

namespace tsr::ui {

// A combo box whose popup is a list of large icons with their names. A pressed entry is
// reported by its row before the combo box handles the choice itself.
class ComboBoxCustomPopup : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBoxCustomPopup(QWidget* parent = nullptr);

    void AddCustomItem(QIcon const& icon, QString const& text);

signals:
    void CustomItemChosen(int row);

protected slots:
    void ItemChosen(QListWidgetItem* item);

private:
    QListWidget* popupList;
};

} // namespace tsr::ui
