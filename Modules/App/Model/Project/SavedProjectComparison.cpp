#include "Modules/App/Model/Project/SavedProjectComparison.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/Project/ProjectDocumentWriter.h"
#include "Modules/App/Model/Project/ProjectEnvelope.h"
#include "Modules/App/Model/ProjectFileDigest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <exception>
#include <memory>
#include <string>

namespace tsr::app {

namespace {

// The values of the built-in default project.
void Normalise(ProjectEnvelope& envelope, Canvas& canvas, ExportSettings& exportSettings)
{
    canvas.SetScale(1.0f);
    envelope.toolset = CanvasToolset;
    envelope.layerType = LayerTypeForeground;
    envelope.toolsetState = ToolsetExpanded;
    envelope.toolsetPosition = ToolsetRight;
    exportSettings.SetFormat(ExportPNG);
    exportSettings.SetQuality(100);
    canvas.SetActualDimensions(1200, 1800);
    canvas.SetDimensions(1200, 1800);
    canvas.SetOrientation(CanvasPortrait);
    canvas.SetDPI(300);
    canvas.SetPrintAsCard(false);
    canvas.SetPrinterPageSize(PageCustom);
}

bool WriteNormalised(Project const& project, QTemporaryFile& file)
{
    if (!file.open())
        return false;
    ProjectEnvelope envelope = project.Envelope(QStringLiteral("IgnoreVersion"), QStringLiteral("4.0"));
    Canvas canvas = *project.GetCanvas();
    ExportSettings exportSettings = *project.GetExportSettings();
    Normalise(envelope, canvas, exportSettings);
    if (ProjectDocumentWriter(envelope, canvas, exportSettings, *project.GetLayerManager()).Write(file) != TSSuccess)
        return false;
    return file.flush();
}

// The SHA-512 of the file as 128 hexadecimal characters; empty when it cannot be made.
QString CreateFileContentsHash(QString const& path)
{
    std::string digest;
    if (tsr::app::CreateFileContentsHash(QFile::encodeName(path).constData(), digest) != 0)
        return QString();
    return QString::fromStdString(digest);
}

} // namespace

SavedProjectComparison::SavedProjectComparison(Project const& project)
    : m_project(project)
{
}

bool SavedProjectComparison::IsEqualTo(QString const& savedPath) const
{
    try {
        // An unusable temporary folder yields an empty path, which would put the files into the
        // working folder.
        QString const folder = QDir::tempPath();
        if (folder.isEmpty())
            return false;
        QString const nameTemplate = QDir(folder).filePath(QStringLiteral("TsrCompare_XXXXXX.tsr4"));
        QTemporaryFile current(nameTemplate);
        if (!WriteNormalised(m_project, current))
            return false;

        // The status is not consulted: a saved file that no longer loads compares as far as it
        // was read, which differs from any project built from a file or the default project.
        TSerr status = TSSuccess;
        std::unique_ptr<Project> const saved = savedPath.isEmpty() ? std::make_unique<Project>(status)
                                                                   : std::make_unique<Project>(savedPath, status);
        QTemporaryFile savedCopy(nameTemplate);
        if (!WriteNormalised(*saved, savedCopy))
            return false;

        QString const currentDigest = CreateFileContentsHash(current.fileName());
        QString const savedDigest = CreateFileContentsHash(savedCopy.fileName());
        return !currentDigest.isEmpty() && currentDigest == savedDigest;
    } catch (std::exception const&) {
        return false;
    }
}

} // namespace tsr::app
