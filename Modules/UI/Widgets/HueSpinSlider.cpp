#include "Modules/UI/Widgets/HueSpinSlider.h"

#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/HueSlider.h"
#include "Modules/UI/Widgets/LayerStageInvalidation.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tsr::ui {

using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

namespace {

// Slider positions are thousandths of a degree, truncated toward zero.
int ToPosition(double value)
{
    return static_cast<int>(value * 1000);
}

} // namespace

HueSpinSlider::HueSpinSlider(QWidget* parent, double value, bool twoTone)
    : QWidget(parent)
    , renderLevel(NoRenderLevel)
    , slider(nullptr)
    , spinBox(nullptr)
{
    static const int hueSliderMax = 360000;

    slider = new HueSlider(this, ToPosition(value), twoTone);
    slider->setRange(0, hueSliderMax);

    spinBox = new DoubleSpinBox(value, 0.0, 360.0, 0.01, 1.0, 5.0, this);
    spinBox->setSingleStep(0.01);
    spinBox->setSuffix(QString(QChar(0x00B0)));

    connect(spinBox, &QDoubleSpinBox::valueChanged, this, &HueSpinSlider::DoubleSpinBoxChanged);
    connect(spinBox, &QDoubleSpinBox::editingFinished, this, &HueSpinSlider::SpinBoxEditingFinished);
    connect(slider, &QSlider::sliderPressed, this, qOverload<>(&HueSpinSlider::SliderClicked));
    connect(slider, &QSlider::sliderReleased, this, &HueSpinSlider::SliderChangedUpdate);
    connect(slider, &HueSlider::RightClicked, this, qOverload<bool>(&HueSpinSlider::SliderClicked));
    connect(slider, &QSlider::sliderMoved, this, &HueSpinSlider::SliderDragging);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(slider);
    layout->addWidget(spinBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
}

void HueSpinSlider::SetValue(double value)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    QSignalBlocker blocker(slider);
    slider->setValue(ToPosition(value));
}

double HueSpinSlider::Value() const
{
    return spinBox->value();
}

void HueSpinSlider::SetRenderLevel(app::RenderLevel level)
{
    renderLevel = level;
}

void HueSpinSlider::SliderClicked(bool reset)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(slider->value() / 1000.0);
    }
    InvalidateCurrentLayerStage(renderLevel);
    emit SliderUpdate(spinBox->value(), reset ? KvDownsampleNone : KvDownsampleQuarter);
}

void HueSpinSlider::SliderClicked()
{
    SliderClicked(false);
}

void HueSpinSlider::SliderDragging(int position)
{
    const double value = position / 1000.0;
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    emit SliderUpdate(value, KvDownsampleQuarter);
}

void HueSpinSlider::SliderChangedUpdate()
{
    InvalidateCurrentLayerStage(renderLevel);
    emit SliderUpdate(spinBox->value(), KvDownsampleNone);
}

void HueSpinSlider::DoubleSpinBoxChanged(double value)
{
    {
        QSignalBlocker blocker(slider);
        slider->setValue(ToPosition(value));
    }
    emit SliderUpdate(value, KvDownsampleNone);
}

void HueSpinSlider::SpinBoxEditingFinished()
{
    InvalidateCurrentLayerStage(renderLevel);
}

} // namespace tsr::ui
