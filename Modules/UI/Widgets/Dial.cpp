/*
 * Draws a dial and maps the pointer onto its value. GetValueFromPoint turns a point into degrees
 * clockwise from twelve o'clock, times 1000 in floating-point mode, and PointerPosition clamps
 * that into the range. The mouse handlers move the slider with it, and because tracking is off the
 * value settles when the slider is released. paintEvent draws the disc and its outline, builds the
 * hand with CreateArrowHandlePolygon, and shades the hand's edges by the direction GetAngle gives.
 */
#include "Modules/UI/Widgets/Dial.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace tsr::ui {

namespace {

// Q_PI_DIV_180 converts degrees to radians, so dividing by it turns radians into degrees.
constexpr double Q_PI = 3.141592653589793;
constexpr double Q_PI_DIV_2 = 1.5707963267948966;
constexpr double Q_PI_DIV_180 = 0.017453292519943295;
constexpr double ThreePiDiv2 = 4.71238898038469;
constexpr double FivePiDiv6 = 2.6179938779914944;

} // namespace

int CalcBigLineSize(int radius)
{
    // Radius 60 gives 10. Radius 12 gives 2, which is raised to 4. Radius 6 gives 4, which is then
    // cut to half the radius, 3.
    int size = radius / 6;
    if (size <= 3)
        size = 4;
    if (size > radius / 2)
        size = radius / 2;
    return size;
}

double GetAngle(QPointF const& from, QPointF const& to)
{
    static const double rad_factor = 180.0 / Q_PI;
    // Equal x would divide by zero below. A target lower on screen, with greater y, gives 270, and
    // a higher one gives 90.
    if (from.x() == to.x())
        return from.y() < to.y() ? 270.0 : 90.0;
    const bool fromIsLeft = from.x() <= to.x();
    const QPointF& left = fromIsLeft ? from : to;
    const QPointF& right = fromIsLeft ? to : from;
    // Screen y grows downward, hence the minus. From the origin to (10, -10) the slope is 1 and
    // the result is 180 - 45 = 135. To (-10, -10) the points swap, the slope is -1 and the result
    // is 45.
    const double slope = -(right.y() - left.y()) / (right.x() - left.x());
    const double angle = std::atan(slope) * rad_factor;
    return from.x() < to.x() ? 180.0 - angle : -angle;
}

int GetValueFromPoint(Dial* dial, QPoint const& point)
{
    const double dx = point.x() - dial->width() / 2;
    const double dy = point.y() - dial->height() / 2;
    double angle;
    // A near-vertical offset avoids dividing by almost zero: above the centre reads 0, below reads
    // π.
    if (std::abs(dx) < 0.1) {
        angle = dy <= 0.0 ? 0.0 : Q_PI;
    } else {
        const double t = std::atan(dy / dx);
        // atan spans -π/2 to π/2, so the right half adds π/2 and the left half adds 3π/2. At (10,
        // -10) from the centre t is -π/4, giving 45 degrees, or 45000 in floating-point mode.
        angle = dx < 0.0 ? t + ThreePiDiv2 : t + Q_PI_DIV_2;
    }
    double value = angle / Q_PI_DIV_180;
    if (dial->IsFloatingPointMode())
        value *= 1000;
    return static_cast<int>(value);
}

QPolygonF CreateArrowHandlePolygon(QStyleOptionSlider const* option)
{
    const int width = option->rect.width();
    const int height = option->rect.height();
    const int radius = std::min(width, height) / 2;
    const int position = option->upsideDown ? option->sliderPosition : option->maximum - option->sliderPosition;
    const double minimum = option->minimum;
    const double range = static_cast<double>(option->maximum) - minimum;

    double angle;
    // An empty range points the tip below the centre. A wrapping dial sweeps a full turn: with
    // upsideDown set and range 0 to 360, position 90 gives π and the tip lies to the right.
    // Otherwise the hand sweeps 300 degrees, from 4π/3 down to -π/3.
    if (option->minimum == option->maximum)
        angle = Q_PI_DIV_2;
    else if (option->dialWrapping)
        angle = ThreePiDiv2 - (position - minimum) * 2 * Q_PI / range;
    else
        angle = (8 * Q_PI - (position - minimum) * 10 * Q_PI / range) / 6;

    // Radius 30 gives 30 - 5 - 5 = 20, with back corners 10 from the centre. A length under 5
    // becomes 5, with back corners at 2.
    int length = radius - CalcBigLineSize(radius) - 5;
    int back;
    if (length < 5) {
        length = 5;
        back = 2;
    } else {
        back = length / 2;
    }

    const double cx = width / 2 + 0.5;
    const double cy = height / 2 + 0.5;
    QPolygonF arrow;
    arrow << QPointF(cx - length * std::cos(angle), cy + length * std::sin(angle))
          << QPointF(cx - back * std::cos(angle + FivePiDiv6), cy + back * std::sin(angle + FivePiDiv6))
          << QPointF(cx - back * std::cos(angle - FivePiDiv6), cy + back * std::sin(angle - FivePiDiv6));
    return arrow;
}

int Dial::PointerPosition(QMouseEvent const* event)
{
    // Qt 6 wraps a position outside the range of a wrapping dial to the other end; the dial
    // brings it to the nearest end instead, so twelve o'clock reads as the minimum.
    return std::clamp(GetValueFromPoint(this, event->position().toPoint()), minimum(), maximum());
}

Dial::Dial(int defaultValue, bool floatingPointMode, QWidget* parent)
    : QDial(parent)
    , defaultValue(defaultValue)
    , floatingPointMode(floatingPointMode)
{
    // With tracking off, a drag moves only the slider position, and the value follows when
    // setSliderDown(false) releases it.
    setTracking(false);
    // Hover makes entering and leaving repaint, so the hand's highlight follows underMouse.
    setAttribute(Qt::WA_Hover);
}

bool Dial::IsFloatingPointMode() const
{
    return floatingPointMode;
}

void Dial::SetFloatingPointMode(bool mode)
{
    floatingPointMode = mode;
}

void Dial::mousePressEvent(QMouseEvent* event)
{
    // Refuses the press for an empty range, for any button but the left, or while another button
    // is also held, since buttons() then differs from button().
    if (maximum() == minimum() || event->button() != Qt::LeftButton || (event->buttons() ^ event->button())) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(PointerPosition(event));
    setSliderDown(true);
    QWidget::mousePressEvent(event);
}

void Dial::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        setValue(defaultValue);
    } else if (isSliderDown()) {
        // Only a release that ends an accepted left press commits the pointer's value; the
        // release of an ignored press leaves the dial alone.
        event->accept();
        setSliderPosition(PointerPosition(event));
        setSliderDown(false);
    }
    QWidget::mouseReleaseEvent(event);
}

void Dial::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(PointerPosition(event));
    QWidget::mouseMoveEvent(event);
}

void Dial::wheelEvent(QWheelEvent* event)
{
    // QWidget's handler ignores the event, so the wheel never turns the dial and passes on to the
    // parent.
    QWidget::wheelEvent(event);
}

void Dial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();

    QStyleOptionSlider option;
    initStyleOption(&option);
    if (painter.paintEngine()->hasFeature(QPaintEngine::Antialiasing))
        painter.setRenderHint(QPainter::Antialiasing);

    const int width = option.rect.width();
    const int height = option.rect.height();
    const double radius = std::min(width, height) * 0.5;
    const double inset = radius / 6;
    // A 60 by 60 dial has radius 30 and inset 5, so the disc is 48 wide, placed at (6, 6) within
    // the rect.
    const int side = static_cast<int>(2 * radius - 2 * inset - 2);
    const int left = static_cast<int>((width - 2 * radius) * 0.5 + inset + option.rect.x() + 1);
    const int top = static_cast<int>((height - 2 * radius) * 0.5 + inset + option.rect.y() + 1);
    const QRect disc(left, top, side, side);

    painter.setPen(Qt::NoPen);
    if (isEnabled()) {
        QLinearGradient gradient(0, 0, 0, height);
        gradient.setColorAt(0.2, QColor(26, 26, 26));
        gradient.setColorAt(1.0, QColor(37, 37, 37));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor(49, 49, 49));
    }
    painter.drawEllipse(disc);

    painter.setPen(QColor(77, 77, 77));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);

    const bool highlighted = isEnabled() && underMouse();
    const QColor handColor = highlighted ? QColor(98, 98, 98) : QColor(55, 55, 55);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(handColor, Qt::SolidPattern));
    const QPolygonF arrow = CreateArrowHandlePolygon(&option);
    painter.drawPolygon(arrow, Qt::OddEvenFill);

    // The edges facing the light are drawn lighter than those in shadow.
    const QPointF tip = arrow.at(0);
    const QPointF second = arrow.at(1);
    const QPointF third = arrow.at(2);
    const double angle = GetAngle(QPointF(width / 2, height / 2), tip);
    const QPen light(QColor(83, 83, 83));
    const QPen dark(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    auto edge = [&painter](QPen const& pen, QPointF const& from, QPointF const& to) {
        painter.setPen(pen);
        painter.drawLine(from, to);
    };
    // By GetAngle's convention, down and left is at most 0 and down and right is above 200. Under
    // 45 is left and slightly up, 45 to 135 is mostly up, and the rest points right.
    if (angle <= 0 || angle > 200) {
        edge(light, third, tip);
        edge(light, second, third);
        edge(dark, tip, second);
    } else if (angle < 45) {
        edge(light, third, tip);
        edge(dark, second, third);
        edge(dark, tip, second);
    } else if (angle < 135) {
        edge(dark, third, tip);
        edge(dark, second, third);
        edge(light, tip, second);
    } else {
        edge(dark, third, tip);
        edge(light, tip, second);
        edge(light, second, third);
    }

    painter.restore();
}

} // namespace tsr::ui
