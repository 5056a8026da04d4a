/*
 * Sets up the kit's integer spin box with the shared style, fixed size and font, and offers a slot
 * through which a slider's arrow keys reach QSpinBox's own key handling.
 */
#include "Modules/UI/Widgets/SpinBox.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QMouseEvent>

namespace tsr::ui {

SpinBox::SpinBox(int value, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent)
    , defaultValue(value)
{
    // The shared style turns off Qt's step modifier, so each step is exactly the single step.
    setStyle(KitStyle::Shared());
    setContextMenuPolicy(Qt::NoContextMenu);
    setRange(minimum, maximum);
    setValue(value);
    setAlignment(Qt::AlignHCenter);
    setFixedHeight(25);
    setFixedWidth(90);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(KitStyle::Font(11));
}

void SpinBox::KeyPressed(QKeyEvent* event)
{
    QSpinBox::keyPressEvent(event);
}

void SpinBox::mousePressEvent(QMouseEvent* event)
{
    // Not blocked: valueChanged fires, so owners see the reset like any other change.
    if (event->button() == Qt::RightButton)
        setValue(defaultValue);
    QSpinBox::mousePressEvent(event);
}

void SpinBox::wheelEvent(QWheelEvent* event)
{
    // QWidget's handler ignores the event, so the wheel scrolls the panel behind.
    QWidget::wheelEvent(event);
}

} // namespace tsr::ui
