#pragma once

#include "Modules/UI/Model/TsrModelObserver.h"

#include "Modules/App/Model/Masks/MaskList.h"

#include <QGraphicsView>
#include <QPointF>

#include <memory>

namespace tsr::ui {

// The main window's central widget: the view on the canvas scene and the host of the on-canvas
// editing tools. It keeps the window size and the canvas centre in the project, zooms with the
// wheel, tracks the space bar and decides, per toolbox section, which handles exist.
//
// The handles themselves (crop rectangle, mask outline, shadow-cast quadrilateral, layer frame,
// text items, depth-of-field cross hair) are not drawn yet: their operations are the virtual
// members below, which do nothing until each tool arrives.
class CanvasView : public QGraphicsView, public TsrModelObserver {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);
    ~CanvasView() override;

    // Stores the window size in the project and recomputes the canvas centre.
    void UpdateCanvasCenter();
    // Rebuilds the handles for the open toolbox section.
    void UpdateFromCurrentSection();
    // Hides the text items while matte view is on.
    void EnableMatteView(bool on);
    bool IsMatteView() const;
    bool IsSpacebarKeyPressed() const;
    void SetUniqueRectVisible(bool visible);

    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override;

    // Handle operations.
    virtual void RemoveLayerQuad();
    virtual void LoadLayerQuad(QUuid const& layerId);
    virtual void SetLayerQuadVisible(bool visible);
    virtual void TransformLayerQuad();
    virtual void RemoveShadowQuad();
    virtual void LoadShadowQuad();
    virtual void SetShadowQuadEnabled(bool enabled);
    virtual void TransformShadowQuad();
    virtual void RemoveCropItem();
    virtual void LoadCropItem();
    virtual void TransformCropItem();
    virtual void RemoveMask();
    virtual void LoadMask(QUuid const& maskId);
    virtual void TransformMask();
    virtual void ChangeMaskMode(app::MaskMode mode);
    virtual void RemoveSelectedHandles();
    virtual void RefreshTextItems();
    virtual void ClearTextItems();
    virtual void SetTextItemActive(QUuid const& id, bool active);
    virtual void SetTextItemsVisible(bool visible);
    virtual void TransformAllTextItems();
    virtual void HideDepthOfFieldCrossHair();

signals:
    void SignalBackgroundDepthOfFieldOriginChanged(QPointF origin);
    void SignalEffectsDepthOfFieldOriginChanged(QPointF origin);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CanvasViewImpl;
    std::unique_ptr<CanvasViewImpl> d;
};

} // namespace tsr::ui
