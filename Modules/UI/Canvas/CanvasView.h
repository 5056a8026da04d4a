#pragma once

#include <QGraphicsView>

namespace tsr::ui {

// The main window's view of the composite. So far it offers only what the application object
// asks of it when a layer loses its picture: taking the handles that belong to that layer off
// the scene and rebuilding the text items.
class CanvasView : public QGraphicsView {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);
    ~CanvasView() override;

    // Takes the layer-transform quadrilateral and its rotate handle off the scene.
    virtual void RemoveLayerQuad();
    // Takes the shadow-cast quadrilateral off the scene.
    virtual void RemoveShadowQuad();
    // Rebuilds every text item from the current foreground's text list.
    virtual void RefreshTextItems();
};

} // namespace tsr::ui
