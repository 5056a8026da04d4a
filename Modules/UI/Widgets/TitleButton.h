#pragma once

#include <QPushButton>

namespace tsr::ui {

// A 16 x 16 image button of a panel title bar; the application style sheet gives it its picture
// by its object name.
class TitleButton : public QPushButton {
    Q_OBJECT

public:
    TitleButton(QString const& objectName, QWidget* parent = nullptr);
};

} // namespace tsr::ui
