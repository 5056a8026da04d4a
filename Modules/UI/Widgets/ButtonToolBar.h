#pragma once

#include <QPushButton>

namespace tsr::ui {

// The flat button of the canvas tool bar; without text it is a square icon button.
class ButtonToolBar : public QPushButton {
    Q_OBJECT

public:
    ButtonToolBar(QIcon const& icon, QString const& text, QWidget* parent = nullptr);
    explicit ButtonToolBar(QString const& text, QWidget* parent = nullptr);

private:
    void SetButton(QString const& text);
};

} // namespace tsr::ui
