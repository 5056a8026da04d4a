#pragma once

#include <QFrame>
#include <QString>

#include <array>

class QAction;
class QMenu;
class QPushButton;

namespace tsr::ui {

// A split button: the text half chooses the most recently used folder of one purpose, the menu
// half lists up to five recent files or folders. The list lives in the user settings, group
// "RecentFolders", under the settings key in lower case, most recent first; entries that no
// longer exist are dropped whenever the list is read.
class ButtonPopupMenu : public QFrame {
    Q_OBJECT

public:
    ButtonPopupMenu(QIcon const& icon, QString const& text, QString const& settingsKey,
                    QWidget* parent = nullptr);

    void SetButtonText(QString const& text);

signals:
    // A recent folder or file; a null string when the list is empty.
    void PopupMenuItemChosen(QString path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ActionTriggered();
    void ButtonClicked();
    void UpdateRecentPlaceActions();
    void ButtonPressed();
    void ButtonReleased();

private:
    static constexpr int MaxRecentEntries = 5;

    QString settingsKey;
    QMenu* menu;
    std::array<QAction*, MaxRecentEntries> recentActions;
    QPushButton* textButton;
    QPushButton* menuButton;
};

} // namespace tsr::ui
