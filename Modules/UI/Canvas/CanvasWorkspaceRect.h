#pragma once

#include <QRect>

namespace tsr::ui {

// The canvas rectangle in scene (view) coordinates at full preview scale, as the current project's
// canvas places it; empty without a project.
QRect CanvasWorkspaceRect();

} // namespace tsr::ui
