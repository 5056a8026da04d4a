/*
 * Assembles a titled panel from a ContainerTitle stacked directly on a ContainerBody, with no
 * margins or spacing, and chooses the title's controls from the Option flags. The title's expand
 * and enable signals go through the panel's slots, which change the body's visibility and enabled
 * state and then re-emit. Move, reset and hot-folder signals pass straight through. ResetContainer
 * sets the state from outside without any signal.
 */
#include "Modules/UI/Widgets/Container.h"

#include "Modules/UI/Widgets/ContainerBody.h"
#include "Modules/UI/Widgets/ContainerTitle.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tsr::ui {

class Container::ContainerImpl {
public:
    QFlags<Container::Option> options;
    ContainerBody* body = nullptr;
    ContainerTitle* title = nullptr;
};

Container::Container(QString const& title, QFlags<Container::Option> options, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<ContainerImpl>())
{
    d->options = options;
    d->body = new ContainerBody(this);
    d->title = new ContainerTitle(title, options.testFlag(CollapseOption), options.testFlag(MoveOption),
                                  options.testFlag(ResetOption), options.testFlag(EnableOption),
                                  options.testFlag(HotFolderOption), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->title);
    layout->addWidget(d->body);

    connect(d->title, &ContainerTitle::SignalExpandBody, this, &Container::SlotExpandBody);
    connect(d->title, &ContainerTitle::SignalMoveUp, this, &Container::SignalMoveUp);
    connect(d->title, &ContainerTitle::SignalMoveDown, this, &Container::SignalMoveDown);
    connect(d->title, &ContainerTitle::SignalReset, this, &Container::SignalReset);
    connect(d->title, &ContainerTitle::SignalEnableBody, this, &Container::SlotEnableBody);
    connect(d->title, &ContainerTitle::SignalCustomCheckBoxStateChanged, this,
            &Container::SignalCustomCheckBoxStateChanged);
}

Container::~Container() = default;

QFlags<Container::Option> Container::Flags() const
{
    return d->options;
}

bool Container::IsExpanded() const
{
    return d->body->isVisible();
}

bool Container::IsEnabled() const
{
    return d->body->isEnabled();
}

void Container::SetContainerLayout(QLayout* layout)
{
    d->body->setLayout(layout);
}

void Container::ResetContainer(bool enabled, bool expanded)
{
    const QSignalBlocker bodyBlocker(d->body);
    d->body->setEnabled(enabled);
    d->body->setVisible(expanded);
    // Blocking the title keeps the checks changed by Reset from reaching the panel's slots and
    // re-emitting SignalExpandBody or SignalEnableBody.
    const QSignalBlocker titleBlocker(d->title);
    d->title->Reset(enabled, expanded);
}

void Container::SetHotFolderState(Qt::CheckState state)
{
    d->title->SetHotFolderState(state);
}

void Container::SetTitleText(QString const& title)
{
    d->title->SetTitleText(title);
}

void Container::SlotExpandBody(bool expand)
{
    // Compared within the panel, so a panel on a page that is not showing still follows.
    if (d->body->isVisibleTo(this) != expand)
        d->body->setVisible(expand);
    emit SignalExpandBody(expand);
    // Expanding a disabled body also enables it and reports that. The title is reset under a
    // blocker, so its enable box becomes checked without running SlotEnableBody again. Collapsing
    // leaves the enabled state alone.
    if (expand && !d->body->isEnabled()) {
        d->body->setEnabled(true);
        emit SignalEnableBody(true);
        const QSignalBlocker titleBlocker(d->title);
        d->title->Reset(true, true);
    }
}

void Container::SlotEnableBody(int state)
{
    // Any state but Qt::Checked, partially checked included, hides and disables the body. Checking
    // shows and enables it, so enabling also expands.
    const bool enabled = state == Qt::Checked;
    if (d->body->isVisibleTo(this) != enabled)
        d->body->setVisible(enabled);
    emit SignalExpandBody(enabled);
    d->body->setEnabled(enabled);
    emit SignalEnableBody(enabled);
}

} // namespace tsr::ui
