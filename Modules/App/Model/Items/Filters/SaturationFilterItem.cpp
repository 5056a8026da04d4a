/*
 * Holds one saturation factor, moves it through a saturationFilterItem XML element, and hands it
 * unchanged to SetSaturation; the render scale is not used. CopyToVector appends a copy of the
 * item.
 */
#include "Modules/App/Model/Items/Filters/SaturationFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

SaturationFilterItem::SaturationFilterItem()
    : RenderItemCommon(true, false)
{
}

SaturationFilterItem::SaturationFilterItem(double saturation)
    : RenderItemCommon(true, false)
    , m_saturation(saturation)
{
}

void SaturationFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_saturation = ReadValue<double>(element, QStringLiteral("saturation"));
}

TSerr SaturationFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("saturationFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("saturation"), m_saturation);
    });
}

void SaturationFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // Nothing clamps the factor here, so a value of 1.5 from a file or a setter reaches the engine
    // as 1.5.
    processor.SetSaturation(m_saturation);
}

void SaturationFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<SaturationFilterItem>(*this));
}

} // namespace tsr::app
