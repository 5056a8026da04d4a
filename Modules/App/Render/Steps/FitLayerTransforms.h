#pragma once

#include "Modules/App/Model/Items/FitTo.h"

#include <memory>

namespace tsr::app {

class ImageLayer;
class Project;

// Fitting rewrites a layer's transformation item so that, drawn through its layer transform, the
// layer covers what the target covers: the whole canvas, or the background or current foreground
// as that one is placed now. The layer takes the target's offset and rotation and is stretched
// (aspect ratio not kept) to the target's displayed size, flips included. A target or layer
// without a size leaves the scale at 1. Only values that differ are written. Nothing is rendered;
// the caller re-renders a layer whose item changed.

// Fits the overlay by `mode` (FitNone, or no overlay: nothing). True when its item changed.
bool FitOverlayToTransform(std::shared_ptr<Project> const& project, FitTo mode);

// Fits a background, overlay or extra layer by its own fit item. True when its item changed.
bool FitLayerToTransform(std::shared_ptr<Project> const& project, std::shared_ptr<ImageLayer> const& layer);

} // namespace tsr::app
