#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;

namespace tsr::ui {

class CheckBox;
class TitleButton;

// A section title bar whose host lays the body out and follows its signals. The enable box
// drives the collapse button (off collapses, on expands); the collapse button switches the bar
// between its expanded and collapsed picture.
class TitleWidget : public QFrame {
    Q_OBJECT

public:
    TitleWidget(QWidget* parent, QString title, bool enabled, bool expanded, bool resettable, bool movable,
                bool enablable, bool collapsible);

    void SetTitleText(QString const& title);
    // Note the order: expanded first.
    void SetTitleDefaults(bool expanded, bool enabled);
    void ResetTitleWidget(bool enabled, bool expanded);
    void ResetTitleWidget();
    // Adds the extra check box with that text; only the first call does anything.
    void AddCheckBox(QString const& text);
    // Sets the extra check box without emitting anything.
    void SetCheckBoxState(Qt::CheckState state);
    void DisableWidget(bool disabled);

signals:
    void CollapseWidgetBody(bool expanded);
    void MoveUp();
    void MoveDown();
    void EnableWidgetBody(int state);
    void ResetWidgetBody();
    void CheckBoxStateChanged(int state);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private slots:
    void SetStyle(bool expanded);
    void StyleResetButton(int state);

private:
    void ApplyStyleSheet();

    bool resettable;
    bool movable;
    bool enablable;
    bool collapsible;
    bool defaultEnabled;
    bool defaultExpanded;
    QString titleStyle;
    QString resetStyle;
    TitleButton* collapseButton;
    CheckBox* extraCheckBox;
    QLabel* label;
    QHBoxLayout* layout;
    TitleButton* resetButton;
    TitleButton* moveUpButton;
    TitleButton* moveDownButton;
    CheckBox* enableBox;
};

} // namespace tsr::ui
