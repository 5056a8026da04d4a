/*
 * Combines a text button and a menu button side by side. The menu holds five hidden actions that
 * are refilled from the user settings whenever the menu is about to show or the text half is
 * clicked. Choosing an item emits its stored path. Clicking the text half emits the most recent
 * entry's folder, or a null string when the list is empty. Pressing either half gives both the
 * pressed look through their own style sheets; a release or the menu closing clears it. An event
 * filter closes the menu when no entry is visible.
 */
#include "Modules/UI/Widgets/ButtonPopupMenu.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Widgets/KitStyle.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

namespace tsr::ui {

namespace {

QString MenuStyleSheet()
{
    // Tab-joined rules, applied to the menu alone.
    return QStringList{
        QStringLiteral("QMenu { color: #cbcbcb; border: 1px solid #4d4d4d; background-color: #2c2c2c; }"),
        QStringLiteral("QMenu::item { padding: 4px 20px 4px 20px; border: 1px solid transparent; }"),
        QStringLiteral("QMenu::item:selected { background-color: #4d4d4d; }"),
        QStringLiteral("QMenu::item::disabled { color: #666666; }"),
        QStringLiteral("QMenu::separator { height: 1px; background: #4d4d4d; }"),
    }.join(QLatin1Char('\t'));
}

} // namespace

ButtonPopupMenu::ButtonPopupMenu(QIcon const& icon, QString const& text, QString const& settingsKey,
                                 QWidget* parent)
    : QFrame(parent)
    , settingsKey(settingsKey)
    , menu(new QMenu(this))
    , recentActions{}
    , textButton(new QPushButton(icon, text, this))
    , menuButton(new QPushButton(this))
{
    // Each action stays hidden until UpdateRecentPlaceActions fills it, and all of them share
    // ActionTriggered, which reads the path from the sender.
    for (QAction*& action : recentActions) {
        action = new QAction(this);
        action->setVisible(false);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, &ButtonPopupMenu::ActionTriggered);
    }
    menu->setStyle(KitStyle::Shared());
    menu->setFont(KitStyle::Font(11));
    menu->setStyleSheet(MenuStyleSheet());
    // Lets eventFilter see the menu's ShowToParent event.
    menu->installEventFilter(this);

    textButton->setObjectName(QStringLiteral("PopupButtonText"));
    textButton->setFixedHeight(27);
    textButton->setIconSize(QSize(16, 16));
    textButton->setStyle(KitStyle::Shared());
    textButton->setFont(KitStyle::Font(11));

    menuButton->setObjectName(QStringLiteral("PopupButtonMenu"));
    // Same 27 px height as the text half, so the two halves line up.
    menuButton->setFixedSize(33, 27);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(textButton);
    layout->addWidget(menuButton);

    // Only the text half has a click action; both halves share the pressed look.
    connect(textButton, &QPushButton::clicked, this, &ButtonPopupMenu::ButtonClicked);
    connect(textButton, &QPushButton::pressed, this, &ButtonPopupMenu::ButtonPressed);
    connect(menuButton, &QPushButton::pressed, this, &ButtonPopupMenu::ButtonPressed);
    connect(textButton, &QPushButton::released, this, &ButtonPopupMenu::ButtonReleased);
    connect(menuButton, &QPushButton::released, this, &ButtonPopupMenu::ButtonReleased);
    // Refreshing just before display keeps entries that no longer exist out of the menu.
    connect(menu, &QMenu::aboutToShow, this, &ButtonPopupMenu::UpdateRecentPlaceActions);
    connect(menu, &QMenu::aboutToHide, this, &ButtonPopupMenu::ButtonReleased);
    // Given the menu only now, the button shows its pressed look before the menu opens, so the
    // menu's closing clears it again.
    menuButton->setMenu(menu);
}

void ButtonPopupMenu::SetButtonText(QString const& text)
{
    textButton->setText(text);
}

bool ButtonPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    // aboutToShow has already refreshed the actions by now, so their visibility reflects the
    // current list.
    if (watched == menu && event->type() == QEvent::ShowToParent) {
        const bool anyVisible = std::any_of(recentActions.begin(), recentActions.end(),
                                            [](QAction* action) { return action->isVisible(); });
        // An empty menu is never shown. It closes as soon as control returns to the event loop:
        // closed while it is still being shown, the button's menu loop would never end.
        if (!anyVisible)
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}

void ButtonPopupMenu::ActionTriggered()
{
    // The action's data holds the bare path; its text also carries the number prefix.
    if (auto* action = qobject_cast<QAction*>(sender()))
        emit PopupMenuItemChosen(action->data().toString());
}

void ButtonPopupMenu::ButtonClicked()
{
    // Refreshes first, so action 0 is visible exactly when at least one existing entry remains.
    UpdateRecentPlaceActions();
    if (!recentActions[0]->isVisible()) {
        emit PopupMenuItemChosen(QString());
        return;
    }
    // A directory is passed on as it is; for a file its containing folder is emitted, so
    // /a/b/c.png gives /a/b.
    const QFileInfo mostRecent(recentActions[0]->data().toString());
    if (mostRecent.isDir())
        emit PopupMenuItemChosen(mostRecent.filePath());
    else
        emit PopupMenuItemChosen(mostRecent.absolutePath());
}

void ButtonPopupMenu::UpdateRecentPlaceActions()
{
    // Lower-casing makes keys that differ only in case share one list.
    const QString key = settingsKey.toLower();
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    settings.beginGroup(QStringLiteral("RecentFolders"));
    QStringList entries = settings.value(key).toStringList();

    // Only the first five existing entries are looked at; the rest are kept as they are.
    for (int i = 0; i < std::min<qsizetype>(MaxRecentEntries, entries.size());) {
        if (QFileInfo::exists(entries[i]))
            ++i;
        else
            entries.removeAt(i);
    }
    // Writing the pruned list back keeps the removals for the next read.
    settings.setValue(key, entries);
    settings.endGroup();

    const int shown = static_cast<int>(std::min<qsizetype>(MaxRecentEntries, entries.size()));
    for (int i = 0; i < shown; ++i) {
        QAction* action = recentActions[i];
        // The ampersand makes the entry's number a keyboard mnemonic in the menu.
        action->setText(tr("&%1 - %2").arg(i + 1).arg(entries[i]));
        action->setData(entries[i]);
        action->setVisible(true);
    }
    // Hides any actions left over from an earlier, longer list.
    for (int i = shown; i < MaxRecentEntries; ++i)
        recentActions[i]->setVisible(false);
}

void ButtonPopupMenu::ButtonPressed()
{
    // Both halves get the down images, whichever half was pressed.
    textButton->setStyleSheet(QStringLiteral("border-image: url(:Button/PopupButtonTextDown.png) 1px 0px 1px 11px;"));
    menuButton->setStyleSheet(QStringLiteral("border-image: url(:Button/PopupButtonMenuDown.png) 1px 0px 1px 11px;"));
}

void ButtonPopupMenu::ButtonReleased()
{
    // An empty sheet returns each half to the look it inherits from its parents' sheets.
    textButton->setStyleSheet(QString());
    menuButton->setStyleSheet(QString());
}

} // namespace tsr::ui
