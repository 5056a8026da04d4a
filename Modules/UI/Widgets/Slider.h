#pragma once

#include <QKeyEvent>
#include <QSlider>

namespace tsr::ui {

// The horizontal slider of the value controls. A left press jumps the handle to the pointer and
// starts a drag from there; a right press restores the construction value. The arrow keys are
// handed to the neighbouring spin box and the wheel is left to the panel behind.
class Slider : public QSlider {
    Q_OBJECT

public:
    Slider(int value, int minimum, int maximum, QWidget* parent = nullptr);

signals:
    void RightClicked(bool reset);
    void KeyPressed(QKeyEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int defaultValue;
};

} // namespace tsr::ui
