#pragma once

#include <QComboBox>

namespace tsr::ui {

// The kit's combo box: fixed height, and it never takes the keyboard focus.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
};

} // namespace tsr::ui
