#pragma once

#include "Modules/UI/Application/Application.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace tsr::ui::test {

// One step of the value protocol as the render side sees it: a control marking the current
// layer's stage stale, or a control reporting a value at a preview scale.
struct ProtocolEvent {
    enum Kind { Invalidate, Report };
    Kind kind;
    double value = 0;
    int factor = 0;
    int layerType = 0;
    int level = 0;

    bool operator==(ProtocolEvent const& other) const = default;
};

inline void PrintTo(ProtocolEvent const& event, std::ostream* out)
{
    if (event.kind == ProtocolEvent::Invalidate)
        *out << "Invalidate(type " << event.layerType << ", level " << event.level << ", factor " << event.factor << ")";
    else
        *out << "Report(" << event.value << ", factor " << event.factor << ")";
}

// The layer type the test project is editing; the controls must pass it on unchanged.
constexpr int TestLayerType = 2;

// The log of one test: invalidations arrive from the application object, reports from the
// control under test, in the order they happen.
std::vector<ProtocolEvent>& ProtocolLog();

// Clears the log and makes the current project edit the test layer type.
void BeginProtocol();

inline ProtocolEvent Invalidated(int level)
{
    return {ProtocolEvent::Invalidate, 0, kvn::image::KvDownsampleQuarter, TestLayerType, level};
}

inline ProtocolEvent Reported(double value, int factor)
{
    return {ProtocolEvent::Report, value, factor, 0, 0};
}

// Appends every report of `signal` to the protocol log.
template <typename Control, typename Value>
void LogReports(Control* control, void (Control::*signal)(Value, kvn::image::KvDownsampleFactor))
{
    QObject::connect(control, signal, control, [](Value value, kvn::image::KvDownsampleFactor factor) {
        ProtocolLog().push_back(Reported(value, factor));
    });
}

// The application object of the test program: it records the invalidations instead of
// reaching a render pipeline, and holds a project that edits an overlay.
class RecordingApplication : public Application {
public:
    RecordingApplication(int& argc, char** argv);

    void InvalidateRenderEngineLayer(app::LayerType type, app::RenderLevel level,
                                     kvn::image::KvDownsampleFactor factor) override;
};

QString ApplicationStyleSheet();

// A shown top-level window with the application style sheet, as the main window gives it to
// every control inside it.
class StyledHost {
public:
    StyledHost();
    QWidget* Widget() { return window.get(); }
    // Adds the control, shows the window and waits until it is on screen.
    void Show(QWidget* control);

private:
    std::unique_ptr<QWidget> window;
};

inline QColor PixelAt(QImage const& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace tsr::ui::test
