#pragma once

#include "Modules/App/Model/Layers/LayerType.h"
#include "Modules/App/Model/Project/ToolsetPositionID.h"
#include "Modules/App/Model/Project/ToolsetSections.h"
#include "Modules/App/Model/Project/ToolsetStateID.h"
#include "Modules/App/Model/TSerr.h"

#include <QString>

#include <memory>

class QDomDocument;

namespace tsr::app {

class Canvas;
class ExportSettings;
class LayerManager;
class ProjectFileLoader;
struct ProjectEnvelope;

// The root of one open document: its canvas, export settings and layers, the interface state
// that travels with its file, and the canvas window's size and offset while the program runs.
// Setters store their argument unchecked; only the loader checks ranges. A new document is
// always a new Project: a project is never loaded twice, and a failed load is not rolled back
// (the status says the project is unusable).
class Project {
public:
    Project();
    // Loads the built-in default project: 0, or 7 when it fails to load.
    explicit Project(TSerr& status);
    // Loads the project file at `path`; `status` receives the status of LoadFromXml.
    Project(QString const& path, TSerr& status);
    virtual ~Project();
    Project(Project const&) = delete;
    Project& operator=(Project const&) = delete;

    void SetName(QString const& name);
    QString const& Name() const;
    void SetPath(QString const& path);
    QString const& Path() const;
    void SetWindowWidth(unsigned int width);
    unsigned int WindowWidth() const;
    void SetWindowHeight(unsigned int height);
    unsigned int WindowHeight() const;
    void SetWindowOffsetX(int offset);
    int WindowOffsetX() const;
    void SetWindowOffsetY(int offset);
    int WindowOffsetY() const;
    void SetCurrentToolset(ToolsetSections section);
    ToolsetSections CurrentToolset() const;
    void SetCurrentLayerType(LayerType type);
    LayerType CurrentLayerType() const;
    void SetCurrentThumbnailFolder(QString const& folder);
    QString const& CurrentThumbnailFolder() const;
    void SetToolsetPosition(ToolsetPositionID position);
    ToolsetPositionID ToolsetPosition() const;
    void SetToolsetState(ToolsetStateID state);
    ToolsetStateID ToolsetState() const;

    // Valid for the project's lifetime.
    Canvas* GetCanvas();
    Canvas const* GetCanvas() const;
    ExportSettings* GetExportSettings();
    ExportSettings const* GetExportSettings() const;
    // The one manager of this project, never replaced.
    std::shared_ptr<LayerManager> GetLayerManager() const;

    // The stored file-format text as FileFormatToInt gives it: 9999 for a project never loaded.
    int FileFormat() const;
    // "1.0" 1, "2.0" 2, "4.0" 4, anything else (also "3.0") 9999; exact and case-sensitive.
    int FileFormatToInt(QString const& format) const;

    // Writes the project as a format-4 file whose "applicationVersion" and "fileFormat" hold the
    // given texts. The file is replaced only when the whole document was written: on any failure
    // the previous file stays as it was. 0; 17 when the file cannot be written or an envelope
    // value has no text form; else the status of the part that failed.
    TSerr SaveToXml(QString const& path, QString const& applicationVersion, QString const& fileFormat) const;
    TSerr SaveToXmlAsFileFormat4(QString const& path, QString const& applicationVersion,
                                 QString const& fileFormat) const;

    // Opens, parses and dispatches one file into this project: 1 unreadable, 3 not XML, 4 no
    // "project" root or no "fileFormat", 5 a format that cannot be loaded or a previous-version
    // file that cannot be converted; else the status of reading the document.
    TSerr LoadFromXml(QString const& path);
    // Reads a parsed format-4 document: canvas, export settings, layers, then the envelope
    // values (4 for one missing, unreadable or out of range).
    TSerr LoadXmlFileFormat4(QDomDocument& document);
    // 0, or 7 whatever made the built-in default project fail.
    TSerr LoadDefaultXML();

    // Whether the project still equals its saved file at `savedPath` (empty: never saved, so the
    // built-in default project), apart from the values that follow viewing and the user's
    // output preferences. The project itself is only read.
    bool IsEqualToSavedProject(QString const& savedPath) const;

    // The envelope values as a file would hold them, with the given texts.
    ProjectEnvelope Envelope(QString const& applicationVersion, QString const& fileFormat) const;

private:
    friend class ProjectFileLoader;
    void SetFileFormatText(QString const& format);

    class ProjectImpl;
    std::unique_ptr<ProjectImpl> d;
};

} // namespace tsr::app
