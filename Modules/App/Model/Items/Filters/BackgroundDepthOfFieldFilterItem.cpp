/*
 * Defines the background depth-of-field filter item on top of the shared depth-of-field base. It
 * writes the shared fields under its own element name and adds nothing to the layer's image
 * processor.
 */
#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"

namespace tsr::app {

// Uses the base default: collapsed and off, with origin 0.5, 0.5, angle 90, blur 20 and range 0.5.
BackgroundDepthOfFieldFilterItem::BackgroundDepthOfFieldFilterItem() = default;

BackgroundDepthOfFieldFilterItem::BackgroundDepthOfFieldFilterItem(kvn::image::KvDepthOfFieldType type,
                                                                   QPointF const& origin, double angle,
                                                                   unsigned int blur, double spread, double range,
                                                                   double transparency)
    : DepthOfFieldItemCommon(type, origin, angle, blur, spread, range, transparency)
{
}

TSerr BackgroundDepthOfFieldFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    // It has the same fields as the composite depth-of-field item, and only this element name
    // tells the two apart.
    return WriteDepthOfField(writer, QStringLiteral("backgroundDepthOfFieldFilterItem"));
}

void BackgroundDepthOfFieldFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& /*processor*/,
                                                           double /*renderScale*/) const
{
    // Drawn on the composited canvas by the render pipeline, never inside a layer's filter pass.
}

void BackgroundDepthOfFieldFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<BackgroundDepthOfFieldFilterItem>(*this));
}

} // namespace tsr::app
