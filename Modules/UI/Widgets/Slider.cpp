#include "Modules/UI/Widgets/Slider.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tsr::ui {

Slider::Slider(int value, int minimum, int maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , defaultValue(value)
{
    // The value changes only at release; the drag is reported from sliderMoved.
    setTracking(false);
    setRange(minimum, maximum);
    setValue(value);
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        setValue(defaultValue);
        emit RightClicked(true);
        event->accept();
        QSlider::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The style sets the value absolutely for a middle press: the handle jumps under the
        // pointer and the slider goes down; the real press then drags the handle from there.
        QMouseEvent absoluteSet(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                                event->globalPosition(), Qt::MiddleButton, Qt::MiddleButton,
                                Qt::NoModifier, event->pointingDevice());
        QSlider::mousePressEvent(&absoluteSet);
        event->accept();
    }
    QSlider::mousePressEvent(event);
}

void Slider::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit KeyPressed(event);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace tsr::ui
