/*
 * Builds the bar above the canvas and turns its controls into application and main-window actions.
 * The project buttons are connected to main-window slots looked up by name, while the export
 * button forwards to an Application signal. The zoom slider writes the project's canvas scale,
 * flags render caches and asks for a transform-level refresh; the zoom shortcuts step by 5 percent
 * and clamp at 1 and MaxZoomValue. The matte view switch drives the render processor and the
 * canvas view together and flags every cache tied to it. Handlers skip the application calls when
 * the running QCoreApplication is not an Application.
 */
#include "Modules/UI/Canvas/CanvasActionsWidget.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasResources.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/Widgets/ButtonToolBar.h"
#include "Modules/UI/Widgets/KitStyle.h"
#include "Modules/UI/Widgets/SpinSlider.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>

namespace tsr::ui {

using kvn::image::KvDownsampleFactor;

namespace {

// Returns null when there is no application object or it is not an Application; every helper here
// checks for that.
Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Returns null as well when the document holds no project.
std::shared_ptr<app::Project> CurrentProject()
{
    Application* const application = App();
    return application ? application->Document()->CurrentProject() : nullptr;
}

// Schedules a repaint of the canvas viewport; does nothing without an application or a canvas.
void RepaintCanvas()
{
    Application* const application = App();
    if (application && application->Canvas())
        application->Canvas()->viewport()->update();
}

ButtonToolBar* MakeIconButton(char const* picture, QString const& toolTip, QWidget* parent)
{
    auto* button = new ButtonToolBar(QIcon(QString::fromLatin1(picture)), QString(), parent);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    return button;
}

// Unlike MakeIconButton, this shows its text and sets no tooltip.
ButtonToolBar* MakeTextButton(char const* picture, QString const& text, QWidget* parent)
{
    auto* button = new ButtonToolBar(QIcon(QString::fromLatin1(picture)), text, parent);
    button->setIconSize(QSize(16, 16));
    return button;
}

// The bar is built inside the main window's constructor; the project commands are the main
// window's slots, reached by name so that the bar does not depend on the window that hosts it.
void ConnectToMainWindows(QPushButton* button, char const* slotSignature, char const* slot)
{
    // Every top-level MainWindow that has the slot is connected, so with none the button does
    // nothing and with two both receive the click. Checking indexOfSlot first avoids the runtime
    // warning that a string-based connect prints for a missing slot.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("tsr::ui::MainWindow") && widget->metaObject()->indexOfSlot(slotSignature) >= 0)
            QObject::connect(button, SIGNAL(clicked()), widget, slot);
    }
}

// Zoom percentages are truncated toward zero, as the zoom is shown everywhere.
int ZoomPercent(float zoom)
{
    // Truncates the scale to a whole percent: 1.239 gives 123.9, shown as 123.
    return int(zoom * 100.0f);
}

} // namespace

CanvasActionsWidget::CanvasActionsWidget(QWidget* parent)
    : QFrame(parent)
{
    // Runs before any button icon is built from the ':' resource paths below.
    LoadCanvasResources();
    m_newButton = MakeIconButton(":Icons/NewProject.png", tr("New Project"), this);
    m_openButton = MakeIconButton(":Icons/OpenProject.png", tr("Open Project"), this);
    m_saveButton = MakeIconButton(":Icons/SaveProject.png", tr("Save Project"), this);
    m_printButton = MakeIconButton(":Icons/Print.png", tr("Print"), this);
    m_exportButton = MakeIconButton(":Icons/ImageExportedEnabled.png", tr("Canvas Export"), this);
    // Without an Application, the export button stays unconnected.
    if (Application* const application = App())
        connect(m_exportButton, &QPushButton::clicked, application, &Application::SignalStandardQuickExportClicked);

    m_helpButton = MakeTextButton(":Icons/Help.png", tr("Help"), this);

    // Each signature string has to match its SLOT text, since one is checked and the other is
    // connected.
    ConnectToMainWindows(m_newButton, "SlotNewProject()", SLOT(SlotNewProject()));
    ConnectToMainWindows(m_openButton, "SlotOpenProject()", SLOT(SlotOpenProject()));
    ConnectToMainWindows(m_saveButton, "SlotSaveProject()", SLOT(SlotSaveProject()));
    ConnectToMainWindows(m_printButton, "SlotDisplayPrintDialog()", SLOT(SlotDisplayPrintDialog()));
    ConnectToMainWindows(m_helpButton, "SlotOpenHelp()", SLOT(SlotOpenHelp()));

    auto* zoomLabel = new QLabel(tr("Zoom"), this);
    zoomLabel->setFont(KitStyle::Font(11));
    m_zoomControl = new SpinSlider(1, MaxZoomValue, 100, this);
    m_zoomControl->SetSuffix(QStringLiteral("%"));
    connect(m_zoomControl, &SpinSlider::SliderUpdate, this, &CanvasActionsWidget::SlotZoomSliderChanged);

    auto* zoomIn = new QAction(this);
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, &CanvasActionsWidget::SlotZoomIn);
    // Adding the action to the bar makes its shortcuts work anywhere in the bar's window while the
    // bar is visible.
    addAction(zoomIn);
    auto* zoomOut = new QAction(this);
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, this, &CanvasActionsWidget::SlotZoomOut);
    addAction(zoomOut);

    auto* fitAction = new QAction(this);
    fitAction->setShortcut(QKeySequence(Qt::Key_Home));
    connect(fitAction, &QAction::triggered, this, &CanvasActionsWidget::SlotFitToWindowButtonClicked);
    m_fitButton = MakeTextButton(":Icons/FitToWindow.png", tr("Fit To Window"), this);
    // Clicking the button does not take keyboard focus away from whichever widget has it.
    m_fitButton->setFocusPolicy(Qt::NoFocus);
    // The Home shortcut lives on the button, so it works only while the button is visible.
    m_fitButton->addAction(fitAction);
    connect(m_fitButton, &QPushButton::clicked, this, &CanvasActionsWidget::SlotFitToWindowButtonClicked);

    auto* matteAction = new QAction(this);
    matteAction->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(matteAction, &QAction::triggered, this, &CanvasActionsWidget::SlotToggleMatteViewButton);
    m_matteViewButton = MakeTextButton(":Icons/ToggleOff.png", tr("Matte View"), this);
    m_matteViewButton->setFocusPolicy(Qt::NoFocus);
    m_matteViewButton->addAction(matteAction);
    // The checked state is the only record of whether matte view is on; the click handler reads
    // it.
    m_matteViewButton->setCheckable(true);
    m_matteViewButton->setChecked(false);
    connect(m_matteViewButton, &QPushButton::clicked, this, &CanvasActionsWidget::SlotMatteViewButtonClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_newButton);
    layout->addWidget(m_openButton);
    layout->addWidget(m_saveButton);
    layout->addWidget(m_printButton);
    layout->addWidget(m_exportButton);
    layout->addSpacing(8);
    layout->addWidget(zoomLabel);
    layout->addSpacing(8);
    layout->addWidget(m_zoomControl);
    layout->addSpacing(8);
    layout->addWidget(m_fitButton);
    layout->addWidget(m_matteViewButton);
    layout->addStretch();
    layout->addWidget(m_helpButton);

    // The height the layout asks for with these controls is measured once, here. It is passed to
    // SetZoomHeight, and RecordedHeight returns the same value later.
    m_height = layout->sizeHint().height();
    if (Application* const application = App())
        application->SetZoomHeight(m_height);
}

CanvasActionsWidget::~CanvasActionsWidget() = default;

int CanvasActionsWidget::RecordedHeight() const
{
    return m_height;
}

SpinSlider* CanvasActionsWidget::ZoomControl() const
{
    return m_zoomControl;
}

ButtonToolBar* CanvasActionsWidget::FitButton() const
{
    return m_fitButton;
}

ButtonToolBar* CanvasActionsWidget::MatteViewButton() const
{
    return m_matteViewButton;
}

// 150 percent gives a scale of 1.5. Only a full-size change also flags the quarter-size layer
// caches; a quarter-size change leaves them and refreshes at quarter size. The mask caches are
// flagged in both cases.
void CanvasActionsWidget::SlotZoomSliderChanged(int percent, KvDownsampleFactor factor)
{
    Application* const application = App();
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!application || !project)
        return;
    project->GetCanvas()->SetScale(float(percent / 100.0));
    emit SignalCanvasZoomChanged();
    if (factor == kvn::image::KvDownsampleNone)
        application->InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleQuarter);
    application->InvalidateAllRenderEngineMaskCache();
    application->UpdateAllTransformRenderEngineLayers(factor);
    RepaintCanvas();
}

void CanvasActionsWidget::SlotZoomIn()
{
    // The zoom steps by 5, and values from 396 to 399 clamp to 400; at 400 the step gives 405 and
    // nothing happens. Each accepted step renders at full size.
    int const value = m_zoomControl->Value() + 5;
    if (value <= MaxZoomValue) {
        m_zoomControl->SetValue(value);
        SlotZoomSliderChanged(value, kvn::image::KvDownsampleNone);
    } else if (value <= MaxZoomValue + 4) {
        m_zoomControl->SetValue(MaxZoomValue);
        SlotZoomSliderChanged(MaxZoomValue, kvn::image::KvDownsampleNone);
    }
}

void CanvasActionsWidget::SlotZoomOut()
{
    // Values from 6 down to 2 clamp to 1; at 1 the step gives -4 and nothing happens.
    int const value = m_zoomControl->Value() - 5;
    if (value > 1) {
        m_zoomControl->SetValue(value);
        SlotZoomSliderChanged(value, kvn::image::KvDownsampleNone);
    } else if (value > -4) {
        m_zoomControl->SetValue(1);
        SlotZoomSliderChanged(1, kvn::image::KvDownsampleNone);
    }
}

void CanvasActionsWidget::SlotUpdateZoomSlider(float zoom)
{
    // Shows a zoom given as a scale: 0.755 becomes 75 percent.
    m_zoomControl->SetValue(ZoomPercent(zoom));
}

void CanvasActionsWidget::SlotFitToWindowButtonClicked()
{
    // The fitting itself is left to whoever receives the signal; the bar only repaints.
    emit SignalFocusButtonClicked();
    RepaintCanvas();
}

void CanvasActionsWidget::SlotMatteViewButtonClicked()
{
    bool const on = m_matteViewButton->isChecked();
    // The icon follows the checked state even when there is no Application.
    m_matteViewButton->setIcon(QIcon(on ? QStringLiteral(":Icons/ToggleOn.png") : QStringLiteral(":Icons/ToggleOff.png")));
    Application* const application = App();
    if (!application)
        return;
    application->EnableMatteView(on);
    if (CanvasView* const view = application->Canvas())
        view->EnableMatteView(on);
    // Shadows at both sizes, the quarter-size layers and the masks are flagged, and then the
    // transform-level layers refresh at full size.
    application->InvalidateAllRenderEngineShadowCache();
    application->InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleQuarter);
    application->InvalidateAllRenderEngineMaskCache();
    application->UpdateAllTransformRenderEngineLayers(kvn::image::KvDownsampleNone);
    RepaintCanvas();
}

void CanvasActionsWidget::SlotToggleMatteViewButton()
{
    // toggle flips the checked state without emitting clicked, so the handler is called directly.
    m_matteViewButton->toggle();
    SlotMatteViewButtonClicked();
}

void CanvasActionsWidget::EnableMatteView(bool allowed)
{
    m_matteViewButton->setEnabled(allowed);
    // setChecked does not emit clicked either, so the handler is run here to switch off the
    // processor and the canvas view too.
    if (!allowed && m_matteViewButton->isChecked()) {
        m_matteViewButton->setChecked(false);
        SlotMatteViewButtonClicked();
    }
}

// Leaves the render caches untouched. The button is already unchecked before EnableMatteView is
// called, so forbidding matte view there never reruns the click handler.
void CanvasActionsWidget::LoadFromProject()
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    m_zoomControl->SetValue(ZoomPercent(project->GetCanvas()->Scale()));
    m_matteViewButton->setChecked(false);
    m_matteViewButton->setIcon(QIcon(QStringLiteral(":Icons/ToggleOff.png")));
    Application* const application = App();
    if (application)
        application->EnableMatteView(false);
    app::ToolsetSections const section = project->CurrentToolset();
    // Matte view is allowed only in the import, key and masks toolsets.
    EnableMatteView(section == app::ImportToolset || section == app::KeyToolset || section == app::MasksToolset);
    if (application && application->Canvas())
        application->Canvas()->EnableMatteView(false);
}

} // namespace tsr::ui
