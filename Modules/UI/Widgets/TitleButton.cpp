/*
 * Makes a flat push button of fixed size 16 x 16 that carries the object name its caller gives it.
 */
#include "Modules/UI/Widgets/TitleButton.h"

namespace tsr::ui {

TitleButton::TitleButton(QString const& objectName, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(objectName);
    setFixedSize(16, 16);
    setFlat(true);
}

} // namespace tsr::ui
