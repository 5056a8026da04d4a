#include "Modules/UI/Canvas/CanvasResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void InitialiseCanvasResources()
{
    Q_INIT_RESOURCE(CanvasResources);
}

namespace tsr::ui {

void LoadCanvasResources()
{
    static bool const loaded = [] {
        InitialiseCanvasResources();
        return true;
    }();
    (void)loaded;
}

} // namespace tsr::ui
