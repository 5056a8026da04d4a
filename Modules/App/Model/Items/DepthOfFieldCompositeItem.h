/*
 * Declares the effect-list depth-of-field item. Its values, reading and writing come from the
 * shared depth-of-field base, and it adds only the element name, the composite type tag and the
 * list copy.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/DepthOfFieldItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QPointF>

namespace tsr::app {

// Depth of field on the canvas picture, from the effect list.
class DepthOfFieldCompositeItem : public DepthOfFieldItemCommon<AbstractCompositeItem> {
public:
    DepthOfFieldCompositeItem();
    // Builds an enabled, open item from explicit values; the blur is in full-size pixels.
    DepthOfFieldCompositeItem(kvn::image::KvDepthOfFieldType type, QPointF const& origin, double angle,
                              unsigned int blur, double spread, double range, double transparency);

    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemDepthOfField; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;
};

} // namespace tsr::app
