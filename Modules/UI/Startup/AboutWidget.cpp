#include "Modules/UI/Startup/AboutWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace tsr::ui {

namespace {

// The flags must be in place before the painter sizes and places the window.
QWidget* PrepareFrameless(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    return dialog;
}

} // namespace

AboutWidget::AboutWidget(QWidget* parent)
    : QDialog(parent)
    , m_painter(PrepareFrameless(this))
{
}

AboutWidget::~AboutWidget() = default;

void AboutWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void AboutWidget::paintEvent(QPaintEvent*)
{
    m_painter.Paint(this, QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()));
}

} // namespace tsr::ui
