#pragma once

#include <QPoint>
#include <QPushButton>

namespace tsr::ui {

// A flat button that asks its host for a tool tip when the pointer enters it and shows the
// answer just above the pointer.
class ButtonMultiClick : public QPushButton {
    Q_OBJECT

public:
    ButtonMultiClick(QString const& objectName, QWidget* parent = nullptr);

signals:
    void SignalMouseEntersButton();

public slots:
    // Shows nothing unless the pointer is over the button.
    void SlotShowNavigationToolTip(QString text);

protected:
    bool event(QEvent* event) override;

private:
    QPoint toolTipAnchor;
};

} // namespace tsr::ui
