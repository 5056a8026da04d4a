/*
 * Defines the colour balance filter. Three channel gains are read from and written to XML as red,
 * green and blue, and are passed to the processor's colour balance step without checks.
 */
#include "Modules/App/Model/Items/Filters/ColorBalanceFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

// Starts enabled and open; the gains come from the member defaults.
ColorBalanceFilterItem::ColorBalanceFilterItem()
    : RenderItemCommon(true, false)
{
}

ColorBalanceFilterItem::ColorBalanceFilterItem(double red, double green, double blue)
    : RenderItemCommon(true, false)
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
{
}

void ColorBalanceFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_red = ReadValue<double>(element, QStringLiteral("red"));
    m_green = ReadValue<double>(element, QStringLiteral("green"));
    // Each channel is read on its own, and no range is imposed on any gain.
    m_blue = ReadValue<double>(element, QStringLiteral("blue"));
}

TSerr ColorBalanceFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("colorBalanceFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("red"), m_red);
        WriteValue(writer, QStringLiteral("green"), m_green);
        WriteValue(writer, QStringLiteral("blue"), m_blue);
    });
}

void ColorBalanceFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // The render scale is not used, because a per-channel gain does not depend on picture size.
    processor.SetColorBalance(m_red, m_green, m_blue);
}

void ColorBalanceFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<ColorBalanceFilterItem>(*this));
}

} // namespace tsr::app
