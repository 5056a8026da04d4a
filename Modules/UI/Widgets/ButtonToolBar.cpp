/*
 * Builds the flat tool-bar button. Both constructors pass the text to SetButton, which names the
 * button, fixes its size and applies the shared kit style and font. It then installs a style sheet
 * keyed to that name. A null text also fixes the width, so a button made with an icon and a null
 * text comes out 26 by 25 pixels.
 */
#include "Modules/UI/Widgets/ButtonToolBar.h"

#include "Modules/UI/Widgets/KitStyle.h"

namespace tsr::ui {

namespace {

// Holds rules for the normal, hover, pressed or checked, and disabled states. Each selector
// matches only a QPushButton whose object name is ButtonToolBar.
QString ButtonToolBarStyleSheet()
{
    return QStringLiteral(
        "QPushButton#ButtonToolBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #515151, stop: 0.5 #343434, stop: 0.55 #262626, stop: 1 #262626); "
        "color: #cbcbcb; text-align: left; padding: 3px 4px 3px 4px; border: 1px solid #4d4d4d; }"
        "QPushButton#ButtonToolBar:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #646464, stop: 0.5 #4e4e4e, stop: 0.55 #404040, stop: 1 #404040); }"
        "QPushButton#ButtonToolBar:pressed, QPushButton#ButtonToolBar:checked { "
        "background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #252525, stop: 0.25 #414141, stop: 0.5 #343434, stop: 0.55 #262626, stop: 1 #262626); }"
        "QPushButton#ButtonToolBar:disabled { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #4a4a4a, stop: 0.5 #313131, stop: 0.55 #313131, stop: 1 #313131); color: #666666; }");
}

} // namespace

ButtonToolBar::ButtonToolBar(QIcon const& icon, QString const& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
    SetButton(text);
}

ButtonToolBar::ButtonToolBar(QString const& text, QWidget* parent)
    : QPushButton(text, parent)
{
    SetButton(text);
}

void ButtonToolBar::SetButton(QString const& text)
{
    // Must match the selector in ButtonToolBarStyleSheet, or none of its rules apply to this
    // button.
    setObjectName(QStringLiteral("ButtonToolBar"));
    setFixedHeight(25);
    // Only a null text makes an icon button: the button itself cannot tell a null text from an
    // empty one.
    if (text.isNull())
        setFixedWidth(26);
    setFlat(true);
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
    setStyleSheet(ButtonToolBarStyleSheet());
}

} // namespace tsr::ui
