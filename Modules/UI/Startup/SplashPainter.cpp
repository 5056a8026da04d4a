/*
 * Loads the product picture from the compiled-in resources, fits the owning window to it, centres
 * the window on the primary screen, and keeps a snapshot of the screen area the window will cover.
 * Paint draws the snapshot, the picture and a version line, in that order. The constructor sizes,
 * moves and grabs behind the window, so it must run before the window is shown.
 */
#include "Modules/UI/Startup/SplashPainter.h"

#include "Modules/UI/Application/Application.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// Q_INIT_RESOURCE has to be used outside any namespace, hence this helper at file scope.
static void InitialiseStartupResources()
{
    Q_INIT_RESOURCE(StartupResources);
}

namespace tsr::ui {

SplashPainter::SplashPainter(QWidget* window)
    : m_textPen(QColor(255, 255, 255, 230))
{
    InitialiseStartupResources();
    m_picture.load(QStringLiteral(":/Splashscreen/SplashScreen_TS.png"));
    window->setFixedSize(m_picture.size());

    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1920 by 1080 area is assumed for centring and no snapshot is
    // taken.
    QSize const screenSize = screen ? screen->size() : QSize(1920, 1080);
    // Example: a 600 by 400 picture on a 1920 by 1080 screen puts the window at (660, 340).
    int const x = screenSize.width() / 2 - window->width() / 2;
    int const y = screenSize.height() / 2 - window->height() / 2;
    window->move(x, y);
    if (screen)
        m_background = screen->grabWindow(0, x, y, window->width(), window->height());
}

void SplashPainter::Paint(QWidget* window, QString const& versionText) const
{
    QPainter painter(window);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_textPen);
    QRect const area(0, 0, window->width(), window->height());
    if (!m_background.isNull())
        painter.drawPixmap(area, m_background, m_background.rect());
    painter.drawPixmap(area, m_picture, m_picture.rect());
    painter.setFont(QFont(Application::DEFAULT_FONT, 9, QFont::Bold));
    // The point is the text baseline, 40 pixels from the left edge and 60 pixels above the bottom
    // edge.
    painter.drawText(QPoint(40, window->height() - 60), versionText);
}

} // namespace tsr::ui
