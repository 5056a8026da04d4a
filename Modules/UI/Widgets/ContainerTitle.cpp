/*
 * Draws and runs a panel's title bar. The private part creates the label and cuts cap and middle
 * slices from two resource images. The constructor adds only the controls its flags ask for and
 * leaves the other pointers null, so each method that uses an optional control checks it first.
 * Collapse toggles, enable-box changes, move and reset clicks, and hot-folder changes leave as
 * signals. The enable box also drives the collapse and reset buttons here, and painting picks the
 * caps by IsCollapsed.
 */
#include "Modules/UI/Widgets/ContainerTitle.h"

#include "Modules/UI/Widgets/CheckBox.h"
#include "Modules/UI/Widgets/KitStyle.h"
#include "Modules/UI/Widgets/TitleButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace tsr::ui {

namespace {

// The bar's fixed height, and the height of every slice cut from the images.
constexpr int TitleHeight = 25;
constexpr int CapWidth = 10;

} // namespace

class ContainerTitle::ContainerTitleImpl {
public:
    // The label's parent is the bar, which deletes it. The slices are cut once here and reused on
    // every paint.
    ContainerTitleImpl(QString const& title, QWidget* owner)
        : label(new QLabel(title, owner))
    {
        label->setObjectName(QStringLiteral("TitleLabel"));
        label->setFont(KitStyle::Font(12));
        label->setStyle(KitStyle::Shared());

        const QPixmap expanded(QStringLiteral(":/Toolbox/FilterTitle.png"));
        const QPixmap collapsed(QStringLiteral(":/Toolbox/FilterTitleCollapsed.png"));
        // For an image W pixels wide, the left cap is columns 0 to 9 and the right cap is columns
        // W-10 to W-1. The middle slice is columns 10 to 19 of the expanded image and serves both
        // states.
        expandedLeft = expanded.copy(0, 0, CapWidth, TitleHeight);
        expandedRight = expanded.copy(expanded.width() - CapWidth, 0, CapWidth, TitleHeight);
        collapsedLeft = collapsed.copy(0, 0, CapWidth, TitleHeight);
        collapsedRight = collapsed.copy(collapsed.width() - CapWidth, 0, CapWidth, TitleHeight);
        middle = expanded.copy(CapWidth, 0, CapWidth, TitleHeight);
    }

    QLabel* label;
    TitleButton* collapseButton = nullptr;
    TitleButton* moveUpButton = nullptr;
    TitleButton* moveDownButton = nullptr;
    TitleButton* resetButton = nullptr;
    CheckBox* enableBox = nullptr;
    CheckBox* hotFolderBox = nullptr;
    QPixmap expandedLeft;
    QPixmap expandedRight;
    QPixmap collapsedLeft;
    QPixmap collapsedRight;
    QPixmap middle;
};

ContainerTitle::ContainerTitle(QString const& title, bool collapsible, bool movable, bool resettable,
                               bool enablable, bool hotFolder, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<ContainerTitleImpl>(title, this))
{
    setFixedHeight(TitleHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);

    if (collapsible) {
        d->collapseButton = new TitleButton(QStringLiteral("CollapseButton"), this);
        d->collapseButton->setCheckable(true);
        // Starts checked, that is expanded, matching a body that is shown at first.
        d->collapseButton->setChecked(true);
        connect(d->collapseButton, &QPushButton::toggled, this, &ContainerTitle::SlotExpandedToggled);
        layout->addWidget(d->collapseButton);
    } else {
        // Without a collapse button, a fixed gap stands in front of the label instead.
        layout->addSpacing(10);
    }

    layout->addWidget(d->label);
    // The stretch pushes the later controls to the right end. A hot-folder box adds a second
    // stretch, so it sits between two stretches.
    layout->addStretch();

    if (hotFolder) {
        d->hotFolderBox = new CheckBox(tr("Use hot folder"), this);
        d->hotFolderBox->setToolTip(tr("Toggle hot folder"));
        d->hotFolderBox->setObjectName(QStringLiteral("CustomCheckBox"));
        connect(d->hotFolderBox, &QCheckBox::stateChanged, this, &ContainerTitle::SignalCustomCheckBoxStateChanged);
        layout->addWidget(d->hotFolderBox);
        layout->addStretch();
    }

    if (movable) {
        d->moveUpButton = new TitleButton(QStringLiteral("FilterUpButton"), this);
        d->moveUpButton->setToolTip(tr("Move Up"));
        d->moveDownButton = new TitleButton(QStringLiteral("FilterDownButton"), this);
        d->moveDownButton->setToolTip(tr("Move Down"));
        layout->addWidget(d->moveUpButton);
        layout->addSpacing(3);
        layout->addWidget(d->moveDownButton);
        layout->addSpacing(7);
        connect(d->moveUpButton, &QPushButton::clicked, this, &ContainerTitle::SignalMoveUp);
        connect(d->moveDownButton, &QPushButton::clicked, this, &ContainerTitle::SignalMoveDown);
    }

    if (resettable) {
        d->resetButton = new TitleButton(QStringLiteral("TitleResetButton"), this);
        d->resetButton->setToolTip(tr("Reset"));
        layout->addWidget(d->resetButton);
        layout->addSpacing(7);
        connect(d->resetButton, &QPushButton::clicked, this, &ContainerTitle::SignalReset);
    }

    if (enablable) {
        d->enableBox = new CheckBox(this);
        d->enableBox->setObjectName(QStringLiteral("ColoredCheck"));
        d->enableBox->setToolTip(tr("Enable/Disable"));
        layout->addWidget(d->enableBox);
        // Checked before the connections are made, so the initial state emits nothing.
        d->enableBox->setChecked(true);
        // The panel's own slot runs before this bar's.
        connect(d->enableBox, &QCheckBox::stateChanged, this, &ContainerTitle::SignalEnableBody);
        connect(d->enableBox, &QCheckBox::stateChanged, this, &ContainerTitle::SlotEnableStateChanged);
    }
}

ContainerTitle::~ContainerTitle() = default;

bool ContainerTitle::IsCollapsed() const
{
    return d->collapseButton && !d->collapseButton->isChecked();
}

void ContainerTitle::SetHotFolderState(Qt::CheckState state)
{
    if (!d->hotFolderBox)
        return;
    QSignalBlocker blocker(d->hotFolderBox);
    d->hotFolderBox->setCheckState(state);
}

void ContainerTitle::SetTitleText(QString const& title)
{
    d->label->setText(title);
}

// Callers block this bar's signals, but a toggled collapse button still runs SlotExpandedToggled,
// which repaints the caps.
void ContainerTitle::Reset(bool enabled, bool expanded)
{
    if (d->enableBox)
        d->enableBox->setChecked(enabled);
    if (d->collapseButton)
        d->collapseButton->setChecked(expanded);
    if (d->resetButton)
        d->resetButton->setEnabled(enabled);
}

void ContainerTitle::mouseReleaseEvent(QMouseEvent* event)
{
    // click() toggles the checkable button, so a release on the bar goes through
    // SlotExpandedToggled like a real click.
    if (d->collapseButton)
        d->collapseButton->click();
    QWidget::mouseReleaseEvent(event);
}

void ContainerTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    const bool collapsed = IsCollapsed();
    // Without a collapse button IsCollapsed is false, so the expanded caps are always drawn.
    painter.drawPixmap(0, 0, collapsed ? d->collapsedLeft : d->expandedLeft);
    painter.drawPixmap(width() - CapWidth, 0, collapsed ? d->collapsedRight : d->expandedRight);
    // The middle slice overlaps the left cap's last two columns.
    if (!d->middle.isNull())
        painter.drawTiledPixmap(QRect(8, 0, width() - 18, TitleHeight), d->middle, QPoint(0, 0));
}

void ContainerTitle::SlotExpandedToggled(bool expanded)
{
    emit SignalExpandBody(expanded);
    // Repaints so the caps switch between the collapsed and expanded images.
    update();
}

void ContainerTitle::SlotEnableStateChanged(int state)
{
    const bool enabled = state == Qt::Checked;
    if (d->collapseButton) {
        QSignalBlocker blocker(d->collapseButton);
        // The collapse button follows the enable box under a blocker, so no SignalExpandBody
        // leaves. The panel's slot has already set the body's visibility.
        d->collapseButton->setChecked(enabled);
    }
    if (d->resetButton)
        d->resetButton->setEnabled(enabled);
    update();
}

} // namespace tsr::ui
