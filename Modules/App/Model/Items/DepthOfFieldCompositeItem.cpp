/*
 * Defines the effect-list depth-of-field item. Construction and XML writing go through the shared
 * depth-of-field base, and the item adds no work to the image processor.
 */
#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"

namespace tsr::app {

// Takes the base default: collapsed and off, with the base's member values.
DepthOfFieldCompositeItem::DepthOfFieldCompositeItem() = default;

DepthOfFieldCompositeItem::DepthOfFieldCompositeItem(kvn::image::KvDepthOfFieldType type, QPointF const& origin,
                                                     double angle, unsigned int blur, double spread, double range,
                                                     double transparency)
    : DepthOfFieldItemCommon(type, origin, angle, blur, spread, range, transparency)
{
}

TSerr DepthOfFieldCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    // This element name is what tells the item apart from the background filter item, which writes
    // the same fields.
    return WriteDepthOfField(writer, QStringLiteral("depthOfFieldCompositeItem"));
}

// Queues nothing, since the render pipeline draws depth of field in a step of its own.
void DepthOfFieldCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& /*processor*/,
                                                    kvn::maths::KvRect const& /*canvas*/,
                                                    double /*renderScale*/) const
{
}

void DepthOfFieldCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    items.push_back(std::make_shared<DepthOfFieldCompositeItem>(*this));
}

} // namespace tsr::app
