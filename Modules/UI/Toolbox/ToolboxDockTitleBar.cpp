/*
 * Draws the toolbox's custom title bar and toggles its dock between floating and docked when the
 * button is clicked. The size hints fix the height at 27 pixels and the width at caption plus
 * button. paintEvent fills the whole bar with a gradient.
 */
#include "Modules/UI/Toolbox/ToolboxDockTitleBar.h"

#include "Modules/UI/Widgets/KitStyle.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace tsr::ui {

ToolboxDockTitleBar::ToolboxDockTitleBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolboxDockTitleBar"));
    m_caption = new QLabel(QCoreApplication::translate("ToolboxDockTitleBar", "Toolbox"), this);
    m_caption->setFont(KitStyle::Font(12));

    // Its face comes from the application style sheet.
    m_floatButton = new QPushButton(this);
    m_floatButton->setFixedSize(16, 16);
    m_floatButton->setFlat(true);
    m_floatButton->setObjectName(QStringLiteral("ToolboxFloatButton"));
    connect(m_floatButton, &QPushButton::clicked, this, &ToolboxDockTitleBar::FloatDock);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_floatButton);
    layout->addWidget(m_caption);
    layout->addStretch();
    layout->setContentsMargins(0, 0, 0, 0);
}

QSize ToolboxDockTitleBar::minimumSizeHint() const
{
    // The layout has zero margins, so the width is the caption's and the button's widths added
    // together; the spacing between them is not counted.
    return QSize(m_caption->sizeHint().width() + m_floatButton->sizeHint().width(), 27);
}

QSize ToolboxDockTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

void ToolboxDockTitleBar::paintEvent(QPaintEvent*)
{
    // The stops at 0.5 and 0.51 make an almost sharp step halfway down, from grey 52 to grey 38,
    // giving a two-tone bar.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(77, 77, 77));
    gradient.setColorAt(0.5, QColor(52, 52, 52));
    gradient.setColorAt(0.51, QColor(38, 38, 38));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, width(), height());
}

void ToolboxDockTitleBar::FloatDock()
{
    // Acts only when the bar sits directly on a QDockWidget; with any other parent a click does
    // nothing.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setFloating(!dock->isFloating());
}

} // namespace tsr::ui
