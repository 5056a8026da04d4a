/*
 * Draws a button of the toolset bar and manages its hover label. The constructor finds the main
 * window among the top-level widgets and gives it a hidden ToolsetTooltip. On Enter, while the
 * project's toolset is minimised, the label appears beside the button on the canvas side; on Leave
 * it is hidden. MinimiseToolset clears or restores the shown text but keeps it for Text().
 * paintEvent draws a shaded backdrop for pressed, checked or hovered states under a flat,
 * always-enabled face.
 */
#include "Modules/UI/Toolset/ToolsetButton.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Toolset/ToolsetTooltip.h"
#include "Modules/UI/Widgets/KitStyle.h"

#include "Modules/App/Model/Project/Project.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tsr::ui {

namespace {

// The bar is built while the main window's own constructor runs; the main window is known only
// by its class name here, so the toolset does not depend on the window that hosts it.
QWidget* FindMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // inherits() matches the meta-object class name with its namespace, so this finds the
        // window only while MainWindow has Q_OBJECT and keeps that name. With no match the button
        // gets no label.
        if (widget->inherits("tsr::ui::MainWindow"))
            return widget;
    }
    return nullptr;
}

std::shared_ptr<app::Project> CurrentProject()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application ? application->Document()->CurrentProject() : nullptr;
}

} // namespace

ToolsetButton::ToolsetButton(QIcon const& icon, QString const& text, bool minimised, bool checkable, QWidget* parent)
    : QPushButton(parent)
    , m_text(text)
    , m_icon(icon)
{
    m_mainWindow = FindMainWindow();
    if (m_mainWindow) {
        // The label is a child of the main window, not of the button, so it can stand outside the
        // bar.
        m_tooltip = new ToolsetTooltip(text, m_mainWindow);
        m_tooltip->hide();
    }
    setObjectName(QStringLiteral("ToolsetButton"));
    setFocusPolicy(Qt::NoFocus);
    setCheckable(checkable);
    // A checkable button is also auto-exclusive, so among checkable siblings under one parent only
    // one stays checked.
    setAutoExclusive(checkable);
    setIcon(icon);
    setIconSize(QSize(24, 24));
    setFixedHeight(30);
    setFlat(true);
    setFont(KitStyle::Font(12));
    MinimiseToolset(minimised);
}

ToolsetButton::~ToolsetButton()
{
    // The main window owns the label as a child, so it is deleted here rather than left behind
    // after the button goes.
    delete m_tooltip;
}

QString ToolsetButton::Text() const
{
    return m_text;
}

ToolsetTooltip* ToolsetButton::Tooltip() const
{
    return m_tooltip;
}

void ToolsetButton::MinimiseToolset(bool minimise)
{
    // Only the shown text is cleared; m_text is kept so it can be restored when the bar is no
    // longer minimised.
    setText(minimise ? QString() : m_text);
}

bool ToolsetButton::event(QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        std::shared_ptr<app::Project> const project = CurrentProject();
        // The label is shown only while the bar is minimised, and only when both the label and the
        // main window exist.
        if (project && project->ToolsetState() == app::ToolsetMinimised && m_tooltip && m_mainWindow) {
            m_tooltip->show();
            // The label stands 16 pixels to the canvas side of the button, level with its top.
            if (project->ToolsetPosition() == app::ToolsetLeft) {
                // Example: on the left, a button whose top-right corner maps to (60, 100) puts the
                // label at (76, 100). On the right, a top-left corner at (900, 100) and a
                // 120-pixel label give (764, 100).
                QPoint const corner = mapTo(m_mainWindow, rect().topRight());
                m_tooltip->move(corner.x() + 16, corner.y());
            } else {
                QPoint const corner = mapTo(m_mainWindow, rect().topLeft());
                m_tooltip->move(corner.x() - m_tooltip->width() - 16, corner.y());
            }
        }
    } else if (event->type() == QEvent::Leave) {
        if (m_tooltip)
            m_tooltip->hide();
    }
    // The event is always passed on, so the button keeps its normal hover and press handling.
    return QPushButton::event(event);
}

void ToolsetButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    option.initFrom(this);
    // Never drawn sunk or disabled: the backdrop below shows the state.
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.features = QStyleOptionButton::Flat;
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();

    QPainter painter(this);
    QColor const shade(66, 66, 66, 180);
    bool const hovered = underMouse();
    // A pressed or checked button is filled with the translucent shade, while hover alone draws
    // only a 3-pixel outline. For example, a checked button under the mouse is filled, not
    // outlined.
    if (isDown() || isChecked() || hovered) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (!hovered || isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
        } else {
            painter.setPen(QPen(shade, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRect(0, 0, width(), height());
    }
    // The face is drawn last, so the icon and text sit over the backdrop.
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

} // namespace tsr::ui
