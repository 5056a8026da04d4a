/*
 * Holds one transparency value, moves it through a transparencyFilterItem XML element, and when
 * queued converts it to an opacity for SetOpacity; the render scale is not used. CopyToVector
 * appends a copy.
 */
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

TransparencyFilterItem::TransparencyFilterItem()
    : RenderItemCommon(true, false)
{
}

TransparencyFilterItem::TransparencyFilterItem(double transparency)
    : RenderItemCommon(true, false)
    , m_transparency(transparency)
{
}

void TransparencyFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_transparency = ReadValue<double>(element, QStringLiteral("transparency"));
}

TSerr TransparencyFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("transparencyFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("transparency"), m_transparency);
    });
}

void TransparencyFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // Transparency and opacity are complements: 0.25 becomes an opacity of 0.75, and 0 becomes 1.
    // Nothing here clamps the value first.
    processor.SetOpacity(1.0 - m_transparency);
}

void TransparencyFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<TransparencyFilterItem>(*this));
}

} // namespace tsr::app
