/*
 * Holds a vignette's colour, preset type and shape values, loads and saves them as one item
 * element, and passes them to the image processor when compositing. ReadXml requires a colour
 * element and checks the type against 0 to 2. It takes the remaining values as they are read.
 * WriteToXml emits the same names, so a saved item loads back with equal values.
 */
#include "Modules/App/Model/Items/VignetteCompositeItem.h"

#include "Modules/App/Model/Items/RgbColorElement.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cstdint>

namespace tsr::app {

VignetteCompositeItem::VignetteCompositeItem()
    : RenderItemCommon(false, true)
{
}

void VignetteCompositeItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);

    // A colour element that is missing or unreadable is reported through ReadRgbColorElement, each
    // case with its own message.
    ReadRgbColorElement(element, m_color, "Vignette color element is missing", "Invalid vignette color");

    // Only 0, 1 and 2 pass. The stored int is later cast back to KvVignetteType by VignetteType().
    m_vignetteType =
        RequireInRange(ReadValue<int>(element, QStringLiteral("type")), 0, 2, "Vignette type is invalid");
    // Stretches, softness, curvature and opacity are taken as read, with no range check.
    m_horizontalStretch = ReadValue<double>(element, QStringLiteral("horizontalStretch"));
    m_verticalStretch = ReadValue<double>(element, QStringLiteral("verticalStretch"));
    m_softness = ReadValue<double>(element, QStringLiteral("softness"));
    m_curvature = ReadValue<double>(element, QStringLiteral("curvature"));
    m_opacity = ReadValue<double>(element, QStringLiteral("opacity"));
}

TSerr VignetteCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("vignetteCompositeItem"), [&] {
        WriteRgbColorElement(writer, m_color);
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
    // QColor gives each channel as 0 to 255, so the narrowing cast keeps the value. Alpha is never
    // passed on.
    colour.red = static_cast<std::uint8_t>(m_color.red());
    colour.green = static_cast<std::uint8_t>(m_color.green());
    colour.blue = static_cast<std::uint8_t>(m_color.blue());
    // The canvas rectangle is passed on as given and renderScale is ignored, so the vignette's
    // extent depends on the canvas alone.
    processor.SetVignette(colour, m_horizontalStretch, m_verticalStretch, m_softness, m_curvature, m_opacity, canvas);
}

void VignetteCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    // The copy constructor carries the colour, type and every shape value into the new item.
    items.push_back(std::make_shared<VignetteCompositeItem>(*this));
}

} // namespace tsr::app
