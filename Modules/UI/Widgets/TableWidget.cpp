/*
 * Sets up a QTableWidget as a list with no headers and no grid, which selects a single row, cannot
 * keep focus and ignores mouse drags. It also adds row swaps built from taking items out and
 * putting them back. MoveRow takes both rows' items out with TakeRow, then hands each list to
 * SetRow for the other row, so the table owns the items again once the swap is done.
 */
#include "Modules/UI/Widgets/TableWidget.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>

namespace tsr::ui {

TableWidget::TableWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    setObjectName(QStringLiteral("MaskTable"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Column 1 takes the spare width; a table with one column has no such section, so the call is
    // skipped.
    if (columns > 1)
        horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setFocusPolicy(Qt::NoFocus);
}

QList<QTableWidgetItem*> TableWidget::TakeRow(int row)
{
    QList<QTableWidgetItem*> items;
    for (int column = 0; column < columnCount(); ++column)
        items.append(takeItem(row, column));
    return items;
}

void TableWidget::SetRow(int row, QList<QTableWidgetItem*> const& items)
{
    // The loop runs to the smaller of the two counts, so a short list is never read past its end.
    const int columns = static_cast<int>(std::min<qsizetype>(columnCount(), items.size()));
    for (int column = 0; column < columns; ++column)
        setItem(row, column, items.at(column));
}

void TableWidget::MoveRow(int row, bool up)
{
    const int neighbour = up ? row - 1 : row + 1;
    // Items put into a row that does not exist would be dropped, so such a move does nothing.
    if (row < 0 || row >= rowCount() || neighbour < 0 || neighbour >= rowCount())
        return;
    // Signals stay blocked through all four steps, so listeners never see a row that is empty or
    // only half swapped.
    QSignalBlocker blocker(this);
    const QList<QTableWidgetItem*> rowItems = TakeRow(row);
    const QList<QTableWidgetItem*> neighbourItems = TakeRow(neighbour);
    SetRow(row, neighbourItems);
    SetRow(neighbour, rowItems);
}

// Left empty, so moving the mouse with a button held neither extends nor moves the selection.
void TableWidget::mouseMoveEvent(QMouseEvent*)
{
}

void TableWidget::focusInEvent(QFocusEvent*)
{
    // Gives the focus away as soon as it arrives, so the table never keeps the keyboard focus.
    clearFocus();
}

} // namespace tsr::ui
