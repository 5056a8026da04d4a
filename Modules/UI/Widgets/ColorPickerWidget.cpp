#include "Modules/UI/Widgets/ColorPickerWidget.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace tsr::ui {

ColorPickerWidget::ColorPickerWidget(QColor const& color, QWidget* parent)
    : QPushButton(parent)
    , color(color)
{
    setObjectName(QStringLiteral("ColorPickerWidget"));
    setFixedHeight(24);
    setFocusPolicy(Qt::NoFocus);
    setStyle(KitStyle::Shared());
    setFont(KitStyle::Font(11));
    setText(tr("Change..."));
    connect(this, &QPushButton::clicked, this, &ColorPickerWidget::ColorPickerClicked);
    SetColor(this->color);
}

QColor ColorPickerWidget::Color() const
{
    return color;
}

void ColorPickerWidget::SetColor(QColor const& newColor)
{
    color = newColor;
    QPixmap swatch(12, 12);
    if (isEnabled()) {
        swatch.fill(Qt::transparent);
        // Aliased on purpose: the frame is exactly the outer ring of pixels.
        QPainter painter(&swatch);
        painter.setPen(QColor(66, 66, 66));
        painter.setBrush(color);
        painter.drawRect(0, 0, 11, 11);
    } else {
        swatch.fill(color);
    }
    setIcon(QIcon(swatch));
}

void ColorPickerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        SetColor(color);
    QPushButton::changeEvent(event);
}

void ColorPickerWidget::ColorPickerClicked()
{
    // Parented inside the main window, the dialog takes the application style sheet; the
    // carrier gives it a dark background.
    auto* carrier = new QWidget(parentWidget());
    carrier->setStyleSheet(QStringLiteral("background: #333333;"));
    carrier->hide();
    const QColor chosen = QColorDialog::getColor(color, carrier);
    delete carrier;
    if (chosen.isValid()) {
        SetColor(chosen);
        emit ColorChanged();
    }
}

} // namespace tsr::ui
