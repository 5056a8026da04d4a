#pragma once

#include <QColor>
#include <QPushButton>

namespace tsr::ui {

// A button that shows a colour swatch and lets the user choose another colour in the colour
// dialog. The swatch is framed while the button is enabled and plain while it is disabled.
class ColorPickerWidget : public QPushButton {
    Q_OBJECT

public:
    ColorPickerWidget(QColor const& color, QWidget* parent = nullptr);

    QColor Color() const;
    void SetColor(QColor const& color);

signals:
    // The user accepted a colour in the dialog (also the unchanged one).
    void ColorChanged();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void ColorPickerClicked();

private:
    QColor color;
};

} // namespace tsr::ui
