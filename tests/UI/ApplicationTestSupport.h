#pragma once

// The application object as the shell's tests see it: its private part, a fixture that gives every
// test a fresh blank project with its own settings store, and stand-ins for what the application
// calls outside itself.

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/ApplicationImpl.h"
#include "Modules/UI/Canvas/CanvasView.h"

#include "Modules/App/Render/RenderProcessor.h"

#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tsr::app {
class Project;
}

namespace tsr::ui {

class ApplicationInspector {
public:
    static Application::ApplicationImpl& State(Application& application) { return *application.d; }
    static std::shared_ptr<app::RenderProcessor> Processor(Application& application)
    {
        return application.CurrentRenderProcessor();
    }
};

namespace shelltest {

// The test program's application object (a recording subclass of the real one).
Application& App();
std::shared_ptr<app::Project> CurrentProject();

// Message boxes shown while it lives are recorded and answered with their OK (or escape) button.
class MessageBoxCatcher {
public:
    struct Shown {
        QString text;
        QString title;
        QWidget* parent = nullptr;
    };
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    std::vector<Shown> const& Boxes() const { return m_boxes; }

private:
    QTimer m_timer;
    std::vector<Shown> m_boxes;
};

// The canvas view as the application sees it, recording what it is asked to do.
class RecordingCanvasView : public CanvasView {
public:
    void RemoveLayerQuad() override { calls.push_back("RemoveLayerQuad"); }
    void RemoveShadowQuad() override { calls.push_back("RemoveShadowQuad"); }
    void RefreshTextItems() override { calls.push_back("RefreshTextItems"); }
    std::vector<std::string> calls;
};

// The application's canvas refresh requests in order, as "<name> <level> <factor>" for one layer
// and "all <factor>" for the whole canvas; ids are named by the test's table, else printed.
class RefreshRecorder {
public:
    RefreshRecorder();
    std::map<QUuid, std::string> names;
    std::vector<std::string> requests;

private:
    QObject m_receiver;
};

// Every test starts from a fresh blank project, made with an empty settings store of its own; the
// project the other UI tests work on is put back afterwards.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes one group of the settings store.
    void StoreSettings(QString const& group, QVariantMap const& values);

    Application& app = App();
    QTemporaryDir settingsDir;

private:
    std::shared_ptr<app::Project> m_previousProject;
};

// A picture file written into dir; the path, or empty when it could not be written.
QString WritePicture(QTemporaryDir const& dir, QString const& name, QImage const& image, char const* format);
// A JPEG file whose APP1 segment holds the EXIF orientation.
QString WriteJpegWithOrientation(QTemporaryDir const& dir, QString const& name, QImage const& image, int orientation);

} // namespace shelltest
} // namespace tsr::ui
