#pragma once

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QWidget>

namespace tsr::ui {

class Slider;
class SpinBox;

// An integer slider beside an integer spin box. Reports (value, 3) from the slider's press
// through the drag and (value, 0) for a final value, and marks the current layer's stage stale
// at press, release, right click and end of editing.
class SpinSlider : public QWidget {
    Q_OBJECT

public:
    SpinSlider(int minimum, int maximum, int value, QWidget* parent = nullptr);

    // Shows a model value: no report, no invalidation.
    void SetValue(int value);
    int Value() const;
    void SetSuffix(QString suffix);
    void SetRenderLevel(app::RenderLevel level);

signals:
    void SliderUpdate(int value, kvn::image::KvDownsampleFactor factor);

public slots:
    void SliderClicked(bool reset);
    void SliderClicked();

private slots:
    void SliderDragging(int value);
    void SpinBoxChanged(int value);
    void SliderChangedUpdate();
    void SpinBoxEditingFinished();

private:
    int minimum;
    int maximum;
    app::RenderLevel renderLevel;
    Slider* slider;
    SpinBox* spinBox;
};

} // namespace tsr::ui
