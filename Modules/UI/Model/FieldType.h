#pragma once

namespace tsr::ui {

// The field a change notification names. The data type it travels with is noted per field.
enum FieldType : int {
    FieldProjectAboutToLoad = 0, // project: a new project is in place; drop what is held of the old one
    FieldProjectLoaded = 1,      // project: refresh everything from the current project
    FieldNewImage = 2,           // project: an image was imported (id = the new layer)
    FieldAutoExportImage = 3,    // project: the image is to be exported automatically (id = the layer)
    FieldPrintAsCard = 4,        // interface: greeting-card mode was set on a new project
    FieldForegroundUnique = 5,   // project
    FieldHotFolder = 6,          // project
    FieldForegroundEnabled = 7,  // project
    FieldBackgroundEnabled = 8,  // project
    FieldToolsetSection = 9,     // interface: the project's current toolbox section changed
    FieldToolsetState = 10,      // interface
    FieldToolsetPosition = 11,   // interface
    FieldCurrentLayerType = 12,  // interface: the project's current layer type changed
    FieldNavigationButtons = 13, // interface
    FieldDockFloating = 14,      // interface
    FieldFocusCanvas = 15,       // canvas: fit the canvas into the view
    FieldCanvasZoom = 16,        // canvas
    FieldZoomControl = 17,       // canvas
    FieldLayerTransform = 18,    // canvas: a layer was transformed with the handles (id = the layer)
    FieldTextTransform = 19,     // canvas: a text item was transformed (id = the text item)
};

} // namespace tsr::ui
