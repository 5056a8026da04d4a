/*
 * Reads, writes, clones and queues the matte crop step, with four margins named left, right,
 * bottom and top. ReadXml reads the flags collapsed-first and then the margins, without a check.
 * WriteToXml writes the same names in the same order.
 */
#include "Modules/App/Model/Items/CropKeyItem.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app {

CropKeyItem::CropKeyItem()
    : RenderItemCommon(true, false)
{
}

CropKeyItem::CropKeyItem(double left, double right, double bottom, double top)
    : RenderItemCommon(true, false)
    , m_left(left)
    , m_right(right)
    , m_bottom(bottom)
    , m_top(top)
{
}

void CropKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_left = ReadValue<double>(element, QStringLiteral("left"));
    m_right = ReadValue<double>(element, QStringLiteral("right"));
    m_bottom = ReadValue<double>(element, QStringLiteral("bottom"));
    m_top = ReadValue<double>(element, QStringLiteral("top"));
}

TSerr CropKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("cropKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("left"), m_left);
        WriteValue(writer, QStringLiteral("right"), m_right);
        WriteValue(writer, QStringLiteral("bottom"), m_bottom);
        WriteValue(writer, QStringLiteral("top"), m_top);
    });
}

// The margins go to the keyer unscaled; renderScale is ignored.
void CropKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    // The keyer takes the margins clockwise from the left, not in the order they are stored.
    keyer.SetAlphaCrop(m_left, m_top, m_right, m_bottom);
}

void CropKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    // The copy constructor gives the clone the same id, flags and margins.
    items.push_back(std::make_shared<CropKeyItem>(*this));
}

} // namespace tsr::app
