/*
 * Gives each check box the shared kit style. Only the constructor that takes text also sets
 * KitStyle::Font(11), so a bare box keeps the font it inherits.
 */
#include "Modules/UI/Widgets/CheckBox.h"

#include "Modules/UI/Widgets/KitStyle.h"

namespace tsr::ui {

CheckBox::CheckBox(QString const& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
}

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setStyle(KitStyle::Shared());
}

} // namespace tsr::ui
