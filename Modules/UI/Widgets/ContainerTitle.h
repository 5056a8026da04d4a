#pragma once

#include <QWidget>

#include <memory>

namespace tsr::ui {

// The title bar of a Container: the title and, as chosen at construction, a collapse button,
// move up and down buttons, a reset button, an enable box and a hot-folder box. A release of any
// mouse button on the bar itself toggles the collapse button.
class ContainerTitle : public QWidget {
    Q_OBJECT

public:
    ContainerTitle(QString const& title, bool collapsible, bool movable, bool resettable, bool enablable,
                   bool hotFolder, QWidget* parent = nullptr);
    ~ContainerTitle() override;

    // True when there is a collapse button and it is unchecked.
    bool IsCollapsed() const;
    // Sets the hot-folder box without emitting anything.
    void SetHotFolderState(Qt::CheckState state);
    void SetTitleText(QString const& title);
    // Puts the controls into that state; callers block this bar's signals around it.
    void Reset(bool enabled, bool expanded);

signals:
    void SignalExpandBody(bool expanded);
    void SignalMoveUp();
    void SignalMoveDown();
    void SignalReset();
    void SignalEnableBody(int state);
    void SignalCustomCheckBoxStateChanged(int state);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void SlotExpandedToggled(bool expanded);
    void SlotEnableStateChanged(int state);

private:
    class ContainerTitleImpl;
    std::unique_ptr<ContainerTitleImpl> d;
};

} // namespace tsr::ui
