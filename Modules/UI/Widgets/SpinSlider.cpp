/*
 * Links a Slider and a SpinBox, copies each one's value into the other under a QSignalBlocker and
 * turns slider and spin-box activity into SliderUpdate reports. Quarter-size reports come from the
 * press and the drag. Full-size reports come from the release, the right click and spin-box
 * changes. The press, release, right click and end of editing first invalidate the stage at
 * renderLevel, which stays NoRenderLevel until SetRenderLevel is called.
 */
#include "Modules/UI/Widgets/SpinSlider.h"

#include "Modules/UI/Widgets/LayerStageInvalidation.h"
#include "Modules/UI/Widgets/Slider.h"
#include "Modules/UI/Widgets/SpinBox.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tsr::ui {

using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

SpinSlider::SpinSlider(int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent)
    , minimum(minimum)
    , maximum(maximum)
    , renderLevel(NoRenderLevel)
    , slider(new Slider(value, minimum, maximum, this))
    , spinBox(new SpinBox(value, minimum, maximum, this))
{
    connect(spinBox, &QSpinBox::valueChanged, this, &SpinSlider::SpinBoxChanged);
    connect(spinBox, &QSpinBox::editingFinished, this, &SpinSlider::SpinBoxEditingFinished);
    // qOverload picks the argument-free SliderClicked, which reports the press at quarter size.
    connect(slider, &QSlider::sliderPressed, this, qOverload<>(&SpinSlider::SliderClicked));
    connect(slider, &QSlider::sliderReleased, this, &SpinSlider::SliderChangedUpdate);
    connect(slider, &Slider::RightClicked, this, qOverload<bool>(&SpinSlider::SliderClicked));
    connect(slider, &Slider::KeyPressed, spinBox, &SpinBox::KeyPressed);
    connect(slider, &QSlider::sliderMoved, this, &SpinSlider::SliderDragging);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(slider);
    layout->addWidget(spinBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
}

void SpinSlider::SetValue(int value)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    QSignalBlocker blocker(slider);
    slider->setValue(value);
}

int SpinSlider::Value() const
{
    // With tracking off, the slider's value changes only at release, so during a drag this returns
    // the value from before the drag.
    return slider->value();
}

void SpinSlider::SetSuffix(QString suffix)
{
    spinBox->setSuffix(suffix);
}

void SpinSlider::SetRenderLevel(app::RenderLevel level)
{
    renderLevel = level;
}

void SpinSlider::SliderClicked(bool reset)
{
    {
        QSignalBlocker blocker(spinBox);
        // Blocked so that SpinBoxChanged does not report the same value a second time.
        spinBox->setValue(slider->value());
    }
    InvalidateCurrentLayerStage(renderLevel);
    // reset is true for a right click, giving a full-size report, and false for a press, giving
    // quarter size.
    emit SliderUpdate(spinBox->value(), reset ? KvDownsampleNone : KvDownsampleQuarter);
}

void SpinSlider::SliderClicked()
{
    SliderClicked(false);
}

void SpinSlider::SliderDragging(int value)
{
    {
        QSignalBlocker blocker(spinBox);
        // The slider is left alone because its position already follows the pointer.
        spinBox->setValue(value);
    }
    emit SliderUpdate(value, KvDownsampleQuarter);
}

void SpinSlider::SpinBoxChanged(int value)
{
    {
        QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    // Reads the slider back after the blocked set, since both widgets share the same range.
    emit SliderUpdate(slider->value(), KvDownsampleNone);
}

void SpinSlider::SliderChangedUpdate()
{
    InvalidateCurrentLayerStage(renderLevel);
    // Reports the spin box's value, which SliderDragging kept in step during the drag.
    emit SliderUpdate(spinBox->value(), KvDownsampleNone);
}

void SpinSlider::SpinBoxEditingFinished()
{
    InvalidateCurrentLayerStage(renderLevel);
}

} // namespace tsr::ui
