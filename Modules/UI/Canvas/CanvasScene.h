#pragma once

#include "Modules/UI/Model/TsrModelObserver.h"

#include "Modules/App/Render/RenderLevel.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QGraphicsScene>

#include <memory>

namespace tsr::ui {

class CanvasOutlineGraphicsItem;

// The scene of the canvas view. The composite is not an item: the scene paints the picture the
// application renders as its background, over black and a checker tile, and renders at most once
// per paint, however many refresh requests came before. It fits the canvas into the free part of
// the window when asked, and 250 ms after the window stopped changing size.
class CanvasScene : public QGraphicsScene, public TsrModelObserver {
    Q_OBJECT

public:
    // The pending work of the next background paint.
    enum RedrawMode : int {
        RedrawCached = 1,   // draw the last picture only
        RedrawLayer = 2,    // re-render one layer, then compose
        RedrawAll = 4,      // re-render every layer, then compose
    };
    static constexpr int ResizeDebounceMs = 250;

    explicit CanvasScene(QObject* parent = nullptr);
    ~CanvasScene() override;

    void SetUniqueRectVisible(bool visible);
    bool IsUniqueRectVisible() const;
    // Fits the canvas into the window area the toolset and bars leave free.
    void FocusCanvas();

    CanvasOutlineGraphicsItem* Outline() const;
    int PendingRedrawMode() const;
    bool IsDrawingEnabled() const;
    QImage const& CanvasImage() const;

    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override;

protected:
    void drawBackground(QPainter* painter, QRectF const& rect) override;
    void drawForeground(QPainter* painter, QRectF const& rect) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void SlotSceneRectChanged(QRectF const& rect);
    void SlotRedrawScene(kvn::image::KvDownsampleFactor factor);
    void SlotRedrawScene(QUuid const& layerId, tsr::app::RenderLevel level, kvn::image::KvDownsampleFactor factor);

private:
    bool IsFirstViewVisible() const;

    class CanvasSceneImpl;
    std::unique_ptr<CanvasSceneImpl> d;
};

} // namespace tsr::ui
