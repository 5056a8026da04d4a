/*
 * Names the frame BodyWidget for style sheets; disabling it also disables every child widget.
 */
#include "Modules/UI/Widgets/BodyWidget.h"

namespace tsr::ui {

BodyWidget::BodyWidget(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("BodyWidget"));
}

void BodyWidget::DisableWidget(bool disabled)
{
    setDisabled(disabled);
}

} // namespace tsr::ui
