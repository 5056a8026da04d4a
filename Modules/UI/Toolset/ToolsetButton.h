#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

namespace tsr::ui {

class ToolsetTooltip;

// One section button of the toolset bar: icon and label, or the icon alone while the bar is
// minimised, when the label floats beside the button as long as the pointer is over it.
class ToolsetButton : public QPushButton {
    Q_OBJECT

public:
    ToolsetButton(QIcon const& icon, QString const& text, bool minimised, bool checkable, QWidget* parent);
    ~ToolsetButton() override;

    QString Text() const;
    // Null when no main window existed when the button was made.
    ToolsetTooltip* Tooltip() const;

public slots:
    void MinimiseToolset(bool minimise);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QIcon m_icon;
    QWidget* m_mainWindow = nullptr;
    ToolsetTooltip* m_tooltip = nullptr;
};

} // namespace tsr::ui
