/*
 * Reads, writes, clones and queues the matte levels step. ReadXml reads the flags collapsed-first
 * and then the black and white levels, without a range check. WriteToXml writes under the same
 * names, and AddToImageKeyer passes both levels unchanged.
 */
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app {

AlphaSuperContrastKeyItem::AlphaSuperContrastKeyItem()
    : RenderItemCommon(true, false)
{
}

AlphaSuperContrastKeyItem::AlphaSuperContrastKeyItem(double blackLevel, double whiteLevel)
    : RenderItemCommon(true, false)
    , m_blackLevel(blackLevel)
    , m_whiteLevel(whiteLevel)
{
}

void AlphaSuperContrastKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blackLevel = ReadValue<double>(element, QStringLiteral("blackLevel"));
    m_whiteLevel = ReadValue<double>(element, QStringLiteral("whiteLevel"));
}

TSerr AlphaSuperContrastKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("alphaSuperContrastKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("blackLevel"), m_blackLevel);
        WriteValue(writer, QStringLiteral("whiteLevel"), m_whiteLevel);
    });
}

// The levels are fractions rather than distances, so the render scale has no part in them.
void AlphaSuperContrastKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    keyer.SetAlphaSuperContrast(m_blackLevel, m_whiteLevel);
}

void AlphaSuperContrastKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    // The copy carries the same id, flags and levels as the original.
    items.push_back(std::make_shared<AlphaSuperContrastKeyItem>(*this));
}

} // namespace tsr::app
