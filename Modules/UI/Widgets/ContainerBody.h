#pragma once

#include <QFrame>

namespace tsr::ui {

// The framed body of a titled panel; its look comes from the application style sheet.
class ContainerBody : public QFrame {
    Q_OBJECT

public:
    explicit ContainerBody(QWidget* parent = nullptr);
};

} // namespace tsr::ui
