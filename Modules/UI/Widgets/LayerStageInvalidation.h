#pragma once

#include "Modules/App/Render/RenderLevel.h"

namespace tsr::ui {

// The level of a value control whose owner has not named one: it names no stage, so an
// invalidation at it marks nothing stale.
inline constexpr app::RenderLevel NoRenderLevel = app::RenderLevel{5};

// Marks the quarter-size cache of the current layer's stage at `level` stale: the layer is the
// one of the current project's current layer type. Nothing happens before a project exists.
void InvalidateCurrentLayerStage(app::RenderLevel level);

} // namespace tsr::ui
