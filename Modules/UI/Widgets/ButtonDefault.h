#pragma once

#include <QPushButton>

namespace tsr::ui {

// The standard text button of every panel; it also reports right clicks, which do not press it.
class ButtonDefault : public QPushButton {
    Q_OBJECT

public:
    ButtonDefault(QIcon const& icon, QString const& text, QWidget* parent = nullptr);
    explicit ButtonDefault(QString const& text, QWidget* parent = nullptr);

signals:
    void RightClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetButton();
};

} // namespace tsr::ui
