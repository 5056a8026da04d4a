#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/DepthOfFieldItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QPointF>

namespace tsr::app {

// Depth of field behind the foreground, held by a background or extra layer and drawn on the
// canvas right after that layer is composited.
class BackgroundDepthOfFieldFilterItem : public DepthOfFieldItemCommon<AbstractFilterItem> {
public:
    BackgroundDepthOfFieldFilterItem();
    BackgroundDepthOfFieldFilterItem(kvn::image::KvDepthOfFieldType type, QPointF const& origin, double angle,
                                     unsigned int blur, double spread, double range, double transparency);

    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemBackgroundDepthOfField; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;
};

} // namespace tsr::app
