#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QFrame>

namespace tsr::ui {

class ButtonToolBar;
class SpinSlider;

// The strip above the canvas: project commands, printing, quick export, help, the zoom control
// (1 to 400 percent) with fit to window, and the Matte View switch.
class CanvasActionsWidget : public QFrame {
    Q_OBJECT

public:
    static constexpr int MaxZoomValue = 400;

    explicit CanvasActionsWidget(QWidget* parent = nullptr);
    ~CanvasActionsWidget() override;

    // Shows the project's zoom and switches matte view off, without rendering.
    void LoadFromProject();
    // Allows or forbids matte view; forbidding it while it is on switches it off.
    void EnableMatteView(bool allowed);

    int RecordedHeight() const;
    SpinSlider* ZoomControl() const;
    ButtonToolBar* FitButton() const;
    ButtonToolBar* MatteViewButton() const;

public slots:
    void SlotUpdateZoomSlider(float zoom);

signals:
    void SignalFocusButtonClicked();
    void SignalCanvasZoomChanged();

private slots:
    void SlotZoomSliderChanged(int percent, kvn::image::KvDownsampleFactor factor);
    void SlotZoomIn();
    void SlotZoomOut();
    void SlotFitToWindowButtonClicked();
    void SlotToggleMatteViewButton();
    void SlotMatteViewButtonClicked();

private:
    ButtonToolBar* m_newButton = nullptr;
    ButtonToolBar* m_openButton = nullptr;
    ButtonToolBar* m_saveButton = nullptr;
    ButtonToolBar* m_printButton = nullptr;
    ButtonToolBar* m_exportButton = nullptr;
    SpinSlider* m_zoomControl = nullptr;
    ButtonToolBar* m_fitButton = nullptr;
    ButtonToolBar* m_matteViewButton = nullptr;
    ButtonToolBar* m_helpButton = nullptr;
    int m_height = 0;
};

} // namespace tsr::ui
