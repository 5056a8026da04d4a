/*
 * Tests the collapsible panel widget (Container) by driving its title-bar controls and checking
 * the signals and state that result. Each test calls ContainerTest::Build first, because Build
 * creates the panel, attaches a log that records every signal as text, shows the panel and finds
 * its child controls by object name. Controls left out of the chosen option set stay null, and
 * ExpectState checks only the ones that exist. Expected logs are exact ordered lists, so the order
 * in which a single click emits its signals is part of what is tested.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/CheckBox.h"
#include "Modules/UI/Widgets/Container.h"
#include "Modules/UI/Widgets/ContainerBody.h"
#include "Modules/UI/Widgets/ContainerTitle.h"
#include "Modules/UI/Widgets/TitleButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStringList>

namespace tsr::ui::test {
namespace {

// Records the panel's signals by name and argument, in the order they are emitted.
QStringList* Record(Container* panel)
{
    // The list is created on the heap and freed through the panel's destroyed signal, so its
    // lifetime ends with the panel's.
    auto* log = new QStringList;
    QObject::connect(panel, &QObject::destroyed, [log] { delete log; });
    // A bool argument is formatted as a digit, which gives entries such as "Expand 0" and "Expand
    // 1".
    QObject::connect(panel, &Container::SignalExpandBody, [log](bool on) { log->append(QStringLiteral("Expand %1").arg(on)); });
    QObject::connect(panel, &Container::SignalEnableBody, [log](bool on) { log->append(QStringLiteral("Enable %1").arg(on)); });
    QObject::connect(panel, &Container::SignalMoveUp, [log] { log->append(QStringLiteral("MoveUp")); });
    QObject::connect(panel, &Container::SignalMoveDown, [log] { log->append(QStringLiteral("MoveDown")); });
    QObject::connect(panel, &Container::SignalReset, [log] { log->append(QStringLiteral("Reset")); });
    // The state is logged as the plain integer of the check state, so unchecking shows up as
    // "HotFolder 0".
    QObject::connect(panel, &Container::SignalCustomCheckBoxStateChanged,
                     [log](int state) { log->append(QStringLiteral("HotFolder %1").arg(state)); });
    return log;
}

class ContainerTest : public ::testing::Test {
protected:
    // The layout is installed before the log is attached and before showing, so building and
    // showing the panel leaves the log in whatever state those steps produce. A failed ASSERT_TRUE
    // here returns only from Build, and the calling test carries on.
    void Build(Container::Options options)
    {
        panel = new Container(QStringLiteral("Blur"), options);
        auto* layout = new QVBoxLayout;
        layout->addWidget(new QLabel(QStringLiteral("content")));
        panel->SetContainerLayout(layout);
        log = Record(panel);
        host.Show(panel);
        title = panel->findChild<ContainerTitle*>();
        body = panel->findChild<ContainerBody*>();
        collapse = panel->findChild<TitleButton*>(QStringLiteral("CollapseButton"));
        reset = panel->findChild<TitleButton*>(QStringLiteral("TitleResetButton"));
        enable = panel->findChild<CheckBox*>(QStringLiteral("ColoredCheck"));
        ASSERT_TRUE(title && body);
    }

    // A point of the title bar that no control covers.
    QPoint Bare() const
    {
        return QPoint(title->width() / 2, title->height() / 2);
    }

    // The checks state the coupling: the collapse button is checked exactly when the panel is
    // expanded, the enable box follows the enabled state, and the reset button is usable only
    // while the panel is enabled.
    void ExpectState(bool expanded, bool enabled) const
    {
        EXPECT_EQ(panel->IsExpanded(), expanded);
        EXPECT_EQ(panel->IsEnabled(), enabled);
        if (collapse) {
            EXPECT_EQ(collapse->isChecked(), expanded);
        }
        if (enable) {
            EXPECT_EQ(enable->isChecked(), enabled);
        }
        if (reset) {
            EXPECT_EQ(reset->isEnabled(), enabled);
        }
    }

    StyledHost host;
    Container* panel = nullptr;
    QStringList* log = nullptr;
    ContainerTitle* title = nullptr;
    ContainerBody* body = nullptr;
    TitleButton* collapse = nullptr;
    TitleButton* reset = nullptr;
    CheckBox* enable = nullptr;
};

TEST_F(ContainerTest, UserActionsEmitExactlyTheirSignals)
{
    Build(Container::CollapseOption | Container::EnableOption | Container::ResetOption | Container::MoveOption);
    ASSERT_TRUE(collapse && reset && enable);
    ExpectState(true, true);
    EXPECT_EQ(panel->Flags(), Container::Options(0x3c));
    auto* up = panel->findChild<TitleButton*>(QStringLiteral("FilterUpButton"));
    auto* down = panel->findChild<TitleButton*>(QStringLiteral("FilterDownButton"));
    ASSERT_TRUE(up && down);

    // Each step pairs an action with the exact signals it must emit and the state it must leave
    // behind.
    struct Step {
        std::function<void()> act;
        QStringList signalsEmitted;
        bool expanded;
        bool enabled;
    };
    // The steps share one panel and each starts from the state the previous one left. For example,
    // the third step unchecks the enable box on an expanded panel and must emit the collapse
    // before the disable. Reordering the steps changes every later expectation.
    const Step steps[] = {
        {[&] { QTest::mouseClick(collapse, Qt::LeftButton); }, {"Expand 0"}, false, true},
        {[&] { QTest::mouseClick(title, Qt::LeftButton, {}, Bare()); }, {"Expand 1"}, true, true},
        {[&] { QTest::mouseClick(enable, Qt::LeftButton); }, {"Expand 0", "Enable 0"}, false, false},
        {[&] { QTest::mouseClick(enable, Qt::LeftButton); }, {"Expand 1", "Enable 1"}, true, true},
        {[&] { QTest::mouseClick(enable, Qt::LeftButton); }, {"Expand 0", "Enable 0"}, false, false},
        // Expanding a disabled body enables it too.
        {[&] { QTest::mouseClick(title, Qt::RightButton, {}, Bare()); }, {"Expand 1", "Enable 1"}, true, true},
        {[&] { QTest::mouseClick(up, Qt::LeftButton); }, {"MoveUp"}, true, true},
        {[&] { QTest::mouseClick(down, Qt::LeftButton); }, {"MoveDown"}, true, true},
        {[&] { QTest::mouseClick(reset, Qt::LeftButton); }, {"Reset"}, true, true},
        // A double click releases twice and leaves the panel as it was.
        {[&] {
             QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
             QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
         },
         {"Expand 0", "Expand 1"}, true, true},
    };
    int index = 0;
    for (Step const& step : steps) {
        // Clearing before each action means only that action's signals are compared.
        log->clear();
        step.act();
        // The index in the failure message identifies which row of the table failed.
        EXPECT_EQ(*log, step.signalsEmitted) << "step " << index;
        ExpectState(step.expanded, step.enabled);
        ++index;
    }
}

// ResetContainer drives every control directly. According to these checks, a true first argument
// collapses the panel and a true second argument disables it, and neither emits a signal.
TEST_F(ContainerTest, ResetContainerSetsTheStateSilently)
{
    Build(Container::CollapseOption | Container::EnableOption | Container::ResetOption);
    panel->ResetContainer(false, true);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_TRUE(panel->IsExpanded());
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_FALSE(enable->isChecked());
    // The collapse button stays checked here even though the panel is disabled, because a reset
    // does not apply the collapse that a click on the enable box would cause.
    EXPECT_TRUE(collapse->isChecked());
    EXPECT_FALSE(reset->isEnabled());

    panel->ResetContainer(true, false);
    EXPECT_TRUE(log->isEmpty());
    ExpectState(false, true);
    // The title's own collapsed flag follows the reset, so the next bare click on the bar expands
    // the panel and emits only the expand signal.
    EXPECT_TRUE(title->IsCollapsed());
    QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_EQ(*log, QStringList{"Expand 1"});
    ExpectState(true, true);
}

// Without CollapseOption, unchecking the enable box still collapses and disables the panel, but
// the title never reports itself as collapsed.
TEST_F(ContainerTest, EnableBoxWithoutCollapseButtonStillDrivesTheBody)
{
    Build(Container::EnableOption);
    ASSERT_FALSE(collapse);
    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_EQ(*log, (QStringList{"Expand 0", "Enable 0"}));
    ExpectState(false, false);
    EXPECT_FALSE(title->IsCollapsed());
    // Without a collapse button the bar does nothing on a click.
    log->clear();
    QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_TRUE(log->isEmpty());
}

// SetHotFolderState changes the box without emitting anything. Only a user click emits a signal,
// and it carries the new state: unchecking gives 0.
TEST_F(ContainerTest, HotFolderBoxReportsUserChangesOnly)
{
    Build(Container::CollapseOption | Container::EnableOption | Container::HotFolderOption);
    auto* hotFolder = panel->findChild<CheckBox*>(QStringLiteral("CustomCheckBox"));
    ASSERT_TRUE(hotFolder);
    EXPECT_FALSE(hotFolder->isChecked());
    panel->SetHotFolderState(Qt::Checked);
    EXPECT_TRUE(hotFolder->isChecked());
    EXPECT_TRUE(log->isEmpty());
    QTest::mouseClick(hotFolder, Qt::LeftButton);
    EXPECT_EQ(*log, QStringList{"HotFolder 0"});
}

// With no options the bar is 25 pixels tall and has no buttons or check boxes. Hot-folder and
// title setters must still work on it, and a click on it neither emits a signal nor collapses the
// panel.
TEST_F(ContainerTest, PanelWithoutOptionsHasOnlyItsTitle)
{
    Build(Container::Options());
    EXPECT_EQ(title->height(), 25);
    EXPECT_TRUE(title->findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(title->findChildren<QCheckBox*>().isEmpty());
    panel->SetHotFolderState(Qt::Checked);
    panel->SetTitleText(QStringLiteral("Sharpen"));
    EXPECT_EQ(title->findChild<QLabel*>(QStringLiteral("TitleLabel"))->text(), QStringLiteral("Sharpen"));
    QTest::mouseClick(title, Qt::LeftButton, {}, Bare());
    EXPECT_TRUE(log->isEmpty());
    EXPECT_TRUE(panel->IsExpanded());
}

// IsExpanded depends on visibility: hiding the host window makes it false while the collapse
// button stays checked.
TEST_F(ContainerTest, IsExpandedFollowsTheWindow)
{
    Build(Container::CollapseOption);
    EXPECT_TRUE(panel->IsExpanded());
    host.Widget()->hide();
    EXPECT_FALSE(panel->IsExpanded());
    EXPECT_TRUE(collapse->isChecked());
}

} // namespace
} // namespace tsr::ui::test
