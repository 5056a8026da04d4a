#pragma once

#include "Modules/UI/Startup/SplashPainter.h"

#include <QSplashScreen>

namespace tsr::ui {

// The product picture with the version, shown while the program starts.
class SplashScreen : public QSplashScreen {
public:
    SplashScreen();
    ~SplashScreen() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SplashPainter m_painter;
};

} // namespace tsr::ui
