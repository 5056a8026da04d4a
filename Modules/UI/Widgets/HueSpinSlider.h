#pragma once

#include "Modules/UI/Widgets/SpinSliderBase.h"

namespace tsr::ui {

// A hue control, 0 to 360 degrees: a HueSlider beside a DoubleSpinBox with a degree sign, with
// the value protocol of DoubleSpinSlider.
class HueSpinSlider : public SpinSliderBase {
    Q_OBJECT

public:
    HueSpinSlider(QWidget* parent, double value, bool twoTone);

signals:
    void SliderUpdate(double value, kvn::image::KvDownsampleFactor factor);

protected:
    void Report(double value, kvn::image::KvDownsampleFactor factor) override;
};

} // namespace tsr::ui
