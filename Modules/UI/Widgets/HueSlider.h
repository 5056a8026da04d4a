#pragma once

#include <QImage>
#include <QSlider>

#include <array>
#include <memory>

namespace tsr::ui {

// The colour wheel unrolled into a horizontal strip, in thousandths of a degree, with the kit's
// slider handle over it. In two-tone mode the lower half shows each hue shifted back by the
// current value. A right press returns to the value the previous press left.
class HueSlider : public QSlider {
    Q_OBJECT

public:
    HueSlider(QWidget* parent, int rememberedValue, bool twoTone);
    ~HueSlider() override;

signals:
    void RightClicked(bool reset);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Rgb = std::array<unsigned char, 3>;

    int rememberedValue;
    bool twoTone;
    QImage handleImage;
    QImage handleOverImage;
    QImage handleDisabledImage;
    // The fully saturated colour of each whole degree, red, green, blue.
    std::unique_ptr<Rgb[]> hueTable;
};

} // namespace tsr::ui
