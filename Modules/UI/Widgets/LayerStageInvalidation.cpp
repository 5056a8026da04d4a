/*
 * Reaches the current project through the running Application and its document, then asks the
 * application to invalidate the project's current layer type at the given level.
 */
#include "Modules/UI/Widgets/LayerStageInvalidation.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

namespace tsr::ui {

void InvalidateCurrentLayerStage(app::RenderLevel level)
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    // Each missing link, from an application of another type to a document without a project, ends
    // the call silently.
    if (!application)
        return;
    std::shared_ptr<TsrDocument> document = application->Document();
    if (!document)
        return;
    std::shared_ptr<app::Project> project = document->CurrentProject();
    if (!project)
        return;
    application->InvalidateRenderEngineLayer(project->CurrentLayerType(), level,
                                             kvn::image::KvDownsampleQuarter);
}

} // namespace tsr::ui
