/*
 * Loads, saves and copies the light spill key item, which starts enabled and not collapsed. It
 * holds a blur and a blend mode for a compositing step of its own. Adding it to the keyer queues
 * nothing.
 */
#include "Modules/App/Model/Items/LightSpillKeyItem.h"

namespace tsr::app {

LightSpillKeyItem::LightSpillKeyItem()
    : RenderItemCommon(true, false)
{
}

LightSpillKeyItem::LightSpillKeyItem(double blur, kvn::image::KvBlendMode blendMode)
    : RenderItemCommon(true, false)
    , m_blur(blur)
    , m_blendMode(blendMode)
{
}

void LightSpillKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blur = ReadValue<double>(element, QStringLiteral("blur"));
    // Blend modes 0 to 12 are accepted; the blur is stored before this check can fail.
    m_blendMode = RequireInRange(ReadValue<int>(element, QStringLiteral("blendMode")), 0, 12, "blendmode is invalid");
}

TSerr LightSpillKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("lightSpillKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("blendMode"), m_blendMode);
    });
}

void LightSpillKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& /*keyer*/, double /*renderScale*/) const
{
}

void LightSpillKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    items.push_back(std::make_shared<LightSpillKeyItem>(*this));
}

} // namespace tsr::app
