#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

namespace tsr::ui {

// A picture-and-caption button whose dark rounded highlight shows while the pointer is over it
// and fades out, one step per repaint, once the pointer has left.
class ButtonHighlight : public QWidget {
    Q_OBJECT

public:
    ButtonHighlight(QPixmap const& picture, QString const& caption, QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture;
    QString caption;
    QTimer* fadeTimer;
    int highlightLevel;
};

} // namespace tsr::ui
