/*
 * Tests how HueSlider paints and how HueSpinSlider behaves; HueSpinSlider joins the slider to a
 * degree-valued DoubleSpinBox. Paint tests render sliders off-screen with grab and sample pixels.
 * A 361-pixel strip over the range 0 to 360000 shows hue c - 1 in column c. Control tests create
 * the control in SetUp with the construction value 45.6789, log its SliderUpdate reports and start
 * the protocol. Slider positions are thousandths of a degree with no offset, so 111.01 degrees is
 * 111010.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/HueSlider.h"
#include "Modules/UI/Widgets/HueSpinSlider.h"

namespace tsr::ui::test {
namespace {

using Events = std::vector<ProtocolEvent>;

constexpr int Quarter = kvn::image::KvDownsampleQuarter;
constexpr int Full = kvn::image::KvDownsampleNone;
// This is the invalidation level the tests expect when no render level has been set on the
// control.
constexpr int NoStage = 5;

// A strip 361 pixels wide: column c shows exactly hue c - 1.
QImage PaintStrip(int value, bool twoTone, bool enabled = true)
{
    HueSlider slider(nullptr, 0, twoTone);
    slider.setRange(0, 360000);
    slider.setValue(value);
    slider.resize(361, 16);
    slider.setEnabled(enabled);
    return slider.grab().toImage();
}

TEST(HueSliderPaintTest, StripShowsTheSaturatedColourOfEachHue)
{
    const QImage strip = PaintStrip(0, false);
    struct Case {
        int hue;
        QColor colour;
    };
    const Case cases[] = {{30, QColor(255, 128, 0)},  {60, QColor(255, 255, 0)}, {120, QColor(0, 255, 0)},
                          {180, QColor(0, 255, 255)}, {240, QColor(0, 0, 255)}, {300, QColor(255, 0, 255)},
                          {357, QColor(255, 0, 13)}};
    for (Case const& c : cases) {
        // Rows 6 to 9 are inside the 16-pixel strip, clear of the frame.
        for (int row = 6; row <= 9; ++row)
            EXPECT_EQ(PixelAt(strip, c.hue + 1, row), c.colour) << "hue " << c.hue << " row " << row;
    }
    // The frame is drawn over the strip's top and bottom rows.
    EXPECT_EQ(PixelAt(strip, 180, 4), QColor(70, 70, 70));
    EXPECT_EQ(PixelAt(strip, 180, 11), QColor(70, 70, 70));

    // The hue of a column is its share of the width, truncated.
    HueSlider narrow(nullptr, 0, false);
    narrow.setRange(0, 360000);
    narrow.resize(200, 16);
    // On a 200-pixel strip, column 100 is just short of pure cyan.
    EXPECT_EQ(PixelAt(narrow.grab().toImage(), 100, 7), QColor(0, 255, 251));
}

TEST(HueSliderPaintTest, TwoToneLowerHalfShowsTheHueShiftedBackByTheValue)
{
    // With value 0 the upper and lower halves show the same hue in every sampled column.
    const QImage same = PaintStrip(0, true);
    for (int column : {61, 181, 301})
        EXPECT_EQ(PixelAt(same, column, 6), PixelAt(same, column, 9)) << column;

    // At 90 degrees, column 181 shows hue 180 (cyan) in rows 6 and 7, and hue 90 from row 8 down.
    // Column 241 shows hue 150 in its lower half.
    const QImage shifted = PaintStrip(90000, true);
    EXPECT_EQ(PixelAt(shifted, 181, 6), QColor(0, 255, 255));
    EXPECT_EQ(PixelAt(shifted, 181, 7), QColor(0, 255, 255));
    EXPECT_EQ(PixelAt(shifted, 181, 8), QColor(128, 255, 0));
    EXPECT_EQ(PixelAt(shifted, 181, 10), QColor(128, 255, 0));
    EXPECT_EQ(PixelAt(shifted, 241, 9), QColor(0, 255, 128));
}

TEST(HueSliderPaintTest, DisabledSliderIsAFlatFramedBar)
{
    // When disabled, the strip becomes flat grey, but the frame is still drawn.
    const QImage bar = PaintStrip(0, false, false);
    for (int column : {100, 200, 300})
        EXPECT_EQ(PixelAt(bar, column, 7), QColor(49, 49, 49)) << column;
    EXPECT_EQ(PixelAt(bar, 200, 4), QColor(70, 70, 70));
    EXPECT_EQ(PixelAt(bar, 200, 11), QColor(70, 70, 70));
}

class HueSpinSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spin box shows 45.68, while the slider stays at 0 until a right click sets it.
        control = new HueSpinSlider(nullptr, 45.6789, false);
        LogReports(control, &HueSpinSlider::SliderUpdate);
        host.Show(control);
        slider = control->findChild<HueSlider*>();
        spinBox = control->findChild<DoubleSpinBox*>();
        ASSERT_TRUE(slider && spinBox);
        BeginProtocol();
    }

    QPoint AtFraction(double fraction) const
    {
        // The x coordinate is truncated toward zero.
        return QPoint(static_cast<int>(slider->width() * fraction), slider->height() / 2);
    }

    StyledHost host;
    HueSpinSlider* control = nullptr;
    HueSlider* slider = nullptr;
    DoubleSpinBox* spinBox = nullptr;
};

TEST_F(HueSpinSliderTest, StartsUnsetWithADegreeSpinBox)
{
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->maximum(), 360000);
    EXPECT_DOUBLE_EQ(spinBox->value(), 45.68);
    EXPECT_EQ(spinBox->minimum(), 0.0);
    EXPECT_EQ(spinBox->maximum(), 360.0);
    EXPECT_TRUE(spinBox->text().endsWith(QChar(0x00B0)));
    EXPECT_DOUBLE_EQ(spinBox->singleStep(), 0.01);
    EXPECT_TRUE(ProtocolLog().empty());
}

TEST_F(HueSpinSliderTest, RightClickOnAFreshControlRestoresTheConstructionValue)
{
    // A right click ignores the pointer position and sets 45678, the construction value truncated
    // to thousandths. Unlike the dial, it invalidates before it reports.
    control->SetRenderLevel(app::FilterLevel);
    QTest::mouseClick(slider, Qt::RightButton, {}, AtFraction(0.8));
    EXPECT_EQ(slider->value(), 45678);
    const Events expected{Invalidated(app::FilterLevel), Reported(45.68, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
}

// A press invalidates and then reports the clicked value at Quarter. Moves report raw thousandths
// at Quarter. The release invalidates and then reports the dragged value at Full.
TEST_F(HueSpinSliderTest, RightClickReturnsToTheValueOfTheLastPress)
{
    QTest::mousePress(slider, Qt::LeftButton, {}, AtFraction(0.25));
    const int clicked = slider->value();
    QTest::mouseMove(slider, AtFraction(0.4));
    QTest::mouseMove(slider, AtFraction(0.55));
    const int dragged = slider->sliderPosition();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, AtFraction(0.55));
    ASSERT_GT(dragged, clicked);
    EXPECT_EQ(slider->value(), dragged);

    // Reported Full values are rounded to two decimals, as the spin box shows them.
    const double clickedValue = QString::number(clicked / 1000.0, 'f', 2).toDouble();
    const double draggedValue = QString::number(dragged / 1000.0, 'f', 2).toDouble();
    EXPECT_EQ(ProtocolLog().front(), Invalidated(NoStage));
    EXPECT_EQ(ProtocolLog()[1], Reported(clickedValue, Quarter));
    EXPECT_EQ(ProtocolLog().back(), Reported(draggedValue, Full));
    EXPECT_EQ(ProtocolLog()[ProtocolLog().size() - 2], Invalidated(NoStage));
    EXPECT_EQ(ProtocolLog()[ProtocolLog().size() - 3], Reported(dragged / 1000.0, Quarter));

    ProtocolLog().clear();
    // The right click goes back to the value of the last press, not to the construction value.
    QTest::mouseClick(slider, Qt::RightButton, {}, AtFraction(0.9));
    EXPECT_EQ(slider->value(), clicked);
    const Events expected{Invalidated(NoStage), Reported(clickedValue, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
}

TEST_F(HueSpinSliderTest, SpinBoxResetIsIndependentOfTheSlidersMemory)
{
    QTest::mouseClick(slider, Qt::LeftButton, {}, AtFraction(0.7));
    ProtocolLog().clear();
    // A right click in the spin box restores 45.68 whatever the slider last did, and the slider
    // follows at 45680.
    QTest::mouseClick(spinBox, Qt::RightButton, {}, QPoint(3, spinBox->height() / 2));
    const Events expected{Reported(45.68, Full)};
    EXPECT_EQ(ProtocolLog(), expected);
    EXPECT_EQ(slider->value(), 45680);
}

TEST_F(HueSpinSliderTest, StepButtonsUseTheHundredthUntilAnArrowKeyChoosesAStep)
{
    control->SetValue(100.0);
    spinBox->setFocus();
    const QPoint stepUp(spinBox->width() - 6, spinBox->height() / 2);
    // The step button adds 0.01, Up adds 1, and Ctrl with Up adds 5. After that, the step button
    // also steps by 5.
    QTest::mouseClick(spinBox, Qt::LeftButton, {}, stepUp);
    EXPECT_DOUBLE_EQ(control->Value(), 100.01);
    QTest::keyClick(spinBox, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(control->Value(), 101.01);
    QTest::keyClick(spinBox, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(control->Value(), 106.01);
    QTest::mouseClick(spinBox, Qt::LeftButton, {}, stepUp);
    EXPECT_DOUBLE_EQ(control->Value(), 111.01);
    EXPECT_EQ(slider->value(), 111010);
    // Each of the four changes makes exactly one report.
    ASSERT_EQ(ProtocolLog().size(), 4u);
    EXPECT_EQ(ProtocolLog().back(), Reported(111.01, Full));
}

TEST_F(HueSpinSliderTest, SetValueReportsNothing)
{
    // SetValue moves both the slider and the spin box without any report.
    control->SetValue(200.5);
    EXPECT_EQ(slider->value(), 200500);
    EXPECT_DOUBLE_EQ(control->Value(), 200.5);
    EXPECT_TRUE(ProtocolLog().empty());
}

} // namespace
} // namespace tsr::ui::test
