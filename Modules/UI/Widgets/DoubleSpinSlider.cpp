#include "Modules/UI/Widgets/DoubleSpinSlider.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/LayerStageInvalidation.h"
#include "Modules/UI/Widgets/Slider.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tsr::ui {

using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

namespace {

// Slider positions are thousandths, truncated toward zero.
int ToPosition(double value)
{
    return static_cast<int>(value * 1000);
}

} // namespace

DoubleSpinSlider::DoubleSpinSlider(double minimum, double maximum, double value, double firstStep,
                                   double secondStep, double thirdStep, QWidget* parent)
    : QWidget(parent)
    , minimum(minimum)
    , maximum(maximum)
    , renderLevel(NoRenderLevel)
    , slider(new Slider(ToPosition(value), ToPosition(minimum), ToPosition(maximum), this))
    , spinBox(new DoubleSpinBox(value, minimum, maximum, firstStep, secondStep, thirdStep, this))
{
    connect(spinBox, &QDoubleSpinBox::valueChanged, this, &DoubleSpinSlider::DoubleSpinBoxChanged);
    connect(spinBox, &QDoubleSpinBox::editingFinished, this, &DoubleSpinSlider::SpinBoxEditingFinished);
    connect(slider, &QSlider::sliderPressed, this, qOverload<>(&DoubleSpinSlider::SliderClicked));
    connect(slider, &QSlider::sliderReleased, this, &DoubleSpinSlider::SliderChangedUpdate);
    connect(slider, &Slider::RightClicked, this, qOverload<bool>(&DoubleSpinSlider::SliderClicked));
    connect(slider, &Slider::KeyPressed, spinBox, &DoubleSpinBox::KeyPressed);
    connect(slider, &QSlider::sliderMoved, this, &DoubleSpinSlider::SliderDragging);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(slider);
    layout->addWidget(spinBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
}

void DoubleSpinSlider::SetValue(double value)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    QSignalBlocker blocker(slider);
    slider->setValue(ToPosition(value));
}

double DoubleSpinSlider::Value() const
{
    return spinBox->value();
}

void DoubleSpinSlider::SetSuffix(QString suffix)
{
    spinBox->setSuffix(suffix);
}

void DoubleSpinSlider::SetRenderLevel(app::RenderLevel level)
{
    renderLevel = level;
}

void DoubleSpinSlider::SliderClicked(bool reset)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(slider->value() / 1000.0);
    }
    InvalidateCurrentLayerStage(renderLevel);
    emit SliderUpdate(spinBox->value(), reset ? KvDownsampleNone : KvDownsampleQuarter);
}

void DoubleSpinSlider::SliderClicked()
{
    SliderClicked(false);
}

void DoubleSpinSlider::SliderDragging(int position)
{
    const double value = position / 1000.0;
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    // The drag reports the slider's own thousandths, not the spin box's two decimals.
    emit SliderUpdate(value, KvDownsampleQuarter);
}

void DoubleSpinSlider::SliderChangedUpdate()
{
    InvalidateCurrentLayerStage(renderLevel);
    emit SliderUpdate(spinBox->value(), KvDownsampleNone);
}

void DoubleSpinSlider::DoubleSpinBoxChanged(double value)
{
    {
        QSignalBlocker blocker(slider);
        slider->setValue(ToPosition(value));
    }
    emit SliderUpdate(value, KvDownsampleNone);
}

void DoubleSpinSlider::SpinBoxEditingFinished()
{
    InvalidateCurrentLayerStage(renderLevel);
}

} // namespace tsr::ui
