/*
 * Keeps a slider in thousandths and a DoubleSpinBox showing the same value, and turns user changes
 * into Report calls for the derived control. Attach must run before any other method, because
 * every slot and SetValue use the two children it stores. Each handler updates the other child
 * under a QSignalBlocker, so the echo never comes back as a second report. Pressing and dragging
 * report at quarter downsampling, while a release or a spin box change reports at full resolution.
 * A press, a release and a finished edit also invalidate the current layer stage at the stored
 * render level.
 */
#include "Modules/UI/Widgets/SpinSliderBase.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/LayerStageInvalidation.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

namespace tsr::ui {

using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

SpinSliderBase::SpinSliderBase(QWidget* parent)
    : QWidget(parent)
    , renderLevel(NoRenderLevel)
    , slider(nullptr)
    , spinBox(nullptr)
{
}

int SpinSliderBase::ToPosition(double value)
{
    // Example: 0.4567 gives position 456, and the slider handlers later turn 456 back into 0.456
    // by dividing by 1000.
    return static_cast<int>(value * 1000);
}

void SpinSliderBase::Attach(QSlider* valueSlider, DoubleSpinBox* valueSpinBox)
{
    slider = valueSlider;
    spinBox = valueSpinBox;

    connect(spinBox, &QDoubleSpinBox::valueChanged, this, &SpinSliderBase::DoubleSpinBoxChanged);
    connect(spinBox, &QDoubleSpinBox::editingFinished, this, &SpinSliderBase::SpinBoxEditingFinished);
    // qOverload picks the overload without arguments, so a press always runs with reset false and
    // reports at quarter downsampling.
    connect(slider, &QSlider::sliderPressed, this, qOverload<>(&SpinSliderBase::SliderClicked));
    connect(slider, &QSlider::sliderReleased, this, &SpinSliderBase::SliderChangedUpdate);
    connect(slider, &QSlider::sliderMoved, this, &SpinSliderBase::SliderDragging);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(slider);
    layout->addWidget(spinBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
}

void SpinSliderBase::SetValue(double value)
{
    {
        // Blocking stops DoubleSpinBoxChanged from firing, which would move the slider and send a
        // report that SetValue must not make.
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    QSignalBlocker blocker(slider);
    slider->setValue(ToPosition(value));
}

double SpinSliderBase::Value() const
{
    return spinBox->value();
}

void SpinSliderBase::SetRenderLevel(app::RenderLevel level)
{
    renderLevel = level;
}

void SpinSliderBase::SliderClicked(bool reset)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(slider->value() / 1000.0);
    }
    InvalidateCurrentLayerStage(renderLevel);
    // With reset true the report uses no downsampling, the same as a final value.
    Report(spinBox->value(), reset ? KvDownsampleNone : KvDownsampleQuarter);
}

void SpinSliderBase::SliderClicked()
{
    SliderClicked(false);
}

void SpinSliderBase::SliderDragging(int position)
{
    const double value = position / 1000.0;
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    // The drag reports the slider's own thousandths, not the spin box's two decimals.
    Report(value, KvDownsampleQuarter);
}

void SpinSliderBase::SliderChangedUpdate()
{
    InvalidateCurrentLayerStage(renderLevel);
    Report(spinBox->value(), KvDownsampleNone);
}

void SpinSliderBase::DoubleSpinBoxChanged(double value)
{
    {
        QSignalBlocker blocker(slider);
        // The block keeps the slider's own value signals quiet while it follows the typed value.
        slider->setValue(ToPosition(value));
    }
    // Every typed value is reported at full resolution, but the stage is invalidated only once
    // editing finishes, in SpinBoxEditingFinished.
    Report(value, KvDownsampleNone);
}

void SpinSliderBase::SpinBoxEditingFinished()
{
    InvalidateCurrentLayerStage(renderLevel);
}

} // namespace tsr::ui
