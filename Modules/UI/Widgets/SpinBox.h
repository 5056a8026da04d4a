#pragma once

#include <QKeyEvent>
#include <QSpinBox>

namespace tsr::ui {

// The integer spin box of the value controls: a right press restores the construction value,
// the wheel never changes it, and a neighbouring slider may hand it its arrow keys.
class SpinBox : public QSpinBox {
    Q_OBJECT

public:
    SpinBox(int value, int minimum, int maximum, QWidget* parent = nullptr);

public slots:
    void KeyPressed(QKeyEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int defaultValue;
};

} // namespace tsr::ui
