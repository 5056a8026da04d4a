/*
 * Builds the crop rectangle of a foreground image from its crop key item's margins and maps it
 * through the layer's transform.
 */
#include "Modules/App/Render/Steps/CreateCropPainterPath.h"

#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Lists/KeyList.h"

#include <QRectF>

#include <limits>

namespace tsr::app::helper {

namespace {

// Clamping keeps products with huge or infinite margins inside the int range.
int Edge(double value)
{
    return ToIntegerInRange<int>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace

QPainterPath CreateCropPainterPath(QSize const& imageSize, KeyList const& keys, QTransform const& transform)
{
    int const width = imageSize.width();
    int const height = imageSize.height();
    int left = 0;
    int top = 0;
    int right = width;
    int bottom = height;

    std::shared_ptr<AbstractKeyItem> found;
    if (keys.GetFilterByType(KeyItemCrop, found) == TSSuccess) {
        auto const crop = std::dynamic_pointer_cast<CropKeyItem>(found);
        // A found item that is not a CropKeyItem, or is disabled, keeps the whole image.
        if (crop && crop->IsEnabled()) {
            double const w = width;
            double const h = height;
            top = Edge(h * crop->Top());
            left = Edge(w * crop->Left());
            bottom = Edge(h - h * crop->Bottom());
            // Example: width 1000, left 0.1, right 0.2 gives left 100 and right 1000 - 200 = 800,
            // so the rectangle is 700 wide.
            right = Edge(w - w * crop->Right());
        }
    }

    QPainterPath path;
    // In double: edges near the int limits must not overflow when subtracted.
    path.addRect(QRectF(left, top, static_cast<double>(right) - left, static_cast<double>(bottom) - top));
    // Under a rotating transform the mapped rectangle becomes a general quadrilateral, which is
    // why a path is returned rather than a rect.
    return transform.map(path);
}

} // namespace tsr::app::helper
