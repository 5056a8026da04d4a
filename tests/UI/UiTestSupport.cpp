/*
 * Holds the fixtures shared by the UI tests: one process-wide event log, an application object
 * that writes invalidations into that log instead of rendering, and a styled window that hosts a
 * control. Tests call BeginProtocol after building and showing their control. That makes the
 * current project edit the test layer type and leaves the log holding only the events that follow.
 */
#include "UI/UiTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

namespace tsr::ui::test {

std::vector<ProtocolEvent>& ProtocolLog()
{
    // A function-local static, created on first use and shared by every test that runs in the
    // process.
    static std::vector<ProtocolEvent> log;
    return log;
}

void BeginProtocol()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    std::shared_ptr<app::Project> project = application->Document()->CurrentProject();
    // If the document has no current project, a new one is set so that the test layer type can
    // still be applied to it.
    if (!project) {
        project = std::make_shared<app::Project>();
        application->Document()->SetCurrentProject(project);
    }
    project->SetCurrentLayerType(static_cast<app::LayerType>(TestLayerType));
    ProtocolLog().clear();
}

RecordingApplication::RecordingApplication(int& argc, char** argv)
    : Application(argc, argv)
{
    auto project = std::make_shared<app::Project>();
    project->SetCurrentLayerType(static_cast<app::LayerType>(TestLayerType));
    Document()->SetCurrentProject(project);
}

void RecordingApplication::InvalidateRenderEngineLayer(app::LayerType type, app::RenderLevel level,
                                                       kvn::image::KvDownsampleFactor factor)
{
    ProtocolLog().push_back({ProtocolEvent::Invalidate, 0, factor, type, level});
}

QString ApplicationStyleSheet()
{
    QFile file(QStringLiteral(":CSS/MainWindow.css"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

StyledHost::StyledHost()
    : window(std::make_unique<QWidget>())
{
    window->setStyleSheet(ApplicationStyleSheet());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(10, 10, 10, 10);
}

void StyledHost::Show(QWidget* control)
{
    window->layout()->addWidget(control);
    window->resize(420, 120);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

} // namespace tsr::ui::test
