/*
 * Tests the title bar of a collapsible panel by building it from six flags and logging each signal
 * it emits as a short text entry. Tests then check that log, the picture names in the bar's own
 * stylesheet and the state of its child buttons after mouse clicks and direct calls. Build must
 * run before any of the child pointers are used. It looks the collapse and reset buttons up by
 * object name and takes the enable box to be a CheckBox child with no object name.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/BodyWidget.h"
#include "Modules/UI/Widgets/CheckBox.h"
#include "Modules/UI/Widgets/TitleButton.h"
#include "Modules/UI/Widgets/TitleWidget.h"

#include <QLabel>
#include <QStringList>

namespace tsr::ui::test {
namespace {

// Field order follows the constructor's argument order, so a brace list in a test reads enabled,
// expanded, resettable, movable, enablable, collapsible; an empty list keeps every option on.
struct Flags {
    bool enabled = true;
    bool expanded = true;
    bool resettable = true;
    bool movable = true;
    bool enablable = true;
    bool collapsible = true;
};

class TitleWidgetTest : public ::testing::Test {
protected:
    void Build(Flags flags)
    {
        title = new TitleWidget(nullptr, QStringLiteral("Export"), flags.enabled, flags.expanded, flags.resettable,
                                flags.movable, flags.enablable, flags.collapsible);
        // Each entry is the signal name plus its argument. The tests expect a bool to print as 1
        // or 0, and a check state as its Qt::CheckState number, 0 unchecked and 2 checked.
        QObject::connect(title, &TitleWidget::CollapseWidgetBody, [this](bool on) { log << QStringLiteral("Collapse %1").arg(on); });
        QObject::connect(title, &TitleWidget::EnableWidgetBody, [this](int state) { log << QStringLiteral("Enable %1").arg(state); });
        QObject::connect(title, &TitleWidget::MoveUp, [this] { log << QStringLiteral("MoveUp"); });
        QObject::connect(title, &TitleWidget::MoveDown, [this] { log << QStringLiteral("MoveDown"); });
        QObject::connect(title, &TitleWidget::ResetWidgetBody, [this] { log << QStringLiteral("Reset"); });
        QObject::connect(title, &TitleWidget::CheckBoxStateChanged, [this](int state) { log << QStringLiteral("Check %1").arg(state); });
        host.Show(title);
        collapse = title->findChild<TitleButton*>(QStringLiteral("CollapseButton"));
        reset = title->findChild<TitleButton*>(QStringLiteral("TitleResetButton"));
        enable = nullptr;
        // The box added by AddCheckBox is named "CustomCheckBox", so only the enable box has an
        // empty name; enable stays null when the bar has no such box.
        for (CheckBox* box : title->findChildren<CheckBox*>()) {
            if (box->objectName().isEmpty())
                enable = box;
        }
    }

    // The collapsed and expanded looks differ only by the picture named in the title's stylesheet,
    // so the helpers search that text.
    bool ShowsCollapsedPicture() const
    {
        return title->styleSheet().contains(QStringLiteral("FilterTitleCollapsed.png"));
    }

    bool ShowsDisabledReset() const
    {
        return title->styleSheet().contains(QStringLiteral("ResetDisabled.png"));
    }

    // The centre of the bar, where the tests expect to hit the bar itself rather than one of its
    // buttons.
    QPoint Bare() const
    {
        return QPoint(title->width() / 2, title->height() / 2);
    }

    StyledHost host;
    TitleWidget* title = nullptr;
    TitleButton* collapse = nullptr;
    TitleButton* reset = nullptr;
    CheckBox* enable = nullptr;
    QStringList log;
};

TEST_F(TitleWidgetTest, BareBarShowsTheExpandedPictureAndIgnoresDoubleClicks)
{
    // Only enabled and expanded are set, so no push buttons are created and a double click has
    // nothing to toggle.
    Build({true, true, false, false, false, false});
    EXPECT_EQ(title->height(), 25);
    EXPECT_EQ(title->objectName(), QStringLiteral("TitleWidget"));
    EXPECT_TRUE(title->findChildren<QPushButton*>().isEmpty());
    EXPECT_FALSE(ShowsCollapsedPicture());
    QTest::mouseDClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TitleWidgetTest, DoubleClickTogglesACollapsibleBarOnce)
{
    // Starts collapsed; a single click is ignored and one double click expands the bar, logged as
    // "Collapse 1".
    Build({true, false, false, false, false, true});
    ASSERT_TRUE(collapse);
    EXPECT_TRUE(ShowsCollapsedPicture());
    QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_TRUE(log.isEmpty());
    QTest::mouseDClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_EQ(log, QStringList{"Collapse 1"});
    EXPECT_FALSE(ShowsCollapsedPicture());
}

TEST_F(TitleWidgetTest, EnableBoxDrivesTheCollapseButtonAndTheResetLook)
{
    Build({});
    ASSERT_TRUE(collapse && reset && enable);
    EXPECT_FALSE(ShowsDisabledReset());
    // Unchecking the enable box emits Enable first and then forces a collapse; checking it again
    // expands the bar and enables the reset button.
    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"Enable 0", "Collapse 0"}));
    EXPECT_TRUE(ShowsCollapsedPicture());
    EXPECT_TRUE(ShowsDisabledReset());
    EXPECT_FALSE(reset->isEnabled());

    log.clear();
    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"Enable 2", "Collapse 1"}));
    EXPECT_FALSE(ShowsCollapsedPicture());
    EXPECT_FALSE(ShowsDisabledReset());
    EXPECT_TRUE(reset->isEnabled());

    // The collapse button never drives the enable box.
    log.clear();
    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{"Collapse 0"});
    EXPECT_TRUE(enable->isChecked());
}

TEST_F(TitleWidgetTest, ButtonsEmitTheirSignals)
{
    Build({});
    auto* up = title->findChild<TitleButton*>(QStringLiteral("FilterUpButton"));
    auto* down = title->findChild<TitleButton*>(QStringLiteral("FilterDownButton"));
    ASSERT_TRUE(up && down);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"MoveUp", "MoveDown", "Reset"}));
}

TEST_F(TitleWidgetTest, EnabledFlagSettlesTheStartingCollapseState)
{
    // Enabled with expanded=false still starts expanded: the collapse button is checked and no
    // collapsed picture is shown.
    Build({true, false, true, false, true, true});
    EXPECT_TRUE(collapse->isChecked());
    EXPECT_FALSE(ShowsCollapsedPicture());
    EXPECT_TRUE(reset->isEnabled());
}

TEST_F(TitleWidgetTest, ResetToTheDefaults)
{
    Build({});
    // Reset applies these stored defaults: the bar collapses and the enable box stays checked, so
    // only one Collapse entry is logged.
    title->SetTitleDefaults(false, true);
    title->ResetTitleWidget();
    EXPECT_EQ(log, QStringList{"Collapse 0"});
    EXPECT_TRUE(ShowsCollapsedPicture());
    EXPECT_TRUE(enable->isChecked());

    // From an unchecked box, checking it again re-expands the bar.
    QTest::mouseClick(enable, Qt::LeftButton);
    log.clear();
    // The box is unchecked at this point, so the reset re-checks it. That logs Enable 2 and then
    // Collapse 1, even though the stored default is collapsed.
    title->ResetTitleWidget();
    EXPECT_EQ(log, (QStringList{"Enable 2", "Collapse 1"}));
    EXPECT_FALSE(ShowsCollapsedPicture());
}

TEST_F(TitleWidgetTest, ExtraCheckBoxIsAddedOnceAndSetSilently)
{
    Build({});
    // The second call is ignored, so there is exactly one extra box and it keeps its first label.
    title->AddCheckBox(QStringLiteral("Batch"));
    title->AddCheckBox(QStringLiteral("Again"));
    const QList<CheckBox*> extras = title->findChildren<CheckBox*>(QStringLiteral("CustomCheckBox"));
    ASSERT_EQ(extras.size(), 1);
    EXPECT_EQ(extras[0]->text(), QStringLiteral("Batch"));
    // Setting the state from code emits nothing; only clicks emit CheckBoxStateChanged, here first
    // unchecking and then checking.
    title->SetCheckBoxState(Qt::Checked);
    EXPECT_TRUE(log.isEmpty());
    QTest::mouseClick(extras[0], Qt::LeftButton);
    QTest::mouseClick(extras[0], Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"Check 0", "Check 2"}));
}

TEST_F(TitleWidgetTest, DisableWidgetGreysTheBarAndItsResetButton)
{
    Build({});
    // Disabling greys the bar and its reset button and swaps in the disabled reset picture;
    // enabling undoes all three.
    title->DisableWidget(true);
    EXPECT_FALSE(title->isEnabled());
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_TRUE(ShowsDisabledReset());
    title->DisableWidget(false);
    EXPECT_TRUE(title->isEnabled());
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(ShowsDisabledReset());

    BodyWidget body;
    EXPECT_EQ(body.objectName(), QStringLiteral("BodyWidget"));
    body.DisableWidget(true);
    EXPECT_FALSE(body.isEnabled());
}

} // namespace
} // namespace tsr::ui::test
