#pragma once

#include <QLabel>

namespace tsr::ui {

// The floating name of a section button while the toolset bar shows icons only: a rounded,
// translucent label that lets the pointer through.
class ToolsetTooltip : public QLabel {
    Q_OBJECT

public:
    ToolsetTooltip(QString const& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tsr::ui
