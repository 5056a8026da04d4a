/*
 * Holds a single colour, saves and loads it through the shared RGB colour element inside a
 * silhouetteFilterItem element, and queues it on the processor as an 8-bit RGB pixel. CopyToVector
 * appends a copy of the item.
 */
#include "Modules/App/Model/Items/Filters/SilhouetteFilterItem.h"

#include "Modules/App/Model/Items/RgbColorElement.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cstdint>

namespace tsr::app {

SilhouetteFilterItem::SilhouetteFilterItem()
    : RenderItemCommon(false, true)
{
}

SilhouetteFilterItem::SilhouetteFilterItem(QColor const& color)
    : RenderItemCommon(true, false)
    , m_color(color)
{
}

void SilhouetteFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    ReadRgbColorElement(element, m_color, "Silhouette color element is missing", "Invalid silhouette color");
}

TSerr SilhouetteFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("silhouetteFilterItem"),
                            [&] { WriteRgbColorElement(writer, m_color); });
}

void SilhouetteFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // QColor gives each channel as an int from 0 to 255, so the narrowing casts keep the value,
    // and the alpha is dropped here. For QColor(200, 30, 10) the pixel gets 200, 30, 10.
    kvn::image::KvPixel8_RGB colour;
    colour.red = static_cast<std::uint8_t>(m_color.red());
    colour.green = static_cast<std::uint8_t>(m_color.green());
    colour.blue = static_cast<std::uint8_t>(m_color.blue());
    processor.SetSilhouette(colour);
}

void SilhouetteFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<SilhouetteFilterItem>(*this));
}

} // namespace tsr::app
