#pragma once

#include <QFont>

class QStyle;

namespace tsr::ui {

// The widget style and fonts that every control of the kit shares. One style object serves all
// controls: Qt does not take over a style given to a widget, so the application owns it.
class KitStyle {
public:
    // Fusion, with spin boxes stepping by exactly their single step whatever modifier is held.
    static QStyle* Shared();
    // The program's font family at the given point size, normal weight, upright.
    static QFont Font(int pointSize);
};

} // namespace tsr::ui
