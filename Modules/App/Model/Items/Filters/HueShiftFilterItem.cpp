/*
 * Holds a hue rotation and its strength, moves them through a hueShiftFilterItem XML element, and
 * passes both straight to SetHueShift when queued. CopyToVector appends a copy of the item.
 */
#include "Modules/App/Model/Items/Filters/HueShiftFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

HueShiftFilterItem::HueShiftFilterItem()
    : RenderItemCommon(true, false)
{
}

HueShiftFilterItem::HueShiftFilterItem(double hue, double strength)
    : RenderItemCommon(true, false)
    , m_hue(hue)
    , m_strength(strength)
{
}

void HueShiftFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_hue = ReadValue<double>(element, QStringLiteral("hue"));
    m_strength = ReadValue<double>(element, QStringLiteral("strength"));
}

TSerr HueShiftFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("hueShiftFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("hue"), m_hue);
        WriteValue(writer, QStringLiteral("strength"), m_strength);
    });
}

// The call takes no distance, so the render scale has nothing to act on and is ignored.
void HueShiftFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    processor.SetHueShift(m_hue, m_strength);
}

void HueShiftFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<HueShiftFilterItem>(*this));
}

} // namespace tsr::app
