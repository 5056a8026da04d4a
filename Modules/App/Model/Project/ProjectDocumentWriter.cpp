/*
 * Writes a whole project document onto an open device in a fixed order: the declaration, then the
 * project root with its envelope values, then the canvas, the export settings and the layer
 * manager. Each part writes its own elements through the same stream writer. Write stops at the
 * first part that reports a failure, and it checks the writer's error state at the end, which
 * catches a device that refused bytes. The parts are held by const reference and are only read.
 */
#include "Modules/App/Model/Project/ProjectDocumentWriter.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <cstdint>
#include <string>

namespace tsr::app {

namespace {

// Texts are written as wide strings and the four enumerations as 32-bit integers.
// LoadXmlFileFormat4 reads these integers back by element name and checks their ranges.
void WriteEnvelope(QXmlStreamWriter& writer, ProjectEnvelope const& envelope)
{
    WriteXmlElement<std::wstring>(writer, envelope.applicationVersion.toStdWString(),
                                  QStringLiteral("applicationVersion"), true);
    WriteXmlElement<std::wstring>(writer, envelope.fileFormat.toStdWString(), QStringLiteral("fileFormat"), true);
    WriteXmlElement<std::wstring>(writer, envelope.thumbnailFolder.toStdWString(),
                                  QStringLiteral("currentThumbnailFolder"), true);
    WriteXmlElement<std::int32_t>(writer, envelope.toolset, QStringLiteral("currentToolset"), false);
    WriteXmlElement<std::int32_t>(writer, envelope.layerType, QStringLiteral("currentLayerType"), false);
    WriteXmlElement<std::int32_t>(writer, envelope.toolsetPosition, QStringLiteral("toolsetPosition"), false);
    WriteXmlElement<std::int32_t>(writer, envelope.toolsetState, QStringLiteral("toolsetState"), false);
}

} // namespace

ProjectDocumentWriter::ProjectDocumentWriter(ProjectEnvelope const& envelope, Canvas const& canvas,
                                             ExportSettings const& exportSettings, LayerManager const& layerManager)
    : m_envelope(envelope)
    , m_canvas(canvas)
    , m_exportSettings(exportSettings)
    , m_layerManager(layerManager)
{
}

TSerr ProjectDocumentWriter::Write(QIODevice& device) const
{
    QXmlStreamWriter writer(&device);
    // Without auto-formatting, no indentation or line breaks are added between elements.
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("project"));
    try {
        // A value that cannot be written throws XmlException, whose status is returned before any
        // part has been written.
        WriteEnvelope(writer, m_envelope);
    } catch (XmlException const& e) {
        return e.Status();
    }
    // Every part's status counts, the canvas's and the export settings' too: a part that failed
    // has left its element unfinished, and such a document must not pass for saved.
    if (TSerr const status = m_canvas.WriteToXml(writer); status != TSSuccess)
        return status;
    if (TSerr const status = m_exportSettings.WriteToXml(writer); status != TSSuccess)
        return status;
    if (TSerr const status = m_layerManager.WriteToXml(writer); status != TSSuccess)
        return status;
    // This closes the project root that was opened before the envelope, and the parts' elements
    // sit inside it.
    writer.writeEndElement();
    writer.writeEndDocument();
    // The stream writer does not report device failures through the parts' statuses, so a refused
    // write surfaces only here, as TSWriteError.
    return writer.hasError() ? TSWriteError : TSSuccess;
}

} // namespace tsr::app
