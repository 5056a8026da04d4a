/*
 * A spin box for decimal values. It reports every value change through SpinBoxUpdate, offers three
 * step sizes on the arrow keys, resets to its starting value on a right click and leaves the wheel
 * to its parent. SetValue changes the value silently.
 */
#include "Modules/UI/Widgets/DoubleSpinBox.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace tsr::ui {

DoubleSpinBox::DoubleSpinBox(double value, double minimum, double maximum, double firstStep,
                             double secondStep, double thirdStep, QWidget* parent)
    : QDoubleSpinBox(parent)
    , defaultValue(value)
    , firstStep(firstStep)
    , secondStep(secondStep)
    , thirdStep(thirdStep)
{
    setStyle(KitStyle::Shared());
    setContextMenuPolicy(Qt::NoContextMenu);
    // Step and range are set before the value, because the default range could clamp it. The
    // connections are made after, so the initial value emits nothing.
    setSingleStep(secondStep);
    setRange(minimum, maximum);
    setValue(value);
    setAlignment(Qt::AlignHCenter);
    setFixedHeight(25);
    setFixedWidth(100);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QDoubleSpinBox::valueChanged, this, &DoubleSpinBox::DoubleSpinBoxChanged);
    connect(this, &QDoubleSpinBox::editingFinished, this, &DoubleSpinBox::SpinBoxEditingFinished);
    setFont(KitStyle::Font(11));
}

void DoubleSpinBox::SetValue(double value)
{
    // Blocks all of this box's signals, so neither valueChanged nor SpinBoxUpdate is emitted.
    QSignalBlocker blocker(this);
    setValue(value);
}

void DoubleSpinBox::DoubleSpinBoxChanged(double value)
{
    emit SpinBoxUpdate(value, kvn::image::KvDownsampleNone);
}

void DoubleSpinBox::SpinBoxEditingFinished()
{
}

// Lets other code send a key through the same step and minus handling.
void DoubleSpinBox::KeyPressed(QKeyEvent* event)
{
    keyPressEvent(event);
}

void DoubleSpinBox::mousePressEvent(QMouseEvent* event)
{
    // Not blocked, so a reset emits SpinBoxUpdate. The context menu is off, so the right button
    // reaches this handler.
    if (event->button() == Qt::RightButton)
        setValue(defaultValue);
    QDoubleSpinBox::mousePressEvent(event);
}

void DoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    // QWidget's handler ignores the event, so the wheel never changes the value.
    QWidget::wheelEvent(event);
}

void DoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The chosen step stays in force for the step buttons too, until the next arrow key.
        setSingleStep(secondStep);
        if (event->modifiers() & Qt::ControlModifier)
            setSingleStep(thirdStep);
        // With both Ctrl and Shift held, firstStep wins because it is set last.
        if (event->modifiers() & Qt::ShiftModifier)
            setSingleStep(firstStep);
        break;
    default:
        break;
    }
    // When negative values are out of range, the minus key is ignored and passes on to the parent.
    if (minimum() >= 0.0 && event->key() == Qt::Key_Minus) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void DoubleSpinBox::keyReleaseEvent(QKeyEvent* event)
{
    QDoubleSpinBox::keyReleaseEvent(event);
}

} // namespace tsr::ui
