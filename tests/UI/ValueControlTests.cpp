/*
 * Drives the spin-slider, double spin-slider and spin-box controls with real mouse, keyboard and
 * wheel events inside a styled window. Each test compares the resulting log of invalidations and
 * reports with an expected sequence. Each fixture builds its control, connects its update signal
 * to the log and shows it, and only then calls BeginProtocol, so set-up events never count.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/DoubleSpinSlider.h"
#include "Modules/UI/Widgets/Slider.h"
#include "Modules/UI/Widgets/SpinBox.h"
#include "Modules/UI/Widgets/SpinSlider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWheelEvent>

namespace tsr::ui::test {
namespace {

using kvn::image::KvDownsampleFactor;
using Events = std::vector<ProtocolEvent>;

// Downsample factors as the reports carry them: Quarter while a drag is under way, Full once a
// value is settled.
constexpr int Quarter = kvn::image::KvDownsampleQuarter;
constexpr int Full = kvn::image::KvDownsampleNone;
// The level an invalidation names when the control was never given a render level, as the tests
// expect it.
constexpr int NoStage = 5;

// Turns the wheel over a widget the way the window system delivers it.
void TurnWheel(QWidget* widget, int steps)
{
    // Aims at the widget's centre; 120 angle units are one wheel notch, so steps of 3 send an
    // upward angle delta of 360.
    const QPointF position(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(position, widget->mapToGlobal(position), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

class SpinSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Range 0..100 starting at 40; the right-click tests expect this construction value back.
        control = new SpinSlider(0, 100, 40);
        LogReports(control, &SpinSlider::SliderUpdate);
        host.Show(control);
        // The parts are found by type among the control's children; a failed assert in SetUp keeps
        // the test body from running.
        slider = control->findChild<Slider*>();
        spinBox = control->findChild<SpinBox*>();
        ASSERT_TRUE(slider && spinBox);
        // BeginProtocol follows Show, so anything logged while the control was built and shown is
        // cleared before the test acts.
        BeginProtocol();
    }

    QPoint AtFraction(double fraction) const
    {
        // Gives a horizontal position as a fraction of the slider's width, vertically centred;
        // with a width of 200, a fraction of 0.2 gives x = 40.
        return QPoint(static_cast<int>(slider->width() * fraction), slider->height() / 2);
    }

    StyledHost host;
    SpinSlider* control = nullptr;
    Slider* slider = nullptr;
    SpinBox* spinBox = nullptr;
};

TEST_F(SpinSliderTest, PressDragReleaseReportsQuarterSizeUntilTheReleaseAndInvalidatesAtBothEnds)
{
    control->SetRenderLevel(app::FilterLevel);
    QTest::mousePress(slider, Qt::LeftButton, {}, AtFraction(0.2));
    const int pressed = slider->value();
    QTest::mouseMove(slider, AtFraction(0.5));
    const int middle = slider->sliderPosition();
    QTest::mouseMove(slider, AtFraction(0.8));
    const int last = slider->sliderPosition();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, AtFraction(0.8));

    ASSERT_LT(pressed, middle);
    ASSERT_LT(middle, last);
    // The press invalidates once and every position reports at quarter size; the release
    // invalidates again before reporting the last position at full size.
    const Events expected{Invalidated(app::FilterLevel), Reported(pressed, Quarter), Reported(middle, Quarter),
                          Reported(last, Quarter), Invalidated(app::FilterLevel), Reported(last, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), last);
    EXPECT_EQ(spinBox->value(), last);
}

TEST_F(SpinSliderTest, ClickAwayFromTheHandleJumpsThereAndReportsAtOnceAndAtRelease)
{
    QTest::mousePress(slider, Qt::LeftButton, {}, AtFraction(0.9));
    const int jumped = slider->value();
    // On a 0..100 slider starting at 40, a click at 90% of the width lands above 80, so the handle
    // jumped to the click rather than moving a step toward it.
    EXPECT_GT(jumped, 80);
    EXPECT_EQ(spinBox->value(), jumped);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, AtFraction(0.9));

    // Without SetRenderLevel the invalidations name no stage.
    const Events expected{Invalidated(NoStage), Reported(jumped, Quarter), Invalidated(NoStage), Reported(jumped, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), jumped);
}

TEST_F(SpinSliderTest, RightClickOnTheSliderRestoresTheConstructionValue)
{
    QTest::mouseClick(slider, Qt::LeftButton, {}, AtFraction(0.9));
    // Drops the events of the left click so that only the right click's events are compared.
    ProtocolLog().clear();
    QTest::mouseClick(slider, Qt::RightButton, {}, AtFraction(0.1));

    // Restoring from the slider invalidates once and reports the construction value straight at
    // full size, with no quarter-size preview.
    const Events expected{Invalidated(NoStage), Reported(40, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), 40);
    EXPECT_EQ(spinBox->value(), 40);
}

TEST_F(SpinSliderTest, RightClickOnTheSpinBoxRestoresTheConstructionValueWithoutInvalidating)
{
    control->SetValue(75);
    QTest::mouseClick(spinBox, Qt::RightButton, {}, QPoint(3, spinBox->height() / 2));

    // SetValue logs nothing, so the single report comes from the right click alone.
    const Events expected{Reported(40, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), 40);
}

TEST_F(SpinSliderTest, TypedValuesReportEachChangeAndInvalidateOnceWhenEditingEnds)
{
    control->SetRenderLevel(app::KeyLevel);
    spinBox->setFocus();
    spinBox->selectAll();
    QTest::keyClicks(spinBox, QStringLiteral("73"));
    QTest::keyClick(spinBox, Qt::Key_Return);

    // Return makes the toolkit report the typed value once more before editing ends.
    const Events expected{Reported(7, Full), Reported(73, Full), Reported(73, Full), Invalidated(app::KeyLevel)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), 73);
}

TEST_F(SpinSliderTest, ArrowKeysOnTheSliderStepTheSpinBox)
{
    // Up and Down step the spin box by one: 40 goes to 41, then back to 40 and down to 39. PageUp
    // and End produce no report.
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QTest::keyClick(slider, Qt::Key_End);

    // Left and Right move the spin box's text cursor; the slider never moves by itself.
    const Events expected{Reported(41, Full), Reported(40, Full), Reported(39, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(control->Value(), 39);
}

TEST_F(SpinSliderTest, SetValueAndTheWheelChangeNothingVisibleToTheRenderSide)
{
    // SetValue moves both parts without reporting, and both the slider and the spin box ignore the
    // wheel turns that follow.
    control->SetValue(64);
    EXPECT_EQ(control->Value(), 64);
    EXPECT_EQ(spinBox->value(), 64);
    TurnWheel(slider, 3);
    TurnWheel(spinBox, -2);
    EXPECT_EQ(control->Value(), 64);
    EXPECT_EQ(spinBox->value(), 64);
    EXPECT_TRUE(ProtocolLog().empty());
}

TEST_F(SpinSliderTest, SuffixShowsInTheSpinBox)
{
    control->SetSuffix(QStringLiteral(" %"));
    EXPECT_EQ(spinBox->text(), QStringLiteral("40 %"));
}

class DoubleSpinSliderTest : public ::testing::Test {
protected:
    void Build(double minimum, double maximum, double value)
    {
        control = new DoubleSpinSlider(minimum, maximum, value, 0.001, 0.01, 0.1);
        LogReports(control, &DoubleSpinSlider::SliderUpdate);
        host.Show(control);
        slider = control->findChild<Slider*>();
        spinBox = control->findChild<DoubleSpinBox*>();
        ASSERT_TRUE(slider && spinBox);
        BeginProtocol();
    }

    StyledHost host;
    DoubleSpinSlider* control = nullptr;
    Slider* slider = nullptr;
    DoubleSpinBox* spinBox = nullptr;
};

TEST_F(DoubleSpinSliderTest, SliderWorksInTruncatedThousandths)
{
    Build(0.0, 5.0, 2.01);
    // 2.01 x 1000 is just below 2010 in double precision.
    EXPECT_EQ(slider->value(), 2009);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 5000);
    // 3.4567 truncates to 3456 on the slider, while the value itself rounds to two decimals,
    // giving 3.46.
    control->SetValue(3.4567);
    EXPECT_EQ(slider->value(), 3456);
    EXPECT_DOUBLE_EQ(control->Value(), 3.46);
    EXPECT_TRUE(ProtocolLog().empty());
}

TEST_F(DoubleSpinSliderTest, DragReportsThousandthsAndReleaseReportsTheSpinBoxValue)
{
    Build(0.0, 5.0, 2.0);
    control->SetRenderLevel(app::TransformLevel);
    // With a value of 2.0 in 0..5, the handle sits at 2/5 of the width, so pressing there grabs
    // the handle instead of making it jump.
    const QPoint handle(slider->width() * 2 / 5, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    const double pressed = slider->value() / 1000.0;
    // The toolkit moves the slider position like this while the handle is dragged.
    slider->setSliderPosition(1234);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);

    // The press reports the slider value rounded to two decimals. The dragged position 1234
    // reports as 1.234 at quarter size, and the release reports the spin box's two-decimal 1.23 at
    // full size.
    const Events expected{Invalidated(app::TransformLevel), Reported(QString::number(pressed, 'f', 2).toDouble(), Quarter),
                          Reported(1.234, Quarter), Invalidated(app::TransformLevel), Reported(1.23, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_DOUBLE_EQ(spinBox->value(), 1.23);
    EXPECT_EQ(slider->value(), 1234);
}

TEST_F(DoubleSpinSliderTest, SpinBoxChangesMoveTheSliderAndReportFullSize)
{
    Build(0.0, 5.0, 2.0);
    QTest::keyClick(slider, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(slider, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(slider, Qt::Key_Down);

    // Control+Up steps by 0.1 (2.0 to 2.1), Shift+Up by 0.001 (to 2.101) and a plain Down by 0.01
    // (to 2.091). The values are compared with a tolerance because these sums are inexact in
    // binary.
    const Events expected{Reported(2.1, Full), Reported(2.101, Full), Reported(2.091, Full)};
    ASSERT_EQ(ProtocolLog().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(ProtocolLog()[i].value, expected[i].value, 1e-9);
        EXPECT_EQ(ProtocolLog()[i].factor, Full);
    }
    // The slider mirrors the last spin-box value times 1000, truncated the same way the control
    // truncates it.
    EXPECT_EQ(slider->value(), static_cast<int>(ProtocolLog().back().value * 1000));
}

TEST_F(DoubleSpinSliderTest, RightClickRestoresTheConstructionValueAtFullSize)
{
    Build(0.0, 1.0, 0.25);
    // A click near the right end first moves the value away from 0.25, so the right click has
    // something to restore.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 5, slider->height() / 2));
    ProtocolLog().clear();
    QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(5, slider->height() / 2));

    const Events expected{Invalidated(NoStage), Reported(0.25, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_DOUBLE_EQ(control->Value(), 0.25);
}

class DoubleSpinBoxTest : public ::testing::Test {
protected:
    void Build(double minimum)
    {
        // Default 1.0 and upper bound 100; the minimum varies so that the minus-key test can try
        // ranges with and without negative values.
        box = new DoubleSpinBox(1.0, minimum, 100.0, 0.01, 1.0, 5.0);
        LogReports(box, &DoubleSpinBox::SpinBoxUpdate);
        host.Show(box);
        box->setFocus();
        BeginProtocol();
    }

    StyledHost host;
    DoubleSpinBox* box = nullptr;
};

TEST_F(DoubleSpinBoxTest, ArrowKeyModifiersChooseTheStepAndTheStepButtonsKeepIt)
{
    Build(0.0);
    struct Case {
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    // Starting at 1.0 the steps accumulate: a plain Up adds 1 to reach 2, Control adds 5 to reach
    // 7, Shift adds 0.01 to reach 7.01, and both modifiers together also add 0.01 to reach 7.02.
    const Case cases[] = {{Qt::NoModifier, 2.0},
                          {Qt::ControlModifier, 7.0},
                          {Qt::ShiftModifier, 7.01},
                          {Qt::ShiftModifier | Qt::ControlModifier, 7.02}};
    for (Case const& step : cases) {
        QTest::keyClick(box, Qt::Key_Up, step.modifiers);
        EXPECT_DOUBLE_EQ(box->value(), step.expected) << step.modifiers.toInt();
    }
    // The step-up button sits at the right end and uses the step the last arrow key chose.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    EXPECT_DOUBLE_EQ(box->value(), 7.03);
    for (ProtocolEvent const& event : ProtocolLog())
        EXPECT_EQ(event.kind, ProtocolEvent::Report);
    EXPECT_EQ(ProtocolLog().size(), 5u);
}

TEST_F(DoubleSpinBoxTest, MinusKeyIsSwallowedOnlyWhenTheRangeHasNoNegativeValues)
{
    struct Case {
        double minimum;
        double expected;
    };
    // With a minimum of 0 the '-' is dropped and 0.5 is entered; with a minimum of -1 the text is
    // taken as typed.
    for (Case const& c : {Case{0.0, 0.5}, Case{-1.0, -0.5}}) {
        Build(c.minimum);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-0.5"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box->value(), c.expected) << c.minimum;
    }
}

TEST_F(DoubleSpinBoxTest, RightClickRestoresTheDefaultAndReportsItWithoutInvalidating)
{
    Build(0.0);
    box->SetValue(42.0);
    EXPECT_TRUE(ProtocolLog().empty());
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(3, box->height() / 2));
    // The wheel turn after the right click must add nothing, so the log holds only the restore.
    TurnWheel(box, 2);

    const Events expected{Reported(1.0, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_DOUBLE_EQ(box->value(), 1.0);
}

TEST_F(DoubleSpinBoxTest, ValuesAreRoundedToTwoDecimals)
{
    Build(0.0);
    box->SetValue(12.3456);
    EXPECT_EQ(box->decimals(), 2);
    EXPECT_DOUBLE_EQ(box->value(), 12.35);
}

TEST(SpinBoxTest, LooksAndSizesAreFixed)
{
    SpinBox spinBox(5, 0, 10);
    EXPECT_EQ(spinBox.minimumSize(), QSize(90, 25));
    EXPECT_EQ(spinBox.maximumSize(), QSize(90, 25));
    EXPECT_EQ(spinBox.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(spinBox.font().family(), Application::DEFAULT_FONT);
    EXPECT_EQ(spinBox.font().pointSize(), 11);
    DoubleSpinBox doubleBox(5, 0, 10, 0.1, 1, 2);
    EXPECT_EQ(doubleBox.minimumSize(), QSize(100, 25));
    EXPECT_EQ(doubleBox.maximumSize(), QSize(100, 25));
    EXPECT_TRUE(doubleBox.alignment() & Qt::AlignHCenter);
}

} // namespace
} // namespace tsr::ui::test
