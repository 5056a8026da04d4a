/*
 * Tests the dial geometry helpers and the DoubleSpinDial control, which joins a Dial to a
 * DoubleSpinBox. The free helpers are checked against fixed tables of inputs and results. Control
 * tests call DoubleSpinDialTest::Build, which logs DialUpdate reports and then calls
 * BeginProtocol. After that, ProtocolLog holds each reported value with its downsample level, plus
 * any invalidation, in order. Dial positions are thousandths of a degree shifted by 500, so degree
 * d sits at (d + 0.5) * 1000 and the range 500 to 360490 spans 0 to 359.99 degrees.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/ButtonDefault.h"
#include "Modules/UI/Widgets/Dial.h"
#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/DoubleSpinDial.h"

#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace tsr::ui::test {
namespace {

using Events = std::vector<ProtocolEvent>;

// Values reported during a drag carry Quarter, and committed values carry Full.
constexpr int Quarter = kvn::image::KvDownsampleQuarter;
constexpr int Full = kvn::image::KvDownsampleNone;

TEST(DialGeometryTest, BigLineSize)
{
    // Each pair is a radius and its expected line size; radius 0 must give 0.
    const std::pair<int, int> cases[] = {{10, 4}, {30, 5}, {32, 5}, {64, 10}, {6, 3}, {0, 0}};
    for (auto const& [radius, size] : cases)
        EXPECT_EQ(CalcBigLineSize(radius), size) << radius;
}

TEST(DialGeometryTest, AngleBetweenPoints)
{
    const QPointF centre(32, 32);
    struct Case {
        QPointF to;
        double angle;
    };
    // The cases fix the convention: a point left of the centre is 0 degrees, above it is 90, right
    // is 180, below is 270, and the diagonals fall halfway between.
    const Case cases[] = {{{32, 10}, 90}, {{32, 50}, 270}, {{50, 32}, 180}, {{10, 32}, 0}, {{50, 14}, 135}, {{14, 14}, 45}};
    for (Case const& c : cases)
        EXPECT_NEAR(GetAngle(centre, c.to), c.angle, 1e-9) << c.to.x() << "," << c.to.y();
}

TEST(DialGeometryTest, PointerPositionsGiveClockwiseValuesFromTwelveOClock)
{
    // With floating-point mode on, values come out in thousandths: the point right of the centre
    // gives 90000, and after the mode is switched off the same point gives 90.
    Dial dial(0, true);
    dial.resize(64, 64);
    struct Case {
        QPoint point;
        int value;
    };
    // Values run clockwise from the top. The point (48, 16), halfway between top and right, gives
    // 45000, and the centre itself gives 0.
    const Case floating[] = {{{32, 0}, 0}, {{64, 32}, 90000}, {{32, 64}, 180000}, {{0, 32}, 270000},
                             {{48, 16}, 45000}, {{32, 32}, 0}};
    for (Case const& c : floating)
        EXPECT_EQ(GetValueFromPoint(&dial, c.point), c.value) << c.point.x() << "," << c.point.y();
    dial.SetFloatingPointMode(false);
    EXPECT_FALSE(dial.IsFloatingPointMode());
    EXPECT_EQ(GetValueFromPoint(&dial, QPoint(64, 32)), 90);
    EXPECT_EQ(GetValueFromPoint(&dial, QPoint(16, 48)), 225);
}

TEST(DialGeometryTest, HandPointsAtTheValue)
{
    // The option copies the range, direction and wrapping that the spin dial gives its own dial.
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, 64, 64);
    option.minimum = 500;
    option.maximum = 360490;
    option.upsideDown = true;
    option.dialWrapping = true;

    // At the minimum the hand points straight up. Its tip is 22 pixels above the centre (32.5,
    // 32.5), and its two base corners sit at x 27 and 38, below the centre.
    option.sliderPosition = 500;
    const QPolygonF up = CreateArrowHandlePolygon(&option);
    ASSERT_EQ(up.size(), 3);
    EXPECT_NEAR(up[0].x(), 32.5, 1e-9);
    EXPECT_NEAR(up[0].y(), 10.5, 1e-9);
    EXPECT_NEAR(up[1].x(), 27.0, 1e-9);
    EXPECT_NEAR(up[1].y(), 42.03, 0.005);
    EXPECT_NEAR(up[2].x(), 38.0, 1e-9);
    EXPECT_NEAR(up[2].y(), 42.03, 0.005);

    // 90500 is 90 degrees, so the tip moves 22 pixels to the right of the centre.
    option.sliderPosition = 90500;
    const QPolygonF right = CreateArrowHandlePolygon(&option);
    EXPECT_NEAR(right[0].x(), 54.5, 1e-3);
    EXPECT_NEAR(right[0].y(), 32.5, 1e-3);

    // A dial without range points to six o'clock.
    option.minimum = option.maximum = 0;
    EXPECT_NEAR(CreateArrowHandlePolygon(&option)[0].y(), 54.5, 1e-9);
}

class DoubleSpinDialTest : public ::testing::Test {
protected:
    void Build(bool withButtons, bool dialShown = true)
    {
        // The limits are 0 and 359.99 degrees, and the construction value of 30 is what a right
        // click on the dial later restores.
        control = new DoubleSpinDial(0.0, 359.99, 30.0, withButtons, nullptr, dialShown);
        LogReports(control, &DoubleSpinDial::DialUpdate);
        host.Show(control);
        dial = control->findChild<Dial*>();
        spinBox = control->findChild<DoubleSpinBox*>();
        ASSERT_TRUE(dial && spinBox);
        BeginProtocol();
    }

    StyledHost host;
    DoubleSpinDial* control = nullptr;
    Dial* dial = nullptr;
    DoubleSpinBox* spinBox = nullptr;
};

TEST_F(DoubleSpinDialTest, ClicksAtTheClockPositionsSetTheirAngles)
{
    Build(false);
    ASSERT_EQ(dial->size(), QSize(64, 64));
    EXPECT_EQ(dial->minimum(), 500);
    EXPECT_EQ(dial->maximum(), 360490);
    struct Case {
        QPoint point;
        double value;
    };
    // Twelve o'clock is position 0, raised to the minimum; the half-degree offset shows elsewhere.
    const Case cases[] = {{{64, 32}, 89.5}, {{32, 64}, 179.5}, {{0, 32}, 269.5}, {{32, 0}, 0.0}};
    for (Case const& c : cases) {
        // Resetting to 10 before each click makes the first report of every case the same old
        // value, 10.
        control->SetValue(10);
        ProtocolLog().clear();
        QTest::mouseClick(dial, Qt::LeftButton, {}, c.point);
        const Events expected{Reported(10, Full), Reported(c.value, Full)};
        EXPECT_EQ(ProtocolLog(), expected) << c.value;
        EXPECT_DOUBLE_EQ(control->Value(), c.value);
    }
}

TEST_F(DoubleSpinDialTest, DragReportsQuarterSizeAndReleaseReportsTheOldThenTheNewValue)
{
    Build(false);
    // A render level is set, yet no invalidation is expected, because dragging alone never
    // invalidates.
    control->SetRenderLevel(app::TransformLevel);
    control->SetValue(30);
    QTest::mousePress(dial, Qt::LeftButton, {}, QPoint(64, 32));
    QTest::mouseMove(dial, QPoint(32, 64));
    QTest::mouseMove(dial, QPoint(0, 32));
    // The release at (48, 16) is position 45000, which reads as 44.5. It is reported at Quarter,
    // then the pre-press value 30 is reported at Full, and finally 44.5 is reported at Full.
    QTest::mouseRelease(dial, Qt::LeftButton, {}, QPoint(48, 16));

    // No report and no invalidation at the press; the release commits where the pointer is,
    // after reporting the value from before the press.
    const Events expected{Reported(179.5, Quarter), Reported(269.5, Quarter), Reported(44.5, Quarter),
                          Reported(30.0, Full), Reported(44.5, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_DOUBLE_EQ(control->Value(), 44.5);
}

// The right press changes and reports nothing. The release reports only the construction value,
// with no report of the old value first.
TEST_F(DoubleSpinDialTest, RightClickRestoresTheConstructionValueAtRelease)
{
    Build(false);
    control->SetValue(200);
    QTest::mousePress(dial, Qt::RightButton, {}, QPoint(64, 32));
    EXPECT_DOUBLE_EQ(control->Value(), 200.0);
    EXPECT_TRUE(ProtocolLog().empty());
    QTest::mouseRelease(dial, Qt::RightButton, {}, QPoint(64, 32));

    const Events expected{Reported(30.0, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_DOUBLE_EQ(control->Value(), 30.0);
}

TEST_F(DoubleSpinDialTest, MiddleButtonAndWheelLeaveTheDialAlone)
{
    Build(false);
    control->SetValue(200);
    QTest::mouseClick(dial, Qt::MiddleButton, {}, QPoint(64, 32));
    const QPointF centre(32, 32);
    // An angle delta of 240 is two standard wheel notches of 120.
    QWheelEvent wheel(centre, dial->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(dial, &wheel);
    EXPECT_TRUE(ProtocolLog().empty());
    EXPECT_DOUBLE_EQ(control->Value(), 200.0);
}

TEST_F(DoubleSpinDialTest, SpinBoxChangesTurnTheDialAndOnlyTheEndOfEditingInvalidates)
{
    Build(false);
    control->SetRenderLevel(app::TransformLevel);
    spinBox->setFocus();
    // Until an arrow key chooses a step, the step buttons move by half a degree.
    QTest::mouseClick(spinBox, Qt::LeftButton, {}, QPoint(spinBox->width() - 6, spinBox->height() / 2));
    QTest::keyClick(spinBox, Qt::Key_Up, Qt::ControlModifier);
    // SetValue makes no report, so the next step starts at 359 without a log entry.
    control->SetValue(359.0);
    QTest::keyClick(spinBox, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(spinBox, Qt::Key_Up, Qt::ControlModifier);
    emit spinBox->editingFinished();

    // A step past the maximum stops there; the next one wraps to the minimum.
    const Events expected{Reported(30.5, Full), Reported(35.5, Full), Reported(359.99, Full), Reported(0.0, Full),
                          Invalidated(app::TransformLevel)};
    EXPECT_EQ(ProtocolLog(), expected);
    // Wrapping to 0.0 puts the dial at its minimum position, 500.
    EXPECT_EQ(dial->value(), 500);
}

TEST_F(DoubleSpinDialTest, RotateButtonsTurnByQuarterTurnsWithoutInvalidating)
{
    // Built with rotate buttons and with the dial hidden. The buttons are told apart by their
    // tooltip text rather than by their order.
    Build(true, false);
    auto buttons = control->findChildren<ButtonDefault*>();
    ASSERT_EQ(buttons.size(), 2);
    ButtonDefault* left = buttons[0]->toolTip().contains(QStringLiteral("anticlockwise")) ? buttons[0] : buttons[1];
    ButtonDefault* right = left == buttons[0] ? buttons[1] : buttons[0];
    EXPECT_EQ(left->width(), 38);
    EXPECT_FALSE(dial->isVisible());
    // The spin box ends its editing when the first button takes the focus.
    left->setFocus();

    struct Case {
        ButtonDefault* button;
        double from;
        double to;
    };
    // Going anticlockwise, 90.4 goes to 0 but 91 goes to 90, and 0 wraps to 270. Going clockwise,
    // 89.9 goes to 90, 90 goes to 180, and 270 wraps to 0. Each press makes one Full report.
    const Case cases[] = {{left, 0.0, 270.0},    {left, 45.7, 0.0},    {left, 90.0, 0.0},   {left, 90.4, 0.0},
                          {left, 91.0, 90.0},    {left, 180.9, 90.0},  {left, 181.0, 180.0}, {left, 300.0, 270.0},
                          {right, 359.99, 0.0}, {right, 89.9, 90.0},  {right, 90.0, 180.0}, {right, 0.0, 90.0},
                          {right, 269.5, 270.0}, {right, 270.0, 0.0}};
    for (Case const& c : cases) {
        control->SetValue(c.from);
        ProtocolLog().clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        const Events expected{Reported(c.to, Full)};
        EXPECT_EQ(ProtocolLog(), expected) << c.from;
        EXPECT_DOUBLE_EQ(control->Value(), c.to);
        // The dial position follows the offset rule, so 270 degrees becomes 270500.
        EXPECT_EQ(dial->value(), static_cast<int>((c.to + 0.5) * 1000));
    }
}

TEST(DialPaintTest, DisabledDialIsFlatWithTheRestingHand)
{
    Dial dial(0, true);
    dial.setRange(500, 360490);
    dial.setWrapping(true);
    dial.setValue(500);
    dial.resize(64, 64);
    dial.setEnabled(false);
    // The dial is grabbed off-screen, and single pixels are sampled from the image.
    const QImage image = dial.grab().toImage();
    // Inside the disc, away from the hand, and inside the hand, away from its edges.
    EXPECT_EQ(PixelAt(image, 15, 32), QColor(49, 49, 49));
    EXPECT_EQ(PixelAt(image, 48, 32), QColor(49, 49, 49));
    EXPECT_EQ(PixelAt(image, 32, 25), QColor(55, 55, 55));
}

} // namespace
} // namespace tsr::ui::test
