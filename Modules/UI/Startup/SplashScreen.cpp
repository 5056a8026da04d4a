/*
 * A splash screen with no pixmap of its own: the shared painter sizes, centres and draws it, with
 * the plain version string as its text.
 */
#include "Modules/UI/Startup/SplashScreen.h"

#include <QCoreApplication>

namespace tsr::ui {

SplashScreen::SplashScreen()
    : QSplashScreen(QPixmap(), Qt::WindowFlags())
    , m_painter(this)
{
    setWindowFlag(Qt::NoDropShadowWindowHint);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::paintEvent(QPaintEvent*)
{
    m_painter.Paint(this, QCoreApplication::applicationVersion());
}

} // namespace tsr::ui
