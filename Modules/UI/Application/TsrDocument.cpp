/*
 * Keeps the document's identity and its current project behind a private implementation: the id is
 * a fresh UUID made once at construction, and SetCurrentProject only replaces the stored pointer.
 */
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

namespace tsr::ui {

class TsrDocument::TsrDocumentImpl {
public:
    QUuid id = QUuid::createUuid();
    std::shared_ptr<app::Project> currentProject;
};

TsrDocument::TsrDocument()
    : d(std::make_unique<TsrDocumentImpl>())
{
}

TsrDocument::~TsrDocument() = default;

QUuid const& TsrDocument::Id() const
{
    return d->id;
}

std::shared_ptr<app::Project> TsrDocument::CurrentProject() const
{
    return d->currentProject;
}

void TsrDocument::SetCurrentProject(std::shared_ptr<app::Project> project)
{
    d->currentProject = std::move(project);
}

} // namespace tsr::ui
