#pragma once

#include <QFlags>
#include <QWidget>

#include <memory>

class QLayout;

namespace tsr::ui {

// The titled, collapsible panel of the editor panels: a title bar over a body that holds the
// panel's own layout. The panel keeps the body's visibility and enabled state in step with the
// title's controls and reports every user change; it writes nothing to the document itself.
class Container : public QWidget {
    Q_OBJECT

public:
    enum Option {
        ResetOption = 0x04,
        MoveOption = 0x08,
        EnableOption = 0x10,
        CollapseOption = 0x20,
        HotFolderOption = 0x40,
    };
    Q_DECLARE_FLAGS(Options, Option)

    Container(QString const& title, QFlags<Container::Option> options, QWidget* parent = nullptr);
    ~Container() override;

    QFlags<Container::Option> Flags() const;
    // Whether the body is on screen (false also while the panel itself is hidden).
    bool IsExpanded() const;
    bool IsEnabled() const;
    // The body takes the layout over.
    void SetContainerLayout(QLayout* layout);
    // Puts body and title into that state without emitting anything.
    void ResetContainer(bool enabled, bool expanded);
    // Sets the hot-folder box without emitting anything.
    void SetHotFolderState(Qt::CheckState state);
    void SetTitleText(QString const& title);

signals:
    void SignalExpandBody(bool expanded);
    void SignalMoveUp();
    void SignalMoveDown();
    void SignalReset();
    void SignalEnableBody(bool enabled);
    void SignalCustomCheckBoxStateChanged(int state);

private slots:
    void SlotExpandBody(bool expand);
    void SlotEnableBody(int state);

private:
    class ContainerImpl;
    std::unique_ptr<ContainerImpl> d;
};

} // namespace tsr::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(tsr::ui::Container::Options)
