#pragma once

#include "Modules/App/Model/Layers/LayerType.h"
#include "Modules/App/Model/Project/ToolsetPositionID.h"
#include "Modules/App/Model/Project/ToolsetSections.h"
#include "Modules/App/Model/Project/ToolsetStateID.h"

#include <QString>

namespace tsr::app {

// The values a project file holds directly under its root, besides the parts that write
// themselves (canvas, export settings, layers).
struct ProjectEnvelope {
    QString applicationVersion;
    QString fileFormat;
    QString thumbnailFolder;
    ToolsetSections toolset = ImportToolset;
    LayerType layerType = LayerTypeForeground;
    ToolsetPositionID toolsetPosition = ToolsetRight;
    ToolsetStateID toolsetState = ToolsetExpanded;
};

} // namespace tsr::app
