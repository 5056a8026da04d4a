#pragma once

#include <QTabWidget>

namespace tsr::ui {

// The kit's tab widget: its tabs are drawn from the tab pictures by its own style sheet.
class TabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr);
};

} // namespace tsr::ui
