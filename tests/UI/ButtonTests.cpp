/*
 * Tests the custom push buttons: sizes and object names fixed by their constructors, right-click
 * handling, the hover highlight and its fade, navigation tooltips, and the split popup button with
 * its recent-folders menu. ButtonHighlightTest follows the fade through the button's child timer
 * and the colour of one sampled pixel per paint. ButtonPopupMenuTest keeps the recent list in the
 * settings store under RecentFolders/importfolder, rewriting it before each test and removing the
 * group afterwards. Opening the menu prunes missing paths from that list and numbers the remaining
 * actions.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/ButtonDefault.h"
#include "Modules/UI/Widgets/ButtonHighlight.h"
#include "Modules/UI/Widgets/ButtonMultiClick.h"
#include "Modules/UI/Widgets/ButtonPopupMenu.h"
#include "Modules/UI/Widgets/ButtonToolBar.h"
#include "Modules/UI/Widgets/TitleButton.h"

#include <QAction>
#include <QDir>
#include <QEnterEvent>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

namespace tsr::ui::test {
namespace {

TEST(ButtonDefaultTest, RightClickIsReportedButDoesNotPressTheButton)
{
    StyledHost host;
    auto* button = new ButtonDefault(QStringLiteral("Apply"));
    host.Show(button);
    QSignalSpy rightClicked(button, &ButtonDefault::RightClicked);
    QSignalSpy clicked(button, &QPushButton::clicked);

    // A right press never puts the button into the pressed state, and the release emits
    // RightClicked but not clicked.
    QTest::mousePress(button, Qt::RightButton);
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button, Qt::RightButton);
    EXPECT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(button->objectName(), QStringLiteral("ButtonDefault"));
    // The constructor fixes the height at 27 and the font at 11 points.
    EXPECT_EQ(button->height(), 27);
    EXPECT_EQ(button->font().pointSize(), 11);
}

TEST(ButtonToolBarTest, OnlyANullTextMakesASquareIconButton)
{
    const QIcon icon(QStringLiteral(":Icons/Reset.png"));
    // Only a null text gives a fixed 26 x 25 square. An empty but non-null text fixes the height
    // at 25 and leaves the width free.
    ButtonToolBar iconOnly(icon, QString());
    EXPECT_EQ(iconOnly.minimumSize(), QSize(26, 25));
    EXPECT_EQ(iconOnly.maximumSize(), QSize(26, 25));
    ButtonToolBar emptyText(icon, QStringLiteral(""));
    EXPECT_EQ(emptyText.maximumHeight(), 25);
    EXPECT_EQ(emptyText.maximumWidth(), QWIDGETSIZE_MAX);
    ButtonToolBar withText(QStringLiteral("Fit"));
    EXPECT_EQ(withText.maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_TRUE(withText.isFlat());
    EXPECT_EQ(withText.objectName(), QStringLiteral("ButtonToolBar"));
}

TEST(TitleButtonTest, IsASmallFlatButtonNamedByItsCaller)
{
    TitleButton button(QStringLiteral("FilterUpButton"));
    EXPECT_EQ(button.objectName(), QStringLiteral("FilterUpButton"));
    // The title button is fixed at 16 x 16, flat, and takes its object name from the constructor
    // argument.
    EXPECT_EQ(button.minimumSize(), QSize(16, 16));
    EXPECT_EQ(button.maximumSize(), QSize(16, 16));
    EXPECT_TRUE(button.isFlat());
}

class ButtonHighlightTest : public ::testing::Test {
protected:
    ButtonHighlightTest()
        : button(QPixmap(QStringLiteral(":Icons/Reset.png")), QStringLiteral("Open"))
    {
        // 200 x 40 leaves room for x = 190, the point Paint samples near the right edge.
        button.resize(200, 40);
        // The fade is driven by the button's only child timer, which the tests inspect directly.
        timer = button.findChild<QTimer*>();
    }

    // One paint, which also takes one step of a running fade; the colour of the highlight fill.
    QColor Paint()
    {
        return PixelAt(button.grab().toImage(), 190, 20);
    }

    void Enter()
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&button, &enter);
    }

    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
    }

    ButtonHighlight button;
    QTimer* timer = nullptr;
};

TEST_F(ButtonHighlightTest, HighlightFadesOutInElevenPaintsAfterThePointerLeaves)
{
    ASSERT_TRUE(timer);
    // Before the pointer enters, the fill is black; once it has entered, the fill is (47, 47, 47).
    EXPECT_EQ(Paint(), QColor(0, 0, 0));
    Enter();
    EXPECT_EQ(Paint(), QColor(47, 47, 47));
    EXPECT_FALSE(timer->isActive());
    Leave();
    // Leaving starts a 20 ms fade timer instead of clearing the highlight at once.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20);
    for (int paint = 0; paint < 11; ++paint) {
        EXPECT_TRUE(timer->isActive()) << paint;
        // Each paint lowers the level by 25 from 255. Paint 0 gives 47, and paint 10 gives level 5
        // and 47 * 5 / 255 = 0. The eleventh step would fall below zero, so the timer stops and
        // the fill goes black.
        const int level = 255 - 25 * paint;
        EXPECT_NEAR(Paint().red(), 47 * level / 255, 1) << paint;
    }
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Paint(), QColor(0, 0, 0));
}

TEST_F(ButtonHighlightTest, ReenteringDuringAFadeRestoresTheFullHighlight)
{
    Enter();
    Leave();
    Paint();
    Paint();
    // Entering again stops the running fade and brings back the full (47, 47, 47) highlight, which
    // further paints keep.
    Enter();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Paint(), QColor(47, 47, 47));
    EXPECT_EQ(Paint(), QColor(47, 47, 47));
}

TEST_F(ButtonHighlightTest, PressStartsTheFadeAndClicks)
{
    QSignalSpy clicked(&button, &ButtonHighlight::Clicked);
    Enter();
    // Clicked is emitted on the press itself, not on release, and the press also starts the fade.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(timer->isActive());
}

TEST(ButtonMultiClickTest, ToolTipShowsOnlyWhileThePointerIsOverTheButton)
{
    ButtonMultiClick button(QStringLiteral("NavigationNext"));
    EXPECT_TRUE(button.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(button.isFlat());
    QSignalSpy entered(&button, &ButtonMultiClick::SignalMouseEntersButton);
    // Before any hover the tooltip request shows nothing.
    button.SlotShowNavigationToolTip(QStringLiteral("next.jpg"));
    EXPECT_FALSE(QToolTip::isVisible());

    QHoverEvent enter(QEvent::HoverEnter, QPointF(4, 60), QPointF(4, 60), QPointF(-1, -1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(entered.count(), 1);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(4, 60));
    QApplication::sendEvent(&button, &leave);
    // After HoverLeave the same request still shows nothing, so the tooltip appears only while the
    // pointer is over the button.
    button.SlotShowNavigationToolTip(QStringLiteral("next.jpg"));
    EXPECT_FALSE(QToolTip::isVisible());
}

class ButtonPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // An empty list is stored first, so no entries from a previous test reach the menu.
        Store({});
    }

    void TearDown() override
    {
        QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
        settings.remove(QStringLiteral("RecentFolders"));
    }

    QString Path(QString const& name, bool create)
    {
        const QString path = folder.filePath(name);
        // Names ending in .jpg become empty files and other names become directories. With create
        // false the path stays missing.
        if (create && name.endsWith(QStringLiteral(".jpg"))) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (create) {
            EXPECT_TRUE(QDir().mkpath(path));
        }
        return path;
    }

    static void Store(QStringList const& entries)
    {
        QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
        settings.beginGroup(QStringLiteral("RecentFolders"));
        settings.setValue(QStringLiteral("importfolder"), entries);
    }

    static QStringList Stored()
    {
        QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
        settings.beginGroup(QStringLiteral("RecentFolders"));
        return settings.value(QStringLiteral("importfolder")).toStringList();
    }

    QList<QAction*> Actions() const
    {
        QList<QAction*> actions = menu()->actions();
        return actions;
    }

    QMenu* menu() const
    {
        return button.findChild<QMenu*>();
    }

    QTemporaryDir folder;
    ButtonPopupMenu button{QIcon(), QStringLiteral("Import"), QStringLiteral("ImportFolder")};
};

TEST_F(ButtonPopupMenuTest, OpeningTheMenuDropsMissingEntriesAndNumbersTheRest)
{
    const QStringList entries{Path("a", true),     Path("gone", false), Path("lost.jpg", false), Path("b.jpg", true),
                              Path("c", true),     Path("d", true),     Path("e", true)};
    Store(entries);
    // Popping the menu up runs its prune-and-number step, and close() dismisses it again.
    menu()->popup(QPoint(0, 0));
    menu()->close();

    const QStringList kept{entries[0], entries[3], entries[4], entries[5], entries[6]};
    EXPECT_EQ(Stored(), kept);
    const QList<QAction*> actions = Actions();
    ASSERT_EQ(actions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(actions[i]->isVisible()) << i;
        // Actions are numbered from 1 with a mnemonic, for example "&1 - <path>", and each one
        // keeps its path as data.
        EXPECT_EQ(actions[i]->text(), QStringLiteral("&%1 - %2").arg(i + 1).arg(kept[i]));
        EXPECT_EQ(actions[i]->data().toString(), kept[i]);
    }
}

TEST_F(ButtonPopupMenuTest, OnlyTheFirstFiveExistingEntriesAreExamined)
{
    QStringList entries;
    for (int i = 0; i < 5; ++i)
        entries << Path(QStringLiteral("f%1").arg(i), true);
    // The missing path is sixth, after five that exist.
    entries << Path(QStringLiteral("missing"), false);
    Store(entries);
    menu()->popup(QPoint(0, 0));
    menu()->close();
    // The stored list is unchanged, so the missing sixth entry was never checked once five
    // existing ones had been found.
    EXPECT_EQ(Stored(), entries);
}

TEST_F(ButtonPopupMenuTest, TextButtonChoosesTheFolderOfTheMostRecentFile)
{
    const QString file = Path("shot.jpg", true);
    Store({file});
    QSignalSpy chosen(&button, &ButtonPopupMenu::PopupMenuItemChosen);
    auto* text = button.findChild<QPushButton*>(QStringLiteral("PopupButtonText"));
    ASSERT_TRUE(text);
    QTest::mouseClick(text, Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // When the most recent entry is a file, the text button emits the absolute path of the folder
    // that holds it.
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QDir(folder.path()).absolutePath());

    menu()->popup(QPoint(0, 0));
    // A menu action emits its stored path as it is, here the file itself.
    Actions().at(0)->trigger();
    menu()->close();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), file);

    const QString directory = Path("set", true);
    Store({directory, file});
    QTest::mouseClick(text, Qt::LeftButton);
    // When the most recent entry is a directory, the text button emits that directory unchanged.
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), directory);
}

TEST_F(ButtonPopupMenuTest, EmptyListChoosesANullPathAndNeverShowsTheMenu)
{
    StyledHost host;
    auto* shown = new ButtonPopupMenu(QIcon(), QStringLiteral("Import"), QStringLiteral("ImportFolder"));
    host.Show(shown);
    QSignalSpy chosen(shown, &ButtonPopupMenu::PopupMenuItemChosen);
    auto* text = shown->findChild<QPushButton*>(QStringLiteral("PopupButtonText"));
    auto* menuButton = shown->findChild<QPushButton*>(QStringLiteral("PopupButtonMenu"));
    ASSERT_TRUE(text && menuButton);
    // The menu half is sized 33 x 27 once the button is shown in a styled host.
    EXPECT_EQ(menuButton->size(), QSize(33, 27));

    QTest::mouseClick(text, Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // With no recent entries the text button emits a null path.
    EXPECT_TRUE(chosen.at(0).at(0).toString().isNull());

    QTest::mousePress(menuButton, Qt::LeftButton);
    // Pressing the menu half with an empty list never shows the menu.
    EXPECT_FALSE(shown->findChild<QMenu*>()->isVisible());
    QTest::mouseRelease(menuButton, Qt::LeftButton);
    EXPECT_TRUE(text->styleSheet().isEmpty());
    EXPECT_TRUE(menuButton->styleSheet().isEmpty());
}

TEST_F(ButtonPopupMenuTest, PressingEitherHalfShowsBothPressed)
{
    auto* text = button.findChild<QPushButton*>(QStringLiteral("PopupButtonText"));
    auto* menuButton = button.findChild<QPushButton*>(QStringLiteral("PopupButtonMenu"));
    QTest::mousePress(text, Qt::LeftButton);
    // Pressing the text half switches both halves to their pressed images through style sheets.
    EXPECT_TRUE(text->styleSheet().contains(QStringLiteral("PopupButtonTextDown.png")));
    EXPECT_TRUE(menuButton->styleSheet().contains(QStringLiteral("PopupButtonMenuDown.png")));
    QTest::mouseRelease(text, Qt::LeftButton);
    // Releasing clears both style sheets again.
    EXPECT_TRUE(text->styleSheet().isEmpty());
    EXPECT_TRUE(menuButton->styleSheet().isEmpty());
    button.SetButtonText(QStringLiteral("Background"));
    EXPECT_EQ(text->text(), QStringLiteral("Background"));
}

} // namespace
} // namespace tsr::ui::test
