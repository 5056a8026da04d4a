#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app {

AlphaBlurKeyItem::AlphaBlurKeyItem()
    : RenderItemCommon(true, false)
{
}

AlphaBlurKeyItem::AlphaBlurKeyItem(double radius)
    : RenderItemCommon(true, false)
    , m_radius(radius)
{
}

void AlphaBlurKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_radius = ReadValue<double>(element, QStringLiteral("blur"));
}

TSerr AlphaBlurKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("alphaBlurKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_radius);
    });
}

void AlphaBlurKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const
{
    // The scaled radius is truncated here and scaled again by the keyer's own preview factor. A
    // negative radius from a file blurs nothing rather than wrapping round to a huge one.
    unsigned int const limit = EngineDistanceLimit(keyer.SourceImage(), keyer.DownsampleFactor());
    keyer.SetAlphaStackBlur(ToIntegerInRange<unsigned int>(renderScale * m_radius, 0, limit), true, true);
}

void AlphaBlurKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    items.push_back(std::make_shared<AlphaBlurKeyItem>(*this));
}

} // namespace tsr::app
