#pragma once

#include <QLabel>

namespace tsr::ui {

// The caption label of the toolbox panels.
class ToolboxLabel : public QLabel {
    Q_OBJECT

public:
    ToolboxLabel(QString text, QWidget* parent = nullptr);
};

} // namespace tsr::ui
