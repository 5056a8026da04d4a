#include "Modules/App/Model/Items/VignetteCompositeItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cstdint>

namespace tsr::app {

namespace {

bool IsColorComponent(int value)
{
    return value >= 0 && value <= 255;
}

} // namespace

VignetteCompositeItem::VignetteCompositeItem()
    : RenderItemCommon(false, true)
{
}

void VignetteCompositeItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);

    QDomElement const color = element.firstChildElement(QStringLiteral("color"));
    if (color.isNull())
        throw XmlException(TSContentError, "Vignette color element is missing");
    int const red = GetXmlAttribute<int>(color, QStringLiteral("red"), false);
    int const green = GetXmlAttribute<int>(color, QStringLiteral("green"), false);
    int const blue = GetXmlAttribute<int>(color, QStringLiteral("blue"), false);
    // A component out of range leaves the item with the invalid colour, as QColor::setRgb
    // would, without its warning on the console.
    if (!IsColorComponent(red) || !IsColorComponent(green) || !IsColorComponent(blue)) {
        m_color = QColor();
        throw XmlException(TSContentError, "Invalid vignette color");
    }
    m_color = QColor(red, green, blue);

    m_vignetteType =
        RequireInRange(ReadValue<int>(element, QStringLiteral("type")), 0, 2, "Vignette type is invalid");
    m_horizontalStretch = ReadValue<double>(element, QStringLiteral("horizontalStretch"));
    m_verticalStretch = ReadValue<double>(element, QStringLiteral("verticalStretch"));
    m_softness = ReadValue<double>(element, QStringLiteral("softness"));
    m_curvature = ReadValue<double>(element, QStringLiteral("curvature"));
    m_opacity = ReadValue<double>(element, QStringLiteral("opacity"));
}

TSerr VignetteCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("vignetteCompositeItem"), [&] {
        WriteNestedElement(writer, QStringLiteral("color"), [&] {
            WriteXmlAttribute(writer, QStringLiteral("red"), static_cast<std::uint32_t>(m_color.red()));
            WriteXmlAttribute(writer, QStringLiteral("green"), static_cast<std::uint32_t>(m_color.green()));
            WriteXmlAttribute(writer, QStringLiteral("blue"), static_cast<std::uint32_t>(m_color.blue()));
        });
        WriteValue(writer, QStringLiteral("type"), m_vignetteType);
        WriteValue(writer, QStringLiteral("horizontalStretch"), m_horizontalStretch);
        WriteValue(writer, QStringLiteral("verticalStretch"), m_verticalStretch);
        WriteValue(writer, QStringLiteral("softness"), m_softness);
        WriteValue(writer, QStringLiteral("curvature"), m_curvature);
        WriteValue(writer, QStringLiteral("opacity"), m_opacity);
    });
}

void VignetteCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                                kvn::maths::KvRect const& canvas, double /*renderScale*/) const
{
    kvn::image::KvPixel8_RGB colour;
    colour.red = static_cast<std::uint8_t>(m_color.red());
    colour.green = static_cast<std::uint8_t>(m_color.green());
    colour.blue = static_cast<std::uint8_t>(m_color.blue());
    processor.SetVignette(colour, m_horizontalStretch, m_verticalStretch, m_softness, m_curvature, m_opacity, canvas);
}

void VignetteCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    items.push_back(std::make_shared<VignetteCompositeItem>(*this));
}

} // namespace tsr::app
