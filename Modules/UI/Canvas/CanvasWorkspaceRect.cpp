/*
 * Maps the current canvas's pixel rectangle into scene coordinates, returning an empty rectangle
 * when there is no Application or project.
 */
#include "Modules/UI/Canvas/CanvasWorkspaceRect.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Project/Project.h"

#include <QTransform>

namespace tsr::ui {

QRect CanvasWorkspaceRect()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    std::shared_ptr<app::Project> const project = application ? application->Document()->CurrentProject() : nullptr;
    if (!project)
        return QRect();
    app::Canvas const& canvas = *project->GetCanvas();
    QTransform transform = canvas.WorkspaceTransform(kvn::image::KvDownsampleNone);
    // The rectangle is centred on the origin first: a 400 by 300 canvas becomes (-200, -150) to
    // (200, 150) before WorkspaceTransform applies.
    transform.translate(-double(canvas.Width()) * 0.5, -double(canvas.Height()) * 0.5);
    return transform.mapRect(QRect(0, 0, int(canvas.Width()), int(canvas.Height())));
}

} // namespace tsr::ui
