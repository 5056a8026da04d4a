#pragma once

#include <QItemDelegate>

namespace tsr::ui {

// In-place editing of the names in the list tables: a frameless line edit of at most 64
// characters without context menu.
class LineEditDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit LineEditDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const& option,
                          QModelIndex const& index) const override;
    void setEditorData(QWidget* editor, QModelIndex const& index) const override;
    // Writes the text as typed, also an empty one: the hosts decide what to do with it.
    void setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const override;
    void updateEditorGeometry(QWidget* editor, QStyleOptionViewItem const& option,
                              QModelIndex const& index) const override;
};

} // namespace tsr::ui
