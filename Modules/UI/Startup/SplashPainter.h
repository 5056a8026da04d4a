#pragma once

#include <QPen>
#include <QPixmap>
#include <QString>

class QWidget;

namespace tsr::ui {

// What the splash screen and the about box share: the product picture over a snapshot of the
// screen behind the window (the picture's margin is transparent, so the window looks translucent
// without a compositor), and a version line.
class SplashPainter {
public:
    // Sizes the window to the picture, centres it on the primary screen and takes the snapshot.
    explicit SplashPainter(QWidget* window);

    void Paint(QWidget* window, QString const& versionText) const;
    QPixmap const& Picture() const { return m_picture; }
    QPixmap const& Background() const { return m_background; }

private:
    QPixmap m_picture;
    QPixmap m_background;
    QPen m_textPen;
};

} // namespace tsr::ui
