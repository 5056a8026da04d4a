#include "Modules/UI/Canvas/CanvasView.h"

namespace tsr::ui {

CanvasView::CanvasView(QWidget* parent)
    : QGraphicsView(parent)
{
}

CanvasView::~CanvasView() = default;

// The view draws no handles and no text items yet, so there is nothing to take away.
void CanvasView::RemoveLayerQuad()
{
}

void CanvasView::RemoveShadowQuad()
{
}

void CanvasView::RefreshTextItems()
{
}

} // namespace tsr::ui
