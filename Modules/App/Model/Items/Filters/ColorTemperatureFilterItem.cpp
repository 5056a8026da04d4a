/*
 * Defines the colour temperature filter. One temperature value in kelvin is read from and written
 * to XML, then handed unchanged to the processor at render time.
 */
#include "Modules/App/Model/Items/Filters/ColorTemperatureFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

ColorTemperatureFilterItem::ColorTemperatureFilterItem()
    : RenderItemCommon(true, false)
{
}

// Builds an enabled, open item for the given temperature.
ColorTemperatureFilterItem::ColorTemperatureFilterItem(double temperatureShift)
    : RenderItemCommon(true, false)
    , m_temperatureShift(temperatureShift)
{
}

void ColorTemperatureFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    // The value is not range-checked, so any number in the file is kept.
    m_temperatureShift = ReadValue<double>(element, QStringLiteral("temperatureShift"));
}

TSerr ColorTemperatureFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("colorTemperatureFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("temperatureShift"), m_temperatureShift);
    });
}

void ColorTemperatureFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                                     double /*renderScale*/) const
{
    // The render scale is unused, because the shift is the same at any picture size.
    processor.SetColorTemperature(m_temperatureShift);
}

void ColorTemperatureFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<ColorTemperatureFilterItem>(*this));
}

} // namespace tsr::app
