#include "Modules/UI/Application/Application.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

// The program's pictures and style sheets are compiled into this static library; naming the
// initialiser here keeps the linker from dropping them from the program.
static void InitialiseUiResources()
{
    Q_INIT_RESOURCE(UiResources);
}

namespace tsr::ui {

const QString Application::APP_SHORT_NAME = QStringLiteral("Tessaro4");
const QString Application::DEFAULT_FONT = QStringLiteral("Tahoma");

class Application::ApplicationImpl {
public:
    std::shared_ptr<TsrDocument> document = std::make_shared<TsrDocument>();
};

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , d(std::make_unique<ApplicationImpl>())
{
    InitialiseUiResources();
}

Application::~Application() = default;

std::shared_ptr<TsrDocument> Application::Document() const
{
    return d->document;
}

void Application::InvalidateRenderEngineLayer(app::LayerType, app::RenderLevel, kvn::image::KvDownsampleFactor)
{
    // No render processor is held yet, so there is no cache to mark.
}

} // namespace tsr::ui
