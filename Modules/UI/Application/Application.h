#pragma once

#include "Modules/App/Model/Layers/LayerType.h"
#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace tsr::ui {

class TsrDocument;

// The program's application object: owner of the document and the bridge from edits to
// renders. Every widget reaches it through the one application instance.
class Application : public QApplication {
    Q_OBJECT

public:
    // The application name of the user settings store (organisation "Kelvane").
    static const QString APP_SHORT_NAME;
    // The font family of the program's own controls.
    static const QString DEFAULT_FONT;

    Application(int& argc, char** argv);
    ~Application() override;

    std::shared_ptr<TsrDocument> Document() const;

    // Marks the render cache of one stage of the layer of that type stale at that preview scale.
    virtual void InvalidateRenderEngineLayer(app::LayerType type, app::RenderLevel level,
                                             kvn::image::KvDownsampleFactor factor);

private:
    class ApplicationImpl;
    std::unique_ptr<ApplicationImpl> d;
};

} // namespace tsr::ui
