#pragma once

namespace tsr::ui {

// Registers the pictures of the toolset bar, the toolbox title and the canvas (compiled into this
// static library) once; every class that shows one of them calls it before loading a picture.
void LoadCanvasResources();

} // namespace tsr::ui
