/*
 * Holds two mirror switches, reads and writes them as a mirrorFilterItem XML element, and passes
 * them to SetMirror when queued; the render scale plays no part. CopyToVector appends a copy.
 */
#include "Modules/App/Model/Items/Filters/MirrorFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

MirrorFilterItem::MirrorFilterItem()
    : RenderItemCommon(true, false)
{
}

MirrorFilterItem::MirrorFilterItem(bool horizontal, bool vertical)
    : RenderItemCommon(true, false)
    , m_horizontal(horizontal)
    , m_vertical(vertical)
{
}

void MirrorFilterItem::ReadXml(QDomElement const& element)
{
    // Unlike the other filter items here, the flags are read in enabled-first order, and this
    // order has to match how the flags stand in the element.
    ReadFlags(element, FlagOrder::EnabledFirst);
    m_horizontal = ReadValue<bool>(element, QStringLiteral("horizontal"));
    m_vertical = ReadValue<bool>(element, QStringLiteral("vertical"));
}

TSerr MirrorFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("mirrorFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("horizontal"), m_horizontal);
        WriteValue(writer, QStringLiteral("vertical"), m_vertical);
    });
}

void MirrorFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    processor.SetMirror(m_horizontal, m_vertical);
}

void MirrorFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<MirrorFilterItem>(*this));
}

} // namespace tsr::app
