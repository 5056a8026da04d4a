#pragma once

#include <memory>

namespace tsr::app {

class ForegroundImageLayer;
class ImageLayer;
class Project;

// Fitting at export time: an extra layer or the overlay whose fit item names the canvas, the
// background or the foreground gets its transformation item rewritten so that it covers that
// target in the export of `foreground` (may be null), whose composition is width x height pixels.
// The settings read and written are those the layers have for that foreground. Fitted to the
// canvas, a layer is stretched to the composition size, centred, unrotated and unmirrored; fitted
// to the background or the foreground, it takes that layer's offsets, rotation and mirroring and
// its displayed size in whole pixels. Without a size to fit (the layer's or the target's) the
// scale becomes 1. A missing layer, fit item or transformation item, or the option "no fit",
// changes nothing.
void UpdateLayerTransform(std::shared_ptr<Project> const& project, std::shared_ptr<ImageLayer> const& layer,
                          std::shared_ptr<ForegroundImageLayer> const& foreground, int width, int height);
// The same for the project's overlay.
void UpdateOverlayTransform(std::shared_ptr<Project> const& project,
                            std::shared_ptr<ForegroundImageLayer> const& foreground, int width, int height);

} // namespace tsr::app
