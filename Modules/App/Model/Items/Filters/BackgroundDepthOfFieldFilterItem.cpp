#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"

namespace tsr::app {

BackgroundDepthOfFieldFilterItem::BackgroundDepthOfFieldFilterItem()
    : RenderItemCommon(false, true)
{
}

BackgroundDepthOfFieldFilterItem::BackgroundDepthOfFieldFilterItem(kvn::image::KvDepthOfFieldType type,
                                                                   QPointF const& origin, double angle,
                                                                   unsigned int blur, double spread, double range,
                                                                   double transparency)
    : RenderItemCommon(true, false)
    , m_type(type)
    , m_origin(origin)
    , m_angle(angle)
    , m_blur(blur)
    , m_spread(spread)
    , m_range(range)
    , m_transparency(transparency)
{
}

void BackgroundDepthOfFieldFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);

    // Files without a readable shape take the focus line.
    try {
        m_type = ReadValue<int>(element, QStringLiteral("type"));
    } catch (XmlException const&) {
        m_type = 0;
    }

    QDomElement const origin = element.firstChildElement(QStringLiteral("origin"));
    if (origin.isNull())
        throw XmlException(TSContentError, "Depth of Field origin element is missing");
    // Both coordinates or neither.
    double const x = ReadValue<double>(origin, QStringLiteral("x"));
    double const y = ReadValue<double>(origin, QStringLiteral("y"));
    m_origin = QPointF(x, y);

    m_angle = ReadValue<double>(element, QStringLiteral("angle"));
    m_blur = ReadValue<unsigned int>(element, QStringLiteral("blur"));
    m_spread = ReadValue<double>(element, QStringLiteral("spread"));
    m_range = ReadValue<double>(element, QStringLiteral("range"));
    m_transparency = ReadValue<double>(element, QStringLiteral("transparency"));
}

TSerr BackgroundDepthOfFieldFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("backgroundDepthOfFieldFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("type"), m_type);
        WriteNestedElement(writer, QStringLiteral("origin"), [&] {
            WriteValue(writer, QStringLiteral("x"), m_origin.x());
            WriteValue(writer, QStringLiteral("y"), m_origin.y());
        });
        WriteValue(writer, QStringLiteral("angle"), m_angle);
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("spread"), m_spread);
        WriteValue(writer, QStringLiteral("range"), m_range);
        WriteValue(writer, QStringLiteral("transparency"), m_transparency);
    });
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
