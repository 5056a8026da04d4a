#pragma once

namespace tsr::app {

// The stages of one layer's render, in the order in which they run. A render restarted at a stage
// runs every later stage of the layer's type too. Which stages exist depends on the layer type:
// background transform and filter; foreground all four; overlay and extra layers transform only.
enum RenderLevel : int {
    KeyLevel = 1,       // the keyer over the foreground's source image
    TransformLevel = 2, // the layer drawn through its canvas transform into a window image
    FilterLevel = 3,    // spill suppression and the layer's filters
    MaskLevel = 4,      // the foreground's masks and the matte view
};

} // namespace tsr::app
