/*
 * Sets up the standard text button: a fixed 27 px height, the shared KitStyle style, a size-11
 * font, and a sheet of border images for the normal, hover, pressed, checked and disabled states.
 * The sheet's selectors match the object name ButtonDefault. Right presses also emit RightClicked
 * before normal handling.
 */
#include "Modules/UI/Widgets/ButtonDefault.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QMouseEvent>
#include <QStringList>

namespace tsr::ui {

namespace {

QString ButtonDefaultStyleSheet()
{
    // The image is cut 1 px from top and bottom and 11 px from each side, and the sides are drawn
    // into 10 px borders; the rules are joined by two tabs into one sheet.
    return QStringList{
        QStringLiteral("QPushButton#ButtonDefault {"),
        QStringLiteral("border-image: url(:Button/ButtonDefault.png) 1px 11px 1px 11px;"),
        QStringLiteral("border-width: 0px 10px 0px 10px; color: #cbcbcb; text-align: left; }"),
        QStringLiteral("QPushButton#ButtonDefault:hover { border-image: url(:Button/ButtonOver.png) 1px 11px 1px 11px; }"),
        QStringLiteral("QPushButton#ButtonDefault:pressed { border-image: url(:Button/ButtonDown.png) 1px 11px 1px 11px; }"),
        QStringLiteral("QPushButton#ButtonDefault:checked { border-image: url(:Button/ButtonDown.png) 1px 11px 1px 11px; }"),
        QStringLiteral("QPushButton#ButtonDefault:disabled { border-image: url(:Button/ButtonDisabled.png) 1px 11px 1px 11px; color: #666666; }"),
    }.join(QStringLiteral("\t\t"));
}

} // namespace

ButtonDefault::ButtonDefault(QIcon const& icon, QString const& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
    SetButton();
}

ButtonDefault::ButtonDefault(QString const& text, QWidget* parent)
    : QPushButton(text, parent)
{
    SetButton();
}

void ButtonDefault::SetButton()
{
    // The sheet's selectors match this object name, so a renamed button loses its look.
    setObjectName(QStringLiteral("ButtonDefault"));
    setFixedHeight(27);
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
    setStyleSheet(ButtonDefaultStyleSheet());
}

void ButtonDefault::mousePressEvent(QMouseEvent* event)
{
    // Emitted before the base handler runs and only for right presses; left presses still press
    // the button as usual.
    if (event->button() == Qt::RightButton)
        emit RightClicked();
    // The base class ignores a right press, so the button is not pressed by it.
    QPushButton::mousePressEvent(event);
}

} // namespace tsr::ui
