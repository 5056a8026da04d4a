/*
 * Builds a title bar from parts chosen at construction: a collapse button, the label, move
 * buttons, a reset button and an enable box, added left to right in one horizontal layout. Its
 * look comes from two style strings, titleStyle for the bar picture and resetStyle for the reset
 * icon, and ApplyStyleSheet joins them into one sheet whenever either changes. The enable box
 * drives the collapse button through StyleResetButton. The collapse button's toggled signal both
 * restyles the bar and is passed on as CollapseWidgetBody.
 */
#include "Modules/UI/Widgets/TitleWidget.h"

#include "Modules/UI/Widgets/CheckBox.h"
#include "Modules/UI/Widgets/KitStyle.h"
#include "Modules/UI/Widgets/TitleButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace tsr::ui {

namespace {

const QString ExpandedTitleStyle = QStringLiteral(
    "#TitleWidget {\t\tborder-image: url(:Toolbox/FilterTitle.png) 1px 4px 1px 4px;\t\t"
    "border-width: 0px 3px 0px 3px;\t\t}");
const QString CollapsedTitleStyle = QStringLiteral(
    "#TitleWidget {\t\tborder-image: url(:Toolbox/FilterTitleCollapsed.png) 1px 4px 1px 4px;\t\t"
    "border-width: 0px 3px 0px 3px;\t\t}");
const QString EnabledResetStyle = QStringLiteral(
    "QPushButton#TitleResetButton{\t\tborder-image: url(:Icons/Reset.png) 0px 0px 0px 0px;\t\t}\t\t"
    "QPushButton#TitleResetButton:hover{\t\tborder-image: url(:Icons/ResetOver.png) 0px 0px 0px 0px;\t\t}");
// The disabled reset style has no hover rule, so the greyed icon stays the same under the mouse.
const QString DisabledResetStyle = QStringLiteral(
    "QPushButton#TitleResetButton{\t\tborder-image: url(:Icons/ResetDisabled.png) 0px 0px 0px 0px;\t\t}");

} // namespace

TitleWidget::TitleWidget(QWidget* parent, QString title, bool enabled, bool expanded, bool resettable,
                         bool movable, bool enablable, bool collapsible)
    : QFrame(parent)
    , resettable(resettable)
    , movable(movable)
    , enablable(enablable)
    , collapsible(collapsible)
    , defaultEnabled(true)
    , defaultExpanded(true)
    , collapseButton(nullptr)
    , extraCheckBox(nullptr)
    , label(nullptr)
    , layout(new QHBoxLayout(this))
    , resetButton(nullptr)
    , moveUpButton(nullptr)
    , moveDownButton(nullptr)
    , enableBox(nullptr)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setObjectName(QStringLiteral("TitleWidget"));
    setFixedHeight(25);

    if (collapsible) {
        collapseButton = new TitleButton(QStringLiteral("CollapseButton"), this);
        collapseButton->setCheckable(true);
        layout->addWidget(collapseButton);
        // The signals are connected before setChecked, so a state change reaches SetStyle and the
        // host. The direct SetStyle call covers the case where setChecked changes nothing and
        // toggled never fires.
        connect(collapseButton, &QPushButton::toggled, this, &TitleWidget::SetStyle);
        connect(collapseButton, &QPushButton::toggled, this, &TitleWidget::CollapseWidgetBody);
        collapseButton->setChecked(expanded);
        SetStyle(expanded);
    } else {
        SetStyle(true);
        // Without a collapse button, a fixed gap indents the label instead.
        layout->addSpacing(10);
    }

    label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("TitleLabel"));
    label->setFont(KitStyle::Font(12));
    label->setStyle(KitStyle::Shared());
    layout->addWidget(label);
    // The stretch pushes every later button to the right edge; AddCheckBox counts on it being
    // layout item 2.
    layout->addStretch();

    if (movable) {
        moveUpButton = new TitleButton(QStringLiteral("FilterUpButton"), this);
        moveUpButton->setToolTip(tr("Move Up"));
        moveDownButton = new TitleButton(QStringLiteral("FilterDownButton"), this);
        moveDownButton->setToolTip(tr("Move Down"));
        layout->addWidget(moveUpButton);
        layout->addSpacing(3);
        layout->addWidget(moveDownButton);
        layout->addSpacing(7);
        connect(moveUpButton, &QPushButton::clicked, this, &TitleWidget::MoveUp);
        connect(moveDownButton, &QPushButton::clicked, this, &TitleWidget::MoveDown);
    }

    if (resettable) {
        resetButton = new TitleButton(QStringLiteral("TitleResetButton"), this);
        resetButton->setToolTip(tr("Reset"));
        layout->addWidget(resetButton);
        layout->addSpacing(7);
        connect(resetButton, &QPushButton::clicked, this, &TitleWidget::ResetWidgetBody);
    }

    if (enablable) {
        enableBox = new CheckBox(this);
        enableBox->setToolTip(tr("Enable/Disable"));
        layout->addWidget(enableBox);
        // Both slots are connected before the state is set, so a change reaches the host as
        // EnableWidgetBody. The direct StyleResetButton call styles the reset button even when the
        // state did not change and no signal came.
        connect(enableBox, &QCheckBox::stateChanged, this, &TitleWidget::EnableWidgetBody);
        connect(enableBox, &QCheckBox::stateChanged, this, &TitleWidget::StyleResetButton);
        enableBox->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
        StyleResetButton(enableBox->checkState());
    }

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void TitleWidget::SetTitleText(QString const& title)
{
    label->setText(title);
}

void TitleWidget::SetTitleDefaults(bool expanded, bool enabled)
{
    defaultExpanded = expanded;
    defaultEnabled = enabled;
}

void TitleWidget::ResetTitleWidget(bool enabled, bool expanded)
{
    // If the state changes, setChecked emits toggled, so the host also gets CollapseWidgetBody.
    // SetStyle is called directly for bars without a collapse button and for an unchanged state.
    if (collapseButton)
        collapseButton->setChecked(expanded);
    SetStyle(expanded);
    if (enableBox)
        enableBox->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
}

void TitleWidget::ResetTitleWidget()
{
    ResetTitleWidget(defaultEnabled, defaultExpanded);
}

void TitleWidget::AddCheckBox(QString const& text)
{
    if (extraCheckBox)
        return;
    extraCheckBox = new CheckBox(text, this);
    extraCheckBox->setObjectName(QStringLiteral("CustomCheckBox"));
    connect(extraCheckBox, &QCheckBox::stateChanged, this, &TitleWidget::CheckBoxStateChanged);
    // Between the stretch after the label and a new one: centred before the buttons.
    layout->insertWidget(3, extraCheckBox);
    // Index 4 is just after the new box, so the two stretches share the free space on both sides
    // of it.
    layout->insertStretch(4);
}

void TitleWidget::SetCheckBoxState(Qt::CheckState state)
{
    if (!extraCheckBox)
        return;
    QSignalBlocker blocker(extraCheckBox);
    extraCheckBox->setCheckState(state);
}

void TitleWidget::DisableWidget(bool disabled)
{
    setDisabled(disabled);
    // The reset icon shows as disabled when the whole bar is disabled, or when there is an enable
    // box and it is unchecked; without an enable box, only the disabled flag counts.
    resetStyle = disabled ? DisabledResetStyle : (enableBox && !enableBox->isChecked() ? DisabledResetStyle
                                                                                        : EnabledResetStyle);
    if (resetButton)
        resetButton->setEnabled(!disabled && (!enableBox || enableBox->isChecked()));
    ApplyStyleSheet();
}

void TitleWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (collapseButton)
        collapseButton->click();
    QFrame::mouseDoubleClickEvent(event);
}

void TitleWidget::SetStyle(bool expanded)
{
    titleStyle = expanded ? ExpandedTitleStyle : CollapsedTitleStyle;
    ApplyStyleSheet();
}

void TitleWidget::StyleResetButton(int state)
{
    if (state == Qt::Checked) {
        // Checking the box expands a collapsed bar; processEvents then runs the events pending at
        // that point before the reset style changes.
        if (collapseButton && !collapseButton->isChecked()) {
            collapseButton->setChecked(true);
            QCoreApplication::processEvents();
        }
        resetStyle = EnabledResetStyle;
        if (resetButton)
            resetButton->setEnabled(true);
    } else {
        // Unchecking the box collapses an expanded bar, the mirror of the branch above.
        if (collapseButton && collapseButton->isChecked()) {
            collapseButton->setChecked(false);
            QCoreApplication::processEvents();
        }
        resetStyle = DisabledResetStyle;
        if (resetButton)
            resetButton->setEnabled(false);
    }
    ApplyStyleSheet();
}

void TitleWidget::ApplyStyleSheet()
{
    // The whole sheet is set each time, so the latest value of each string always applies; setting
    // one part alone would drop the other.
    setStyleSheet(titleStyle + resetStyle);
}

} // namespace tsr::ui
