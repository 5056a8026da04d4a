/*
 * A flat button with hover events that, when the pointer enters, records a point 50 px above it
 * and emits SignalMouseEntersButton so its host can reply with tip text. Leaving hides any tip and
 * clears the point.
 */
#include "Modules/UI/Widgets/ButtonMultiClick.h"

#include <QHoverEvent>
#include <QToolTip>

namespace tsr::ui {

ButtonMultiClick::ButtonMultiClick(QString const& objectName, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(objectName);
    setFlat(true);
    // Without this attribute the HoverEnter and HoverLeave events handled below would not arrive.
    setAttribute(Qt::WA_Hover);
}

bool ButtonMultiClick::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter) {
        auto* hover = static_cast<QHoverEvent*>(event);
        toolTipAnchor = mapToGlobal(hover->position().toPoint()) - QPoint(0, 50);
        emit SignalMouseEntersButton();
    } else if (event->type() == QEvent::HoverLeave) {
        // Showing an empty text hides whatever tool tip is open.
        QToolTip::showText(QPoint(0, 0), QString());
        toolTipAnchor = QPoint(0, 0);
    }
    return QPushButton::event(event);
}

void ButtonMultiClick::SlotShowNavigationToolTip(QString text)
{
    // A null anchor means the pointer has left, so a late reply from the host shows nothing.
    if (!toolTipAnchor.isNull())
        QToolTip::showText(toolTipAnchor, text, this);
}

} // namespace tsr::ui
