/*
 * Draws a section name as a translucent rounded pill sized to its text; the label ignores the
 * pointer, so hovering stays with the button underneath.
 */
#include "Modules/UI/Toolset/ToolsetTooltip.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace tsr::ui {

ToolsetTooltip::ToolsetTooltip(QString const& text, QWidget* parent)
    : QLabel(text, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(KitStyle::Font(12));
    // Text advance plus 20 px of padding, fixed 30 px high: a name 80 px wide gives a 100 × 30
    // label.
    setFixedSize(QFontMetrics(font()).horizontalAdvance(text) + 20, 30);
}

void ToolsetTooltip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(255, 255, 255, 45));
    painter.setBrush(QColor(0, 0, 0, 128));
    // The pill is 25 px tall from y 2.5, so it sits centred in the 30 px label, and the half-pixel
    // offsets put the 1 px pen on pixel centres.
    painter.drawRoundedRect(QRectF(0.5, 2.5, width() - 1, 25.0), 12.0, 12.0, Qt::AbsoluteSize);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tsr::ui
