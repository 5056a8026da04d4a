#pragma once

#include <QList>
#include <QTableWidget>

namespace tsr::ui {

// The borderless list table of the layer, mask and text panels. It never keeps the keyboard
// focus, a drag does not change the selection, and rows can be swapped with a neighbour.
class TableWidget : public QTableWidget {
    Q_OBJECT

public:
    TableWidget(int rows, int columns, QWidget* parent = nullptr);

    // Takes every item of the row out of the table (a cell without item gives a null pointer).
    QList<QTableWidgetItem*> TakeRow(int row);
    // Puts items[column] into each column; columns beyond the list are left as they are.
    void SetRow(int row, QList<QTableWidgetItem*> const& items);
    // Swaps the row with the one above (up) or below; nothing when either row does not exist.
    // No signal is emitted; current cell and selection are left to the caller.
    void MoveRow(int row, bool up);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tsr::ui
