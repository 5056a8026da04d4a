#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QKeyEvent>
#include <QDoubleSpinBox>

namespace tsr::ui {

// The spin box for doubles (two decimals). The arrow keys choose the single step: the second
// step plainly, the third with Control, the first with Shift (Shift wins). Every change is
// reported at full size; a right press restores the construction value.
class DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    DoubleSpinBox(double value, double minimum, double maximum, double firstStep, double secondStep,
                  double thirdStep, QWidget* parent = nullptr);

    // Shows a value without reporting it.
    void SetValue(double value);

signals:
    void SpinBoxUpdate(double value, kvn::image::KvDownsampleFactor factor);

public slots:
    void DoubleSpinBoxChanged(double value);
    void SpinBoxEditingFinished();
    void KeyPressed(QKeyEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    double defaultValue;
    double firstStep;
    double secondStep;
    double thirdStep;
};

} // namespace tsr::ui
