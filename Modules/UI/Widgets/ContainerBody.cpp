/*
 * Names the frame BodyWidget so that style sheet rules can select it.
 */
#include "Modules/UI/Widgets/ContainerBody.h"

namespace tsr::ui {

ContainerBody::ContainerBody(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("BodyWidget"));
}

} // namespace tsr::ui
