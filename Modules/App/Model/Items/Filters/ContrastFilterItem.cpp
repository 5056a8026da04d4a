/*
 * Defines the contrast filter. One contrast factor is read from and written to XML, and at render
 * time it is applied to the colour bytes only.
 */
#include "Modules/App/Model/Items/Filters/ContrastFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

ContrastFilterItem::ContrastFilterItem()
    : RenderItemCommon(true, false)
{
}

ContrastFilterItem::ContrastFilterItem(double contrast)
    : RenderItemCommon(true, false)
    , m_contrast(contrast)
{
}

void ContrastFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_contrast = ReadValue<double>(element, QStringLiteral("contrast"));
}

TSerr ContrastFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("contrastFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("contrast"), m_contrast);
    });
}

void ContrastFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // The channel selection is fixed to colour, so unlike the brightness filter this item has no
    // channel choice to store or read.
    processor.SetContrast(m_contrast, kvn::image::KvChannelsColour);
}

void ContrastFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<ContrastFilterItem>(*this));
}

} // namespace tsr::app
