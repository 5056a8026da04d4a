/*
 * Shows a picture and caption in a row over a black background, with a dark rounded highlight.
 * Entering sets the highlight to full strength. Leaving, or pressing, starts a 20 ms timer that
 * only asks for repaints, and each paint lowers the level until it reaches zero and the timer
 * stops. Pressing also emits Clicked at once, on press rather than release.
 */
#include "Modules/UI/Widgets/ButtonHighlight.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace tsr::ui {

namespace {

constexpr int FadeInterval = 20;
// The same colour draws the 2 px border at full strength and the fill at the current highlight
// alpha.
const QColor HighlightColor(0x2f, 0x2f, 0x2f);

} // namespace

ButtonHighlight::ButtonHighlight(QPixmap const& picture, QString const& caption, QWidget* parent)
    : QWidget(parent)
    , picture(picture)
    , caption(caption)
    , fadeTimer(new QTimer(this))
    , highlightLevel(0)
{
    // qOverload picks the argument-less update(), so each timeout schedules one repaint.
    connect(fadeTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));

    // The black window fill shows behind the rounded corners of the highlight.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::black);
    setPalette(palette);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* pictureLabel = new QLabel(this);
    pictureLabel->setPixmap(this->picture);
    auto* captionLabel = new QLabel(this->caption, this);
    captionLabel->setFont(KitStyle::Font(12));

    auto* layout = new QHBoxLayout(this);
    // A 10 px left margin and 10 px between picture and caption; the trailing stretch keeps both
    // on the left.
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pictureLabel);
    layout->addSpacing(10);
    layout->addWidget(captionLabel);
    layout->addStretch();
}

void ButtonHighlight::mousePressEvent(QMouseEvent* event)
{
    // The press ends the highlight at once, as if the pointer had left.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(this, &leave);
    // Emitted on press, after the synthetic leave has started the fade while the pointer is still
    // over the button.
    emit Clicked();
    QWidget::mousePressEvent(event);
}

void ButtonHighlight::enterEvent(QEnterEvent* event)
{
    highlightLevel = 255;
    // Stopping the timer means re-entering mid-fade jumps straight back to full strength.
    fadeTimer->stop();
    QWidget::enterEvent(event);
}

void ButtonHighlight::leaveEvent(QEvent* event)
{
    highlightLevel = 255;
    fadeTimer->start(FadeInterval);
    QWidget::leaveEvent(event);
}

void ButtonHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(HighlightColor, 2, Qt::SolidLine));
    QColor fill = HighlightColor;
    fill.setAlpha(highlightLevel);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5);

    // The timer only asks for repaints, so the level falls once per paint.
    if (fadeTimer->isActive()) {
        // 20 × 255 / 200 is 25 in integer arithmetic, so from 255 the level falls to 230, 205, …
        // 5, and the eleventh fading paint clamps it to 0 and stops the timer.
        highlightLevel -= fadeTimer->interval() * 255 / 200;
        if (highlightLevel < 1) {
            highlightLevel = 0;
            fadeTimer->stop();
        }
    }
}

} // namespace tsr::ui
