/*
 * Holds a colourise hue and strength, moves them through a hueColorizeFilterItem XML element, and
 * hands both unchanged to the processor's SetHueColorize. CopyToVector appends a copy of the whole
 * item.
 */
#include "Modules/App/Model/Items/Filters/HueColorizeFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

HueColorizeFilterItem::HueColorizeFilterItem()
    : RenderItemCommon(true, false)
{
}

HueColorizeFilterItem::HueColorizeFilterItem(double hue, double strength)
    : RenderItemCommon(true, false)
    , m_hue(hue)
    , m_strength(strength)
{
}

void HueColorizeFilterItem::ReadXml(QDomElement const& element)
{
    // Flags are read in collapsed-first order, like every other filter item here except the
    // mirror.
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_hue = ReadValue<double>(element, QStringLiteral("hue"));
    m_strength = ReadValue<double>(element, QStringLiteral("strength"));
}

TSerr HueColorizeFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("hueColorizeFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("hue"), m_hue);
        WriteValue(writer, QStringLiteral("strength"), m_strength);
    });
}

// The render scale is not used, because the call takes only the hue and the strength and has no
// distance to scale.
void HueColorizeFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    processor.SetHueColorize(m_hue, m_strength);
}

void HueColorizeFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<HueColorizeFilterItem>(*this));
}

} // namespace tsr::app
