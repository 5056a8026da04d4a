/*
 * Builds the toolbox dock: a stacked widget with one page per toolset section from Canvas to
 * Export, looked up by section through a hash, under a custom title bar. SetObservers must be
 * called after construction to attach the dock and every page to the model. The dock then raises
 * the current section's page when a project finishes loading or the section changes. A drag
 * carrying URLs switches the project to the Import section and announces it. Close and hide
 * requests are refused.
 */
#include "Modules/UI/Toolbox/ToolboxDockWidget.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasResources.h"
#include "Modules/UI/Model/TsrModel.h"
#include "Modules/UI/Toolbox/EmptyToolboxSection.h"
#include "Modules/UI/Toolbox/ToolboxDockTitleBar.h"
#include "Modules/UI/Toolset/ToolsetSectionIncrement.h"

#include "Modules/App/Model/Project/Project.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>

namespace tsr::ui {

using app::ToolsetSections;

namespace {

// Indexed directly by the section value, so the order must follow the enum from CanvasToolset to
// ExportToolset. QT_TRANSLATE_NOOP only marks the strings; translation happens when a page is
// made.
char const* const kSectionTitles[] = {
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Canvas"),  QT_TRANSLATE_NOOP("ToolboxDockWidget", "Import"),
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Key"),     QT_TRANSLATE_NOOP("ToolboxDockWidget", "Masks"),
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Filters"), QT_TRANSLATE_NOOP("ToolboxDockWidget", "Position"),
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Layers"),  QT_TRANSLATE_NOOP("ToolboxDockWidget", "Effects"),
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Overlay"), QT_TRANSLATE_NOOP("ToolboxDockWidget", "Text"),
    QT_TRANSLATE_NOOP("ToolboxDockWidget", "Export"),
};

// The page of each section. Sections whose editors are not in the program yet show their title
// only; each editor page replaces its entry here when it arrives.
AbstractToolboxSection* CreateSectionPage(ToolsetSections section, QWidget* parent)
{
    return new EmptyToolboxSection(QCoreApplication::translate("ToolboxDockWidget", kSectionTitles[section]), parent);
}

std::shared_ptr<app::Project> CurrentProject()
{
    // Reads the project from the running application, not from the model, so it works before
    // SetObservers. It gives null when the application object is not an Application.
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application ? application->Document()->CurrentProject() : nullptr;
}

} // namespace

class ToolboxDockWidget::ToolboxDockWidgetImpl {
public:
    QStackedWidget* stack = nullptr;
    // Filled by the constructor for each section up to ExportToolset; later values have no entry.
    QHash<ToolsetSections, AbstractToolboxSection*> sections;
};

ToolboxDockWidget::ToolboxDockWidget(QString const& title, QWidget* parent)
    : QDockWidget(title, parent)
    , d(std::make_unique<ToolboxDockWidgetImpl>())
{
    LoadCanvasResources();
    d->stack = new QStackedWidget(this);
    d->stack->setMinimumWidth(330);
    d->stack->setMaximumWidth(450);
    // Walks the sections with the enum's own increment until LastToolset. Values past
    // ExportToolset are stepped over, so pages join the stack in section order and those values
    // get no page.
    ToolsetSections section = app::CanvasToolset;
    do {
        if (section <= app::ExportToolset) {
            AbstractToolboxSection* const page = CreateSectionPage(section, this);
            d->sections.insert(section, page);
            d->stack->addWidget(page);
        }
    } while (++section != app::LastToolset);

    setObjectName(QStringLiteral("ToolboxDockWidget"));
    // Made a child of the dock, which its float button needs, because the button finds the dock
    // through parentWidget().
    setTitleBarWidget(new ToolboxDockTitleBar(this));
    // DockWidgetClosable is left out, so no close button is offered; closeEvent and the visibility
    // slot refuse other ways of closing or hiding the dock.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setAcceptDrops(true);
    connect(this, &QDockWidget::topLevelChanged, this, &ToolboxDockWidget::SlotDockIsFloating);
    connect(this, &QDockWidget::visibilityChanged, this, &ToolboxDockWidget::SlotDockVisibilityChanged);
    setWidget(d->stack);
    setContentsMargins(0, 0, 0, 0);
}

ToolboxDockWidget::~ToolboxDockWidget() = default;

void ToolboxDockWidget::SetObservers(std::shared_ptr<TsrModel> const& model)
{
    // The pages also ask for canvas changes, which the dock itself does not.
    SetModel(model, {DataProject, DataInterface});
    // Each page is taken with value(), which gives null for a missing section, so this relies on
    // the constructor having filled every section in this range.
    for (int value = app::CanvasToolset; value <= app::ExportToolset; ++value)
        d->sections.value(ToolsetSections(value))->SetModel(model, {DataProject, DataInterface, DataCanvas});
}

QStackedWidget* ToolboxDockWidget::Stack() const
{
    return d->stack;
}

AbstractToolboxSection* ToolboxDockWidget::Section(ToolsetSections section) const
{
    // Null for a section that has no page.
    return d->sections.value(section, nullptr);
}

void ToolboxDockWidget::ModelDataInserted(DataType, QUuid const&)
{
}

void ToolboxDockWidget::ModelDataRemoved(DataType, QUuid const&)
{
}

void ToolboxDockWidget::ModelDataChanged(DataType type, QUuid const&, FieldType field)
{
    // Only a finished project load or a change of current section moves the stack. For example,
    // (DataInterface, FieldDockFloating), which this dock sends itself, returns here at once.
    bool const showSection = (type == DataProject && field == FieldProjectLoaded)
                             || (type == DataInterface && field == FieldToolsetSection);
    if (!showSection)
        return;
    // The section is read from the project at delivery time. A section without a page, or no
    // project at all, leaves the stack as it is.
    if (std::shared_ptr<app::Project> const project = CurrentProject()) {
        if (AbstractToolboxSection* const page = Section(project->CurrentToolset()))
            d->stack->setCurrentWidget(page);
    }
}

void ToolboxDockWidget::Announce(DataType type, FieldType field)
{
    // Sends nothing while no model is set.
    if (std::shared_ptr<TsrModel> const model = Model())
        model->NotifyDataChanged(type, model->Document()->Id(), field);
}

void ToolboxDockWidget::SlotDockIsFloating(bool)
{
    // The new floating state is not carried in the notification, and this dock's own handler
    // ignores this field.
    Announce(DataInterface, FieldDockFloating);
}

void ToolboxDockWidget::SlotDockVisibilityChanged(bool)
{
    // Any hide is undone at once, so the dock stays visible.
    if (isHidden())
        show();
}

void ToolboxDockWidget::closeEvent(QCloseEvent* event)
{
    // Refuses every close request.
    event->ignore();
}

void ToolboxDockWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Never accepted: the drop targets are the Import page's panels, which this brings to the top.
    std::shared_ptr<app::Project> const project = CurrentProject();
    // With no project, or a drag that carries no URLs, nothing changes.
    if (!project || !event->mimeData()->hasUrls())
        return;
    ToolsetSections const current = project->CurrentToolset();
    // When Import, Layers or Overlay is already current, the section is left as it is.
    if (current == app::ImportToolset || current == app::LayersToolset || current == app::OverlayToolset)
        return;
    // The project is changed before the announcement. Once subscribed, the dock's own
    // ModelDataChanged hears (DataInterface, FieldToolsetSection), reads Import as current and
    // raises its page.
    project->SetCurrentToolset(app::ImportToolset);
    Announce(DataInterface, FieldToolsetSection);
}

void ToolboxDockWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(77, 77, 77), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(26, 26, 26));
    painter.drawRect(0, 0, width(), height());
}

} // namespace tsr::ui
