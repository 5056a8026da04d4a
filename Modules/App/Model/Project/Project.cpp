/*
 * Holds one project's state behind a private implementation pointer and routes its file work to
 * helpers. Saving builds the envelope values and hands them, with the canvas, export settings and
 * layer manager, to ProjectDocumentWriter inside a QSaveFile. Loading goes through
 * ProjectFileLoader, which records the format text and calls LoadXmlFileFormat4 for format-4
 * documents. That method fills the parts first and then the project-level values.
 */
#include "Modules/App/Model/Project/Project.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/ProjectDocumentWriter.h"
#include "Modules/App/Model/Project/ProjectEnvelope.h"
#include "Modules/App/Model/Project/ProjectFileLoader.h"
#include "Modules/App/Model/Project/SavedProjectComparison.h"
#include "Modules/App/Model/Project/TS3Import.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomDocument>
#include <QSaveFile>

#include <cstdint>
#include <string>

namespace tsr::app {

// The defaults for toolset, layer type, toolset position and state are the same as
// ProjectEnvelope's. fileFormat stays empty until a loader sets it, so FileFormat() gives 9999 for
// a project that was never loaded.
class Project::ProjectImpl {
public:
    QString name;
    QString path;
    QString fileFormat;
    Canvas canvas;
    unsigned int windowWidth = 0;
    unsigned int windowHeight = 0;
    int windowOffsetX = 0;
    int windowOffsetY = 0;
    ExportSettings exportSettings;
    ToolsetSections currentToolset = ImportToolset;
    LayerType currentLayerType = LayerTypeForeground;
    QString currentThumbnailFolder;
    ToolsetPositionID toolsetPosition = ToolsetRight;
    ToolsetStateID toolsetState = ToolsetExpanded;
    // The manager is created once with the project, and GetLayerManager hands out shares of this
    // same object.
    std::shared_ptr<LayerManager> layerManager = std::make_shared<LayerManager>();
};

namespace {

// This value is returned for every format text that FileFormatToInt does not recognise.
constexpr int kUnknownFormat = 9999;

// A project-level integer that must lie within [low, high].
std::int32_t ReadRanged(QDomElement const& project, QString const& name, std::int32_t low, std::int32_t high,
                        char const* message)
{
    // A missing or unreadable element throws from here. A value outside [low, high], for example
    // high + 1, throws TSContentError with the given message, and LoadXmlFileFormat4 turns that
    // into its status.
    std::int32_t const value = GetXmlElementValue<std::int32_t>(project, name, false);
    if (value < low || value > high)
        throw XmlException(TSContentError, message);
    return value;
}

} // namespace

Project::Project()
    : d(std::make_unique<ProjectImpl>())
{
}

// Delegating to Project() creates the implementation object before any load touches it.
Project::Project(TSerr& status)
    : Project()
{
    status = LoadDefaultXML();
}

Project::Project(QString const& path, TSerr& status)
    : Project()
{
    status = LoadFromXml(path);
}

Project::~Project() = default;

void Project::SetName(QString const& name) { d->name = name; }
QString const& Project::Name() const { return d->name; }
void Project::SetPath(QString const& path) { d->path = path; }
QString const& Project::Path() const { return d->path; }
void Project::SetWindowWidth(unsigned int width) { d->windowWidth = width; }
unsigned int Project::WindowWidth() const { return d->windowWidth; }
void Project::SetWindowHeight(unsigned int height) { d->windowHeight = height; }
unsigned int Project::WindowHeight() const { return d->windowHeight; }
void Project::SetWindowOffsetX(int offset) { d->windowOffsetX = offset; }
int Project::WindowOffsetX() const { return d->windowOffsetX; }
void Project::SetWindowOffsetY(int offset) { d->windowOffsetY = offset; }
int Project::WindowOffsetY() const { return d->windowOffsetY; }
void Project::SetCurrentToolset(ToolsetSections section) { d->currentToolset = section; }
ToolsetSections Project::CurrentToolset() const { return d->currentToolset; }
void Project::SetCurrentLayerType(LayerType type) { d->currentLayerType = type; }
LayerType Project::CurrentLayerType() const { return d->currentLayerType; }
void Project::SetCurrentThumbnailFolder(QString const& folder) { d->currentThumbnailFolder = folder; }
QString const& Project::CurrentThumbnailFolder() const { return d->currentThumbnailFolder; }
void Project::SetToolsetPosition(ToolsetPositionID position) { d->toolsetPosition = position; }
ToolsetPositionID Project::ToolsetPosition() const { return d->toolsetPosition; }
void Project::SetToolsetState(ToolsetStateID state) { d->toolsetState = state; }
ToolsetStateID Project::ToolsetState() const { return d->toolsetState; }

Canvas* Project::GetCanvas() { return &d->canvas; }
Canvas const* Project::GetCanvas() const { return &d->canvas; }
ExportSettings* Project::GetExportSettings() { return &d->exportSettings; }
ExportSettings const* Project::GetExportSettings() const { return &d->exportSettings; }
std::shared_ptr<LayerManager> Project::GetLayerManager() const { return d->layerManager; }

// The number is derived from the stored text on every call, so only the text needs to be kept.
int Project::FileFormat() const { return FileFormatToInt(d->fileFormat); }

int Project::FileFormatToInt(QString const& format) const
{
    // Matching is exact. For example, "4", "4.00" and " 4.0" all give 9999.
    if (format == QLatin1String("1.0"))
        return 1;
    if (format == QLatin1String("2.0"))
        return 2;
    if (format == QLatin1String("4.0"))
        return 4;
    return kUnknownFormat;
}

void Project::SetFileFormatText(QString const& format) { d->fileFormat = format; }

// The version and format texts come from the arguments, not from the loaded fileFormat, so a save
// writes whatever the caller passes.
ProjectEnvelope Project::Envelope(QString const& applicationVersion, QString const& fileFormat) const
{
    ProjectEnvelope envelope;
    envelope.applicationVersion = applicationVersion;
    envelope.fileFormat = fileFormat;
    envelope.thumbnailFolder = d->currentThumbnailFolder;
    envelope.toolset = d->currentToolset;
    envelope.layerType = d->currentLayerType;
    envelope.toolsetPosition = d->toolsetPosition;
    envelope.toolsetState = d->toolsetState;
    return envelope;
}

TSerr Project::SaveToXml(QString const& path, QString const& applicationVersion, QString const& fileFormat) const
{
    // Every save is written as a format-4 document, whatever format the project was loaded from.
    return SaveToXmlAsFileFormat4(path, applicationVersion, fileFormat);
}

TSerr Project::SaveToXmlAsFileFormat4(QString const& path, QString const& applicationVersion,
                                      QString const& fileFormat) const
{
    // Written beside the target and renamed over it only once complete, so that a full disk or
    // a part that cannot write itself never costs the user the file saved before.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return TSWriteError;
    ProjectEnvelope const envelope = Envelope(applicationVersion, fileFormat);
    // The writer holds references to these parts, so they must stay unchanged until Write returns.
    TSerr const status = ProjectDocumentWriter(envelope, d->canvas, d->exportSettings, *d->layerManager).Write(file);
    if (status != TSSuccess) {
        // Cancelling discards the temporary file, and the target keeps its previous contents.
        file.cancelWriting();
        return status;
    }
    // Flushed here because commit() lets a failed final flush pass (a full disk would leave a
    // truncated file reported as saved).
    if (!file.flush()) {
        file.cancelWriting();
        return TSWriteError;
    }
    // commit() replaces the target only now. If it fails, the old file stays and TSWriteError is
    // returned.
    return file.commit() ? TSSuccess : TSWriteError;
}

TSerr Project::LoadFromXml(QString const& path)
{
    // The loader records the file's format text and dispatches on it, passing the converter that
    // previous-version files need.
    return ProjectFileLoader(&TS3Import::ConvertToTS4Std).Load(*this, path);
}

TSerr Project::LoadXmlFileFormat4(QDomDocument& document)
{
    // The parts load in this order, and the first failure returns at once. Parts already read are
    // not rolled back, and the envelope values keep their defaults.
    QDomElement project = document.firstChildElement(QStringLiteral("project"));
    if (TSerr const status = d->canvas.LoadFromXml(project); status != TSSuccess)
        return status;
    if (TSerr const status = d->exportSettings.LoadFromXml(project); status != TSSuccess)
        return status;
    if (TSerr const status = d->layerManager->LoadFromXml(project); status != TSSuccess)
        return status;
    try {
        // The thumbnail folder has no range to check. The four values after it are enumerations
        // and must lie within their enumerators' span.
        SetCurrentThumbnailFolder(QString::fromStdWString(
            GetXmlElementValue<std::wstring>(project, QStringLiteral("currentThumbnailFolder"), false)));
        SetCurrentToolset(static_cast<ToolsetSections>(
            ReadRanged(project, QStringLiteral("currentToolset"), CanvasToolset, ExportToolset,
                       "ToolsetSection is invalid")));
        SetCurrentLayerType(static_cast<LayerType>(ReadRanged(project, QStringLiteral("currentLayerType"),
                                                              LayerTypeBackground, LayerTypeImage,
                                                              "currentLayerType is invalid")));
        SetToolsetPosition(static_cast<ToolsetPositionID>(ReadRanged(
            project, QStringLiteral("toolsetPosition"), ToolsetLeft, ToolsetRight, "toolsetPosition is invalid")));
        SetToolsetState(static_cast<ToolsetStateID>(ReadRanged(project, QStringLiteral("toolsetState"),
                                                               ToolsetExpanded, ToolsetMinimised,
                                                               "toolsetState is invalid")));
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

TSerr Project::LoadDefaultXML()
{
    // Every failure status of the default load collapses into TSDefaultProjectFailed, so the
    // specific cause is not passed on.
    return LoadFromXml(QStringLiteral(":/xml/default-TS.xml")) == TSSuccess ? TSSuccess : TSDefaultProjectFailed;
}

bool Project::IsEqualToSavedProject(QString const& savedPath) const
{
    // The comparison only reads this project and the file at savedPath.
    return SavedProjectComparison(*this).IsEqualTo(savedPath);
}

} // namespace tsr::app
