#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

BlurFilterItem::BlurFilterItem()
    : RenderItemCommon(true, false)
{
}

BlurFilterItem::BlurFilterItem(double radius)
    : RenderItemCommon(true, false)
    , m_radius(radius)
{
}

void BlurFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_radius = ReadValue<double>(element, QStringLiteral("blur"));
}

TSerr BlurFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("blurFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_radius);
    });
}

void BlurFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const
{
    // Scaled to the picture here, truncated, and scaled again by the processor's preview factor. A
    // negative radius from a file blurs nothing rather than wrapping round to a huge one.
    unsigned int const limit = EngineDistanceLimit(processor.SourceImage(), processor.DownsampleFactor());
    unsigned int const radius = ToIntegerInRange<unsigned int>(m_radius * renderScale, 0, limit);
    processor.SetStackBlur(radius, true, true, kvn::image::KvChannelsAll);
}

void BlurFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<BlurFilterItem>(*this));
}

} // namespace tsr::app
