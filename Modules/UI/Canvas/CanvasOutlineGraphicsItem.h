#pragma once

#include <QGraphicsObject>

namespace tsr::ui {

// The permanent frame of the composition: shades everything outside the canvas, draws a thin grey
// line round it and, for a greeting card, the dashed back of the card beside it. Everything is
// read from the current project at paint time.
class CanvasOutlineGraphicsItem : public QGraphicsObject {
    Q_OBJECT

public:
    enum { Type = UserType + 1 };

    explicit CanvasOutlineGraphicsItem(QGraphicsItem* parent = nullptr);
    ~CanvasOutlineGraphicsItem() override;

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
};

} // namespace tsr::ui
