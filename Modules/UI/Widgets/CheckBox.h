#pragma once

#include <QCheckBox>

namespace tsr::ui {

// The kit's check box; one made with text uses the kit font, one without keeps its parent's.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(QString const& text, QWidget* parent = nullptr);
    explicit CheckBox(QWidget* parent = nullptr);
};

} // namespace tsr::ui
