#pragma once

#include <QDial>
#include <QPointF>
#include <QPolygonF>

class QStyleOptionSlider;

namespace tsr::ui {

// A round dial drawn by the program: a dark disc, a thin outline and a shaded triangular hand.
// Angle 0 is at twelve o'clock and angles grow clockwise. In floating-point mode a dial unit is a
// thousandth of a degree, otherwise a degree. The value is committed at release; a right-button
// release restores the default value.
class Dial : public QDial {
    Q_OBJECT

public:
    Dial(int defaultValue, bool floatingPointMode, QWidget* parent = nullptr);

    bool IsFloatingPointMode() const;
    void SetFloatingPointMode(bool floatingPointMode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int PointerPosition(QMouseEvent const* event);

    int defaultValue;
    bool floatingPointMode;
};

// The length of the long tick of a dial of that radius: a sixth, at least 4, at most half.
int CalcBigLineSize(int radius);
// The direction from the first point to the second, in degrees, in the hand's edge shading
// convention (straight up 90, right 180, down 270, left 0).
double GetAngle(QPointF const& from, QPointF const& to);
// The dial value under a point of the dial, measured clockwise from twelve o'clock.
int GetValueFromPoint(Dial* dial, QPoint const& point);
// The three corners of the dial's hand, tip first.
QPolygonF CreateArrowHandlePolygon(QStyleOptionSlider const* option);

} // namespace tsr::ui
