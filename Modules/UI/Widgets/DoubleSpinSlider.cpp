/*
 * Builds a Slider positioned through ToPosition and a DoubleSpinBox, hands both to SpinSliderBase
 * through Attach, and turns each update passed to the Report override into SliderUpdate.
 */
#include "Modules/UI/Widgets/DoubleSpinSlider.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/Slider.h"

namespace tsr::ui {

DoubleSpinSlider::DoubleSpinSlider(double minimum, double maximum, double value, double firstStep,
                                   double secondStep, double thirdStep, QWidget* parent)
    : SpinSliderBase(parent)
    , minimum(minimum)
    , maximum(maximum)
{
    auto* slider = new Slider(ToPosition(value), ToPosition(minimum), ToPosition(maximum), this);
    auto* spinBox = new DoubleSpinBox(value, minimum, maximum, firstStep, secondStep, thirdStep, this);
    Attach(slider, spinBox);
    // A right press on the slider goes to the bool overload of SliderClicked with reset set to
    // true.
    connect(slider, &Slider::RightClicked, this, qOverload<bool>(&DoubleSpinSlider::SliderClicked));
    // Arrow keys on the slider are stepped by the spin box, so they use its modifier-chosen steps.
    connect(slider, &Slider::KeyPressed, spinBox, &DoubleSpinBox::KeyPressed);
}

void DoubleSpinSlider::SetSuffix(QString suffix)
{
    SpinBox()->setSuffix(suffix);
}

void DoubleSpinSlider::Report(double value, kvn::image::KvDownsampleFactor factor)
{
    emit SliderUpdate(value, factor);
}

} // namespace tsr::ui
