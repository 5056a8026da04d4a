/*
 * Keeps a wrapping dial and a DoubleSpinBox showing one angle and turns user changes into
 * DialUpdate reports with a downsample factor. Dial drags report at quarter size and move only the
 * spin box. A released or otherwise changed dial, a spin-box change and each quarter-turn button
 * report at full size. Every mirrored update runs under a QSignalBlocker, so the other widget does
 * not report the same value again. Ending spin-box editing only invalidates the current layer's
 * stage at the level given by SetRenderLevel, which starts at NoRenderLevel.
 */
#include "Modules/UI/Widgets/DoubleSpinDial.h"

#include "Modules/UI/Widgets/ButtonDefault.h"
#include "Modules/UI/Widgets/Dial.h"
#include "Modules/UI/Widgets/DoubleSpinBox.h"
#include "Modules/UI/Widgets/LayerStageInvalidation.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tsr::ui {

using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;

namespace {

// Dial positions are thousandths of a degree, offset by half a degree; truncated toward zero.
int ToDialPosition(double value)
{
    // Example: 12.3456 becomes 12.8456 * 1000 = 12845.6, truncated to 12845.
    return static_cast<int>((value + 0.5) * 1000);
}

double FromDialPosition(int position)
{
    // Reverses ToDialPosition apart from the truncation: 12845 gives 12.845 - 0.5 = 12.345, so a
    // round trip can lose up to a thousandth.
    return position / 1000.0 - 0.5;
}

} // namespace

DoubleSpinDial::DoubleSpinDial(double minimum, double maximum, double value, bool withRotateButtons,
                               QWidget* parent, bool dialShown)
    : QWidget(parent)
    , minimum(minimum)
    , maximum(maximum)
    , renderLevel(NoRenderLevel)
    , dial(new Dial(ToDialPosition(value), true, this))
    , spinBox(nullptr)
    , rotateLeftButton(nullptr)
    , rotateRightButton(nullptr)
{
    dial->setFixedSize(64, 64);
    // The range uses the same mapping, so the dial's ends line up with the spin box's minimum and
    // maximum.
    dial->setRange(ToDialPosition(minimum), ToDialPosition(maximum));
    dial->setWrapping(true);

    // The three steps are the ones the spin box's arrow keys choose among.
    spinBox = new DoubleSpinBox(value, minimum, maximum, 0.01, 1.0, 5.0, this);
    spinBox->setSingleStep(0.5);
    spinBox->setWrapping(true);

    // A spin-box change moves the dial and reports, while the end of editing only invalidates the
    // stage.
    connect(spinBox, &QDoubleSpinBox::valueChanged, this, &DoubleSpinDial::DoubleSpinBoxChanged);
    connect(spinBox, &QDoubleSpinBox::editingFinished, this, &DoubleSpinDial::SpinBoxEditingFinished);
    connect(dial, &QDial::valueChanged, this, &DoubleSpinDial::DialChanged);
    // sliderReleased also reaches DialChanged, so the end of a drag is reported at full size;
    // sliderMoved gives the quarter-size drag reports.
    connect(dial, &QDial::sliderReleased, this, &DoubleSpinDial::DialChanged);
    connect(dial, &QDial::sliderMoved, this, &DoubleSpinDial::DialDragging);

    auto* dialLayout = new QHBoxLayout;
    dialLayout->setContentsMargins(0, 0, 0, 0);
    dialLayout->setSpacing(0);
    // Without rotate buttons both button pointers stay null and the dial stands alone in its
    // layout.
    if (withRotateButtons) {
        rotateLeftButton = new ButtonDefault(QIcon(QStringLiteral(":Icons/ArrowLeft.png")), QString(), this);
        rotateLeftButton->setFixedWidth(38);
        rotateLeftButton->setToolTip(tr("Rotate 90 degrees anticlockwise"));
        connect(rotateLeftButton, &QPushButton::clicked, this, &DoubleSpinDial::RotateLeft);
        rotateRightButton = new ButtonDefault(QIcon(QStringLiteral(":Icons/ArrowRight.png")), QString(), this);
        rotateRightButton->setFixedWidth(38);
        rotateRightButton->setToolTip(tr("Rotate 90 degrees clockwise"));
        connect(rotateRightButton, &QPushButton::clicked, this, &DoubleSpinDial::RotateRight);
        dialLayout->addWidget(rotateLeftButton);
        dialLayout->addWidget(dial);
        dialLayout->addWidget(rotateRightButton);
    } else {
        dialLayout->addWidget(dial);
    }
    // A hidden dial still receives values from SetValue and the spin box.
    dial->setVisible(dialShown);

    // The stretches on both sides centre the dial group in the space to the left of the spin box.
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(dialLayout);
    layout->addStretch(1);
    layout->addWidget(spinBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
}

// Each widget is set under its own blocker, so neither DoubleSpinBoxChanged nor DialChanged runs,
// and nothing is reported or invalidated.
void DoubleSpinDial::SetValue(double value)
{
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    QSignalBlocker blocker(dial);
    dial->setValue(ToDialPosition(value));
}

double DoubleSpinDial::Value() const
{
    // The spin box answers because the dial holds only truncated thousandths.
    return spinBox->value();
}

void DoubleSpinDial::SetSuffix(QString suffix)
{
    spinBox->setSuffix(suffix);
}

void DoubleSpinDial::SetRenderLevel(app::RenderLevel level)
{
    renderLevel = level;
}

void DoubleSpinDial::DialDragging(int position)
{
    const double value = FromDialPosition(position);
    {
        QSignalBlocker blocker(spinBox);
        // Only the spin box follows during a drag, because the dial already shows the position.
        spinBox->setValue(value);
    }
    emit DialUpdate(value, KvDownsampleQuarter);
}

void DoubleSpinDial::DialChanged()
{
    // sliderReleased carries no position, so the value is read back from the dial.
    const double value = FromDialPosition(dial->value());
    {
        QSignalBlocker blocker(spinBox);
        spinBox->setValue(value);
    }
    emit DialUpdate(value, KvDownsampleNone);
}

void DoubleSpinDial::DoubleSpinBoxChanged(double value)
{
    {
        QSignalBlocker blocker(dial);
        // The dial is moved under a blocker so that DialChanged does not report the value a second
        // time.
        dial->setValue(ToDialPosition(value));
    }
    emit DialUpdate(value, KvDownsampleNone);
}

void DoubleSpinDial::SpinBoxEditingFinished()
{
    InvalidateCurrentLayerStage(renderLevel);
}

void DoubleSpinDial::RotateLeft()
{
    // The integer part picks the quarter: 135.7 truncates to 135, which lies in 91..180 and gives
    // 90. Exactly 90 gives 0, while 0, negatives and anything over 270 give 270.
    const int angle = static_cast<int>(Value());
    double turned;
    if (angle >= 1 && angle <= 90)
        turned = 0;
    else if (angle >= 91 && angle <= 180)
        turned = 90;
    else if (angle >= 181 && angle <= 270)
        turned = 180;
    else
        turned = 270;
    // SetValue shows the result silently, so the emit that follows is the only report.
    SetValue(turned);
    emit DialUpdate(turned, KvDownsampleNone);
}

void DoubleSpinDial::RotateRight()
{
    // Example: 45.9 truncates to 45 and gives 90, and 270 or more gives 0. A negative angle is
    // kept as its truncated whole value.
    const int angle = static_cast<int>(Value());
    double turned;
    if (angle < 0)
        turned = angle;
    else if (angle <= 89)
        turned = 90;
    else if (angle <= 179)
        turned = 180;
    else if (angle <= 269)
        turned = 270;
    else
        turned = 0;
    SetValue(turned);
    emit DialUpdate(turned, KvDownsampleNone);
}

} // namespace tsr::ui
