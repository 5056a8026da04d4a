#pragma once

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QWidget>

namespace tsr::ui {

class DoubleSpinBox;
class HueSlider;

// A hue control, 0 to 360 degrees: a HueSlider beside a DoubleSpinBox with a degree sign, with
// the value protocol of DoubleSpinSlider.
class HueSpinSlider : public QWidget {
    Q_OBJECT

public:
    HueSpinSlider(QWidget* parent, double value, bool twoTone);

    // Shows a model value: no report, no invalidation.
    void SetValue(double value);
    double Value() const;
    void SetRenderLevel(app::RenderLevel level);

signals:
    void SliderUpdate(double value, kvn::image::KvDownsampleFactor factor);

public slots:
    void SliderClicked(bool reset);
    void SliderClicked();

private slots:
    void SliderDragging(int position);
    void SliderChangedUpdate();
    void DoubleSpinBoxChanged(double value);
    void SpinBoxEditingFinished();

private:
    app::RenderLevel renderLevel;
    HueSlider* slider;
    DoubleSpinBox* spinBox;
};

} // namespace tsr::ui
