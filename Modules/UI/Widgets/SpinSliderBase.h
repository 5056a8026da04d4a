#pragma once

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QWidget>

class QSlider;

namespace tsr::ui {

class DoubleSpinBox;

// The value protocol shared by the controls that pair a slider in thousandths with a
// DoubleSpinBox: (value, 3) from the press through the drag, (value, 0) for a final value.
// Each control builds its own slider and spin box and declares its own SliderUpdate signal,
// so connections and signal spies keep naming the control's class; Report emits it.
class SpinSliderBase : public QWidget {
    Q_OBJECT

public:
    // Shows a model value: no report, no invalidation.
    void SetValue(double value);
    double Value() const;
    void SetRenderLevel(app::RenderLevel level);

public slots:
    void SliderClicked(bool reset);
    void SliderClicked();

protected:
    explicit SpinSliderBase(QWidget* parent);

    // Slider positions are thousandths, truncated toward zero.
    static int ToPosition(double value);

    // Takes the two children, wires the shared slots and lays them out side by side. The
    // right click and the key forwarding stay with the control, whose slider type has them.
    void Attach(QSlider* valueSlider, DoubleSpinBox* valueSpinBox);

    virtual void Report(double value, kvn::image::KvDownsampleFactor factor) = 0;

    DoubleSpinBox* SpinBox() const { return spinBox; }

private slots:
    void SliderDragging(int position);
    void SliderChangedUpdate();
    void DoubleSpinBoxChanged(double value);
    void SpinBoxEditingFinished();

private:
    app::RenderLevel renderLevel;
    QSlider* slider;
    DoubleSpinBox* spinBox;
};

} // namespace tsr::ui
