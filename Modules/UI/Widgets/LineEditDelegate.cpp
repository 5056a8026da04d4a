/*
 * Gives item views a plain QLineEdit editor that reads and writes the model's EditRole as a
 * string.
 */
#include "Modules/UI/Widgets/LineEditDelegate.h"

#include <QLineEdit>

namespace tsr::ui {

LineEditDelegate::LineEditDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

QWidget* LineEditDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&, QModelIndex const&) const
{
    auto* editor = new QLineEdit(parent);
    // With no frame, and the cell's rectangle applied in updateEditorGeometry, the editor sits
    // exactly over the item.
    editor->setFrame(false);
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    // The limit also cuts a stored name longer than 64 characters when setEditorData loads it.
    editor->setMaxLength(64);
    return editor;
}

void LineEditDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    // The casts skip editors of any other type, which leaves both the text and the model
    // unchanged.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        lineEdit->setText(index.model()->data(index, Qt::EditRole).toString());
}

void LineEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const
{
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}

void LineEditDelegate::updateEditorGeometry(QWidget* editor, QStyleOptionViewItem const& option,
                                            QModelIndex const&) const
{
    editor->setGeometry(option.rect);
}

} // namespace tsr::ui
