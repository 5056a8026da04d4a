#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tsr::ui {

// The toolbox's own title bar: a float/dock button and the caption over a dark gradient, 27
// pixels high.
class ToolboxDockTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit ToolboxDockTitleBar(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void FloatDock();

private:
    QLabel* m_caption = nullptr;
    QPushButton* m_floatButton = nullptr;
};

} // namespace tsr::ui
