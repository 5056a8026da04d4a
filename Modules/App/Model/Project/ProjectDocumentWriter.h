#pragma once

#include "Modules/App/Model/Project/ProjectEnvelope.h"
#include "Modules/App/Model/TSerr.h"

class QIODevice;

namespace tsr::app {

class Canvas;
class ExportSettings;
class LayerManager;

// Writes one whole project document, format 4, onto an open device: the declaration, then the
// "project" element with the envelope values, the canvas, the export settings and the layers.
// The parts are only read, so a document can be written from copies of some of them.
class ProjectDocumentWriter {
public:
    ProjectDocumentWriter(ProjectEnvelope const& envelope, Canvas const& canvas, ExportSettings const& exportSettings,
                          LayerManager const& layerManager);

    // 0, or the first failure: 17 when an envelope value has no text form or the device refused
    // bytes, else the status of the part that could not write itself. After a failure the
    // device holds an unusable document, which the caller must discard.
    TSerr Write(QIODevice& device) const;

private:
    ProjectEnvelope const& m_envelope;
    Canvas const& m_canvas;
    ExportSettings const& m_exportSettings;
    LayerManager const& m_layerManager;
};

} // namespace tsr::app
