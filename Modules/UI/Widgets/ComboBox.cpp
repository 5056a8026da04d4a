/*
 * Sets up the kit combo box: 25 pixels tall, stretching only sideways, never taking keyboard
 * focus, with the shared kit style and KitStyle::Font(11).
 */
#include "Modules/UI/Widgets/ComboBox.h"

#include "Modules/UI/Widgets/KitStyle.h"

namespace tsr::ui {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setFixedHeight(25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
}

} // namespace tsr::ui
