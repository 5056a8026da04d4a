/*
 * Gives the tab widget its look: a 12-point kit font and one style sheet made of two parts, which
 * draws each tab from border images that change between the unselected, hovered and selected
 * states.
 */
#include "Modules/UI/Widgets/TabWidget.h"

#include "Modules/UI/Widgets/KitStyle.h"

namespace tsr::ui {

namespace {

const char* const tabStyle =
    "QTabWidget::pane { background-color: #1a1a1a; border-top: 1px solid #4d4d4d; }"
    "QTabBar::tab:selected { border-image: url(:Tab/TabSelected.png) 1px 4px 1px 4px; "
    "border-width: 0px 3px 0px 3px; margin-left: -1px; margin-right: -1px; color: #cbcbcb; }"
    "QTabBar::tab:!selected:hover { border-image: url(:Tab/TabUnselectedOver.png) 1px 4px 1px 4px; "
    "border-width: 0px 3px 0px 3px; color: #cbcbcb; }"
    "QTabBar::tab:first:selected { margin-left: 1px; }"
    "QTabBar::tab:last:selected { margin-right: 0px; }"
    "QTabBar::tab:only-one { margin: 0px; }";

// Holds the base tab picture, the padding and the tab bar offset. It is appended after tabStyle,
// so the constructor always applies both parts together.
const char* const macAdditions =
    "QTabBar::tab { border-image: url(:Tab/TabUnselectedDefault.png) 1px 4px 1px 4px; "
    "border-width: 0px 3px 0px 3px; min-width: 8ex; padding: 5px 20px 5px 20px; color: #989898; "
    "bottom: 1px; }"
    "QTabWidget::tab-bar { left: 10px; top: 2px; }";

} // namespace

TabWidget::TabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setFont(KitStyle::Font(12));
    setStyleSheet(QString::fromLatin1(tabStyle) + QString::fromLatin1(macAdditions));
}

} // namespace tsr::ui
