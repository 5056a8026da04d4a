/*
 * Paints a horizontal hue strip with a handle image and changes how presses and the wheel act on
 * the slider. The constructor fills a 360-entry table of fully saturated colours from three
 * phase-shifted HueChannel calls, and painting indexes it by whole degree. In two-tone mode the
 * lower half of each column shows the hue shifted by the share of the range above the slider
 * position. Every press stores the resulting value for the next right press.
 */
#include "Modules/UI/Widgets/HueSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace tsr::ui {

namespace {

constexpr int HueCount = 360;

// One channel of the fully saturated colour of hue h, in integer arithmetic.
int HueChannel(int h)
{
    // Wraps one turn either way so that callers can pass i + 120 and i - 120; 360 itself stays
    // unwrapped and falls through to the final return.
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < 60)
        return ((((h * 360 + 30) / 60) * 255) + 180) / 360;
    if (h < 180)
        return 255;
    // Falling edge, mirrored around 180: h = 210 gives (30 * 360 + 30) / 60 = 180, which also
    // yields 128.
    if (h < 240)
        return ((((240 - h) * 360 + 30) / 60) * 255 + 180) / 360;
    return 0;
}

} // namespace

HueSlider::HueSlider(QWidget* parent, int rememberedValue, bool twoTone)
    : QSlider(Qt::Horizontal, parent)
    , rememberedValue(rememberedValue)
    , twoTone(twoTone)
    , handleImage(QStringLiteral(":Slider/SliderHandle.png"))
    , handleOverImage(QStringLiteral(":Slider/SliderHandleOver.png"))
    , handleDisabledImage(QStringLiteral(":Slider/SliderHandleDisabled.png"))
    , hueTable(std::make_unique<Rgb[]>(HueCount))
{
    // Without tracking, valueChanged waits for the release while sliderMoved still follows the
    // drag.
    setTracking(false);
    for (int i = 0; i < HueCount; ++i) {
        // Red leads green by 120 degrees and blue lags it by 120 on the same curve: degree 0 is
        // (255, 0, 0) and degree 120 is (0, 255, 0).
        hueTable[i] = Rgb{static_cast<unsigned char>(HueChannel(i + 120)),
                          static_cast<unsigned char>(HueChannel(i)),
                          static_cast<unsigned char>(HueChannel(i - 120))};
    }
}

HueSlider::~HueSlider() = default;

void HueSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The remembered value is restored before RightClicked(true) is emitted.
        setValue(rememberedValue);
        emit RightClicked(true);
        event->accept();
    } else if (event->button() == Qt::LeftButton) {
        // The style sets the value absolutely for a middle press: the handle jumps under the
        // pointer and the slider goes down.
        QMouseEvent absoluteSet(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                                event->globalPosition(), Qt::MiddleButton, Qt::MiddleButton,
                                Qt::NoModifier, event->pointingDevice());
        QSlider::mousePressEvent(&absoluteSet);
        event->accept();
    }
    // Stored after the handling above, so it is the value this press left, and the next right
    // press restores it.
    rememberedValue = value();
    QSlider::mousePressEvent(event);
}

void HueSlider::wheelEvent(QWheelEvent* event)
{
    // QWidget's handler ignores the event, so the wheel goes to the panel behind instead of
    // changing the hue.
    QWidget::wheelEvent(event);
}

void HueSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.minimum = minimum();
    option.maximum = maximum();
    option.sliderPosition = sliderPosition();

    const int last = width() - 1;
    const QRect bar(0, 4, last, 7);
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(49, 49, 49));
        painter.drawRoundedRect(bar, 4, 4, Qt::AbsoluteSize);
    } else {
        auto colour = [this](int hue) {
            const Rgb& rgb = hueTable[hue];
            return QColor(rgb[0], rgb[1], rgb[2]);
        };
        const int maximumValue = maximum();
        // Example: maximum 360000 and position 90000 give 270000 / 360000 * 360 = 270 degrees; a
        // zero maximum skips the division.
        const double shift = maximumValue > 0 ? (maximumValue - sliderPosition()) / static_cast<double>(maximumValue) * 360.0 : 0.0;
        for (int x = 0; x <= last - 2; ++x) {
            const int column = x + 1;
            // x never reaches last, so x / last stays below 1 and the hue index stays below 360.
            const int hue = static_cast<int>(x / static_cast<double>(last) * 360.0);
            // The first two and last two columns are shorter, which rounds the strip's ends.
            int top = 4;
            int bottom = 11;
            if (x == 0 || x == last - 2) {
                top = 7;
                bottom = 8;
            } else if (x == 1 || x == last - 3) {
                top = 5;
                bottom = 10;
            }
            if (!twoTone) {
                painter.setPen(colour(hue));
                painter.drawLine(column, top, column, bottom);
                continue;
            }
            // shift is at most 360 and hue at most 359, so a single subtraction of 360 keeps the
            // index in range.
            int shifted = static_cast<int>(shift + hue);
            if (shifted > 359)
                shifted -= 360;
            else if (shifted < 0)
                shifted += 360;
            // The rounded-up midpoint: 4 and 11 give 8. Both lines cover that row, and the shifted
            // colour drawn second wins.
            const int middle = (top + bottom + 1) / 2;
            painter.setPen(colour(hue));
            painter.drawLine(column, top, column, middle);
            painter.setPen(colour(shifted));
            painter.drawLine(column, middle, column, bottom);
        }
    }

    painter.setPen(QColor(70, 70, 70));
    // The outline is drawn over the strip in both the enabled and the disabled state.
    painter.drawRoundedRect(bar, 4, 4, Qt::AbsoluteSize);

    // The style places the handle from the option filled above; the image is drawn 2 pixels left
    // of that place at a fixed 16 by 16.
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QImage& image = !isEnabled() ? handleDisabledImage : (underMouse() ? handleOverImage : handleImage);
    painter.drawImage(QRect(handle.topLeft() - QPoint(2, 0), QSize(16, 16)), image);
}

} // namespace tsr::ui
