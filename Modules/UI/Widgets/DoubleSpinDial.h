#pragma once

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QWidget>

namespace tsr::ui {

class ButtonDefault;
class Dial;
class DoubleSpinBox;

// An angle control: a Dial, optionally flanked by two quarter-turn buttons, beside a
// DoubleSpinBox. Reports (value, 3) while the hand is dragged and (value, 0) for every committed
// value; it marks the current layer's stage stale only when spin-box editing ends.
class DoubleSpinDial : public QWidget {
    Q_OBJECT

public:
    DoubleSpinDial(double minimum, double maximum, double value, bool withRotateButtons,
                   QWidget* parent = nullptr, bool dialShown = true);

    // Shows a model value: no report, no invalidation.
    void SetValue(double value);
    double Value() const;
    void SetSuffix(QString suffix);
    void SetRenderLevel(app::RenderLevel level);

signals:
    void DialUpdate(double value, kvn::image::KvDownsampleFactor factor);

private slots:
    void DialDragging(int position);
    void DialChanged();
    void DoubleSpinBoxChanged(double value);
    void SpinBoxEditingFinished();
    void RotateLeft();
    void RotateRight();

private:
    double minimum;
    double maximum;
    app::RenderLevel renderLevel;
    Dial* dial;
    DoubleSpinBox* spinBox;
    ButtonDefault* rotateLeftButton;
    ButtonDefault* rotateRightButton;
};

} // namespace tsr::ui
