/*
 * Makes a label with the shared kit style, an 11-point kit font and an object name that style
 * sheets can select.
 */
#include "Modules/UI/Widgets/ToolboxLabel.h"

#include "Modules/UI/Widgets/KitStyle.h"

namespace tsr::ui {

ToolboxLabel::ToolboxLabel(QString text, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(QStringLiteral("ToolboxLabel"));
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
}

} // namespace tsr::ui
