#pragma once

#include "Modules/UI/Widgets/SpinSliderBase.h"

namespace tsr::ui {

class Slider;

// A slider in thousandths of a unit beside a DoubleSpinBox, with the value protocol of
// SpinSlider: (value, 3) from the press through the drag, (value, 0) for a final value.
class DoubleSpinSlider : public SpinSliderBase {
    Q_OBJECT

public:
    DoubleSpinSlider(double minimum, double maximum, double value, double firstStep, double secondStep,
                     double thirdStep, QWidget* parent = nullptr);

    void SetSuffix(QString suffix);

signals:
    void SliderUpdate(double value, kvn::image::KvDownsampleFactor factor);

protected:
    void Report(double value, kvn::image::KvDownsampleFactor factor) override;

private:
    double minimum;
    double maximum;
};

} // namespace tsr::ui
