/*
 * Pairs a HueSlider with a DoubleSpinBox over 0 to 360 degrees and lets SpinSliderBase keep them
 * in step, with Report passing each update on as SliderUpdate.
 */
#include "Modules/UI/Widgets/HueSpinSlider.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/HueSlider.h"

namespace tsr::ui {

HueSpinSlider::HueSpinSlider(QWidget* parent, double value, bool twoTone)
    : SpinSliderBase(parent)
{
    // Thousandths of a degree.
    static const int hueSliderMax = 360000;

    auto* slider = new HueSlider(this, ToPosition(value), twoTone);
    slider->setRange(0, hueSliderMax);

    auto* spinBox = new DoubleSpinBox(value, 0.0, 360.0, 0.01, 1.0, 5.0, this);
    spinBox->setSingleStep(0.01);
    spinBox->setSuffix(QString(QChar(0x00B0)));

    Attach(slider, spinBox);
    // Only the right-click link is added, because HueSlider has no KeyPressed signal; its arrow
    // keys stay with QSlider.
    connect(slider, &HueSlider::RightClicked, this, qOverload<bool>(&HueSpinSlider::SliderClicked));
}

void HueSpinSlider::Report(double value, kvn::image::KvDownsampleFactor factor)
{
    emit SliderUpdate(value, factor);
}

} // namespace tsr::ui
