#pragma once

namespace tsr::ui {

// The kind of data a change notification is about; observers subscribe by it.
enum DataType : int {
    DataProject = 0,   // project content: a project put in place, images, uniqueness, hot folder, layer enabling
    DataInterface = 1, // interface state kept in the project or the window
    DataCanvas = 2,    // the canvas view: fitting, zoom, transforms made with the canvas handles
};

} // namespace tsr::ui
