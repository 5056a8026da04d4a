#pragma once

#include "Modules/UI/Startup/SplashPainter.h"

#include <QDialog>

namespace tsr::ui {

// The about box: the product picture with "Version ..."; a left click anywhere closes it.
class AboutWidget : public QDialog {
    Q_OBJECT

public:
    explicit AboutWidget(QWidget* parent);
    ~AboutWidget() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SplashPainter m_painter;
};

} // namespace tsr::ui
