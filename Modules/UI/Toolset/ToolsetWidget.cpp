/*
 * Builds the toolset column: one checkable ToolsetButton per section from Canvas to Export, a
 * slide button that toggles the minimised state, and Ctrl+Tab and Ctrl+Shift+Tab actions that
 * cycle sections. User input goes through NotifyToolsetSectionChanged or
 * NotifyToolsetStateChanged, which write the current project and announce the change through the
 * model. ModelDataChanged then applies the check mark, look, width and canvas centre. Side and
 * minimised look are read from the user settings at construction and again on each project load.
 * The application helpers do nothing when the running application object is not an Application.
 */
#include "Modules/UI/Toolset/ToolsetWidget.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasResources.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/Model/TsrModel.h"
#include "Modules/UI/Toolset/ToolsetButton.h"
#include "Modules/UI/Toolset/ToolsetSectionIncrement.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace tsr::ui {

using app::ToolsetSections;

namespace {

// A section's translatable label, marked for the "ToolsetWidget" context and translated when its
// button is made, plus the resource path of its icon.
struct SectionLook {
    char const* label;
    char const* icon;
};

// Indexed by section, top to bottom.
SectionLook const kSections[] = {
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Canvas"), ":/Toolset/SectionCanvasSize.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Import"), ":/Toolset/SectionImport.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Key"), ":/Toolset/SectionKey.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Masks"), ":/Toolset/SectionMask.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Filters"), ":/Toolset/SectionFilters.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Position"), ":/Toolset/SectionPosition.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Layers"), ":/Toolset/SectionLayers.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Effects"), ":/Toolset/SectionEffects.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Overlay"), ":/Toolset/SectionOverlay.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Text"), ":/Toolset/SectionText.png"},
    {QT_TRANSLATE_NOOP("ToolsetWidget", "Export"), ":/Toolset/SectionExport.png"},
};

// Null when no application object exists or it is not an Application, so every helper below checks
// the result.
Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Null when there is no Application; callers then skip writing to a project.
std::shared_ptr<app::Project> CurrentProject()
{
    Application* const application = App();
    return application ? application->Document()->CurrentProject() : nullptr;
}

// Passes the measured column width to the application, which lays out around the bar.
void SetToolsetWidth(int width)
{
    if (Application* const application = App())
        application->SetToolsetWidth(width);
}

// Skipped when there is no Application or no canvas yet.
void UpdateCanvasCenter()
{
    Application* const application = App();
    if (application && application->Canvas())
        application->Canvas()->UpdateCanvasCenter();
}

} // namespace

// Only Canvas through Export have entries in buttons. Every widget and layout here is owned
// through Qt parenting; the pointers are kept for restyling in SetToolsetPosition and for
// measuring the width.
class ToolsetWidget::ToolsetWidgetImpl {
public:
    QHash<ToolsetSections, ToolsetButton*> buttons;
    QPushButton* slideButton = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QFrame* buttonFrame = nullptr;
    QHBoxLayout* slideRow = nullptr;
    QVBoxLayout* buttonLayout = nullptr;
};

ToolsetWidget::ToolsetWidget(QWidget* parent)
    : QFrame(parent)
    , d(std::make_unique<ToolsetWidgetImpl>())
{
    LoadCanvasResources();
    // The loop visits Canvas up to the value before LastToolset, stopping once the increment
    // reaches LastToolset; values past Export are skipped by the check below.
    ToolsetSections section = app::CanvasToolset;
    do {
        // kSections has one entry per section from Canvas to Export, so indexing is only valid
        // inside this range.
        if (section <= app::ExportToolset) {
            SectionLook const& look = kSections[section];
            // Every button starts expanded and checkable; the stored minimised state is applied
            // later by ApplyStoredLook.
            auto* button = new ToolsetButton(QIcon(QString::fromLatin1(look.icon)), QCoreApplication::translate("ToolsetWidget", look.label), false, true, this);
            // A click only starts the round trip through the project and model; the check marks
            // are set again when the announcement comes back.
            connect(button, &QPushButton::clicked, this, &ToolsetWidget::SlotButtonChecked);
            // One signal fans out to all buttons, so SetToolsetState minimises or expands them
            // together.
            connect(this, &ToolsetWidget::MinimiseToolset, button, &ToolsetButton::MinimiseToolset);
            d->buttons.insert(section, button);
        }
    } while (++section != app::LastToolset);

    d->buttonFrame = new QFrame(this);
    // The style sheets in SetToolsetPosition select this frame by this object name.
    d->buttonFrame->setObjectName(QStringLiteral("ButtonWidget"));
    d->buttonLayout = new QVBoxLayout(d->buttonFrame);
    d->buttonLayout->setContentsMargins(5, 5, 5, 5);
    d->buttonLayout->setSpacing(5);

    d->slideButton = new QPushButton(this);
    d->slideButton->setFixedSize(16, 16);
    d->slideButton->setObjectName(QStringLiteral("ToolsetSlideButton"));
    // Checked means minimised, both when the user clicks it and when SetToolsetState sets it.
    d->slideButton->setCheckable(true);
    connect(d->slideButton, &QPushButton::clicked, this, &ToolsetWidget::SlotToolsetSlideClicked);

    d->slideRow = new QHBoxLayout;
    d->slideRow->addWidget(d->slideButton);
    // Provisional; SetToolsetPosition replaces the alignment for the chosen side.
    d->slideRow->setAlignment(Qt::AlignLeft);
    d->slideRow->setContentsMargins(0, 0, 0, 0);
    d->slideRow->setSpacing(0);
    d->buttonLayout->addLayout(d->slideRow);
    // The slide row goes first, then the buttons in enum order, Canvas at the top and Export at
    // the bottom.
    for (int value = app::CanvasToolset; value <= app::ExportToolset; ++value)
        d->buttonLayout->addWidget(d->buttons.value(ToolsetSections(value)));

    d->mainLayout = new QVBoxLayout(this);
    d->mainLayout->addWidget(d->buttonFrame);
    d->mainLayout->setContentsMargins(0, 0, 0, 0);

    // The actions are added to this widget with Qt's default window shortcut context, so the
    // shortcuts work while its window is active.
    auto* down = new QAction(this);
    down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    connect(down, &QAction::triggered, this, &ToolsetWidget::SlotCycleToolsetDown);
    addAction(down);
    auto* up = new QAction(this);
    up->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    connect(up, &QAction::triggered, this, &ToolsetWidget::SlotCycleToolsetUp);
    addAction(up);

    // The look must be applied before measuring, so the width reported matches the stored
    // minimised state.
    ApplyStoredLook();
    SetToolsetWidth(ButtonLayoutWidth());
}

ToolsetWidget::~ToolsetWidget() = default;

int ToolsetWidget::ButtonLayoutWidth() const
{
    // The size hint covers the slide row and every button in their current minimised or expanded
    // form.
    return d->buttonLayout->sizeHint().width();
}

ToolsetButton* ToolsetWidget::Button(ToolsetSections section) const
{
    // Sections without a button return null, so callers must check.
    return d->buttons.value(section, nullptr);
}

void ToolsetWidget::ApplyStoredLook()
{
    // When the keys are missing, the position defaults to 1 and the state to 0.
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    settings.beginGroup(QStringLiteral("MainWindow"));
    SetToolsetPosition(app::ToolsetPositionID(settings.value(QStringLiteral("ToolsetPosition"), 1).toInt()));
    SetToolsetState(app::ToolsetStateID(settings.value(QStringLiteral("ToolsetState"), 0).toInt()));
    settings.endGroup();
}

void ToolsetWidget::SetToolsetState(app::ToolsetStateID state)
{
    bool const minimised = state == app::ToolsetMinimised;
    emit MinimiseToolset(minimised);
    // setChecked does not emit clicked, so this does not call SlotToolsetSlideClicked or write the
    // project again.
    d->slideButton->setChecked(minimised);
}

void ToolsetWidget::SetToolsetPosition(app::ToolsetPositionID position)
{
    // The two rules of the slide button's sheet are kept apart by thirteen tabs and a blank.
    QString const gap = QString(13, QLatin1Char('\t')) + QLatin1Char(' ');
    // Any position other than ToolsetLeft gets the right-hand look.
    if (position == app::ToolsetLeft) {
        d->buttonFrame->setStyleSheet(QStringLiteral(
            "#ButtonWidget { border-image: url(:Toolset/ToolsetBackgroundLeft.png) 5px 5px 5px 0px; "
            "border-width: 4px 4px 4px 0px; }"));
        // The expanded and collapsed images swap between the unchecked and checked states on the
        // two sides.
        d->slideButton->setStyleSheet(
            QStringLiteral("QPushButton#ToolsetSlideButton { border-image: url(:Toolset/ToolsetExpanded.png) 0px 0px 0px 0px; }")
            + gap
            + QStringLiteral("QPushButton#ToolsetSlideButton:checked { border-image: url(:Toolset/ToolsetCollapsed.png) 0px 0px 0px 0px; }"));
        // The slide button sits at the edge opposite the side the bar is docked on.
        d->slideRow->setAlignment(Qt::AlignRight);
    } else {
        d->buttonFrame->setStyleSheet(QStringLiteral(
            "#ButtonWidget { border-image: url(:Toolset/ToolsetBackgroundRight.png) 5px 0px 5px 5px; "
            "border-width: 4px 0px 4px 4px; }"));
        d->slideButton->setStyleSheet(
            QStringLiteral("QPushButton#ToolsetSlideButton { border-image: url(:Toolset/ToolsetCollapsed.png) 0px 0px 0px 0px; }")
            + gap
            + QStringLiteral("QPushButton#ToolsetSlideButton:checked { border-image: url(:Toolset/ToolsetExpanded.png) 0px 0px 0px 0px; }"));
        d->slideRow->setAlignment(Qt::AlignLeft);
    }
    d->slideRow->update();
}

void ToolsetWidget::Announce(DataType type, FieldType field)
{
    // Without a model nothing is announced. The change is tagged with the model document's id.
    if (std::shared_ptr<TsrModel> const model = Model())
        model->NotifyDataChanged(type, model->Document()->Id(), field);
}

void ToolsetWidget::NotifyToolsetSectionChanged(ToolsetSections section)
{
    // Without a project the write is skipped, but the announcement still goes out;
    // ModelDataChanged then returns early.
    if (std::shared_ptr<app::Project> const project = CurrentProject())
        project->SetCurrentToolset(section);
    Announce(DataInterface, FieldToolsetSection);
}

void ToolsetWidget::NotifyToolsetStateChanged(app::ToolsetStateID state)
{
    if (std::shared_ptr<app::Project> const project = CurrentProject())
        project->SetToolsetState(state);
    Announce(DataInterface, FieldToolsetState);
}

// The id is ignored, and nothing changes while there is no current project.
void ToolsetWidget::ModelDataChanged(DataType type, QUuid const&, FieldType field)
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    // Checks the project's current section; sections without a button leave every button as it is.
    auto checkCurrent = [&] {
        if (ToolsetButton* const button = Button(project->CurrentToolset()))
            button->setChecked(true);
    };
    if (type == DataProject && field == FieldProjectLoaded) {
        checkCurrent();
        // Side and minimised state follow the user, not the project file.
        ApplyStoredLook();
        SetToolsetWidth(ButtonLayoutWidth());
        UpdateCanvasCenter();
    } else if (type == DataInterface && field == FieldToolsetSection) {
        checkCurrent();
    } else if (type == DataInterface && field == FieldToolsetState) {
        // The width is measured again after the minimise signal, because the buttons shrink or
        // grow, and the canvas is then re-centred and refocused.
        SetToolsetState(project->ToolsetState());
        SetToolsetWidth(ButtonLayoutWidth());
        UpdateCanvasCenter();
        Announce(DataCanvas, FieldFocusCanvas);
    } else if (type == DataInterface && field == FieldToolsetPosition) {
        // A side change keeps the width, so only the canvas centre and focus are refreshed.
        SetToolsetPosition(project->ToolsetPosition());
        UpdateCanvasCenter();
        Announce(DataCanvas, FieldFocusCanvas);
    }
}

void ToolsetWidget::SlotButtonChecked()
{
    // Scans top to bottom and reports the first checked button. If clicking unchecked the only
    // checked button, nothing is reported.
    for (int value = app::CanvasToolset; value <= app::ExportToolset; ++value) {
        if (d->buttons.value(ToolsetSections(value))->isChecked()) {
            NotifyToolsetSectionChanged(ToolsetSections(value));
            return;
        }
    }
}

void ToolsetWidget::SlotCycleToolsetDown()
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    ToolsetSections section = project->CurrentToolset();
    // When stepping past Export lands on UnusedToolset, which has no button, it wraps to Canvas
    // instead.
    ++section;
    if (section == app::UnusedToolset)
        section = app::CanvasToolset;
    NotifyToolsetSectionChanged(section);
}

void ToolsetWidget::SlotCycleToolsetUp()
{
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!project)
        return;
    ToolsetSections const current = project->CurrentToolset();
    // Canvas wraps to Export; otherwise it steps back one, so Layers (6) goes to Position (5).
    NotifyToolsetSectionChanged(current == app::CanvasToolset ? app::ExportToolset : ToolsetSections(current - 1));
}

void ToolsetWidget::SlotToolsetSlideClicked()
{
    // The click has already toggled the button, so its checked state is the new state: checked
    // means minimised.
    NotifyToolsetStateChanged(d->slideButton->isChecked() ? app::ToolsetMinimised : app::ToolsetExpanded);
}

} // namespace tsr::ui
