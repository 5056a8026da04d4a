#pragma once

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QWidget>

namespace tsr::ui {

class DoubleSpinBox;
class Slider;

// A slider in thousandths of a unit beside a DoubleSpinBox, with the value protocol of
// SpinSlider: (value, 3) from the press through the drag, (value, 0) for a final value.
class DoubleSpinSlider : public QWidget {
    Q_OBJECT

public:
    DoubleSpinSlider(double minimum, double maximum, double value, double firstStep, double secondStep,
                     double thirdStep, QWidget* parent = nullptr);

    // Shows a model value: no report, no invalidation.
    void SetValue(double value);
    double Value() const;
    void SetSuffix(QString suffix);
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
    double minimum;
    double maximum;
    app::RenderLevel renderLevel;
    Slider* slider;
    DoubleSpinBox* spinBox;
};

} // namespace tsr::ui
