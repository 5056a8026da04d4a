#pragma once

#include <QUuid>

#include <memory>

namespace tsr::app {
class Project;
}

namespace tsr::ui {

// The one open document of the program: an identity that never changes and the project that is
// current now. Widgets reach the project only through here, so replacing it is one store.
class TsrDocument {
public:
    TsrDocument();
    virtual ~TsrDocument();
    TsrDocument(TsrDocument const&) = delete;
    TsrDocument& operator=(TsrDocument const&) = delete;

    QUuid const& Id() const;
    std::shared_ptr<app::Project> CurrentProject() const;
    // The previous project is released when nothing else holds it.
    void SetCurrentProject(std::shared_ptr<app::Project> project);

private:
    class TsrDocumentImpl;
    std::unique_ptr<TsrDocumentImpl> d;
};

} // namespace tsr::ui
