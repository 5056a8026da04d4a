#pragma once

namespace tsr::app {

// The toolbox sections, in the order of the toolset bar. 11 and 12 name no section; 12 is the
// last value, where walking the sections wraps round. A project file holds only 0 to 10.
enum ToolsetSections : int {
    CanvasToolset = 0,
    ImportToolset = 1,
    KeyToolset = 2,
    MasksToolset = 3,
    FiltersToolset = 4,
    PositionToolset = 5,
    LayersToolset = 6,
    EffectsToolset = 7,
    OverlayToolset = 8,
    TextToolset = 9,
    ExportToolset = 10,
    UnusedToolset = 11,
    LastToolset = 12,
};

} // namespace tsr::app
