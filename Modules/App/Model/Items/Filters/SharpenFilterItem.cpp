#include "Modules/App/Model/Items/Filters/SharpenFilterItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

SharpenFilterItem::SharpenFilterItem()
    : RenderItemCommon(true, false)
{
}

SharpenFilterItem::SharpenFilterItem(int blur, double sharpness, double threshold)
    : RenderItemCommon(true, false)
    , m_blur(blur)
    , m_sharpness(sharpness)
    , m_threshold(threshold)
{
}

void SharpenFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blur = ReadValue<int>(element, QStringLiteral("blur"));
    m_sharpness = ReadValue<double>(element, QStringLiteral("sharpness"));
    m_threshold = ReadValue<double>(element, QStringLiteral("threshold"));
}

TSerr SharpenFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("sharpenFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("sharpness"), m_sharpness);
        WriteValue(writer, QStringLiteral("threshold"), m_threshold);
    });
}

void SharpenFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const
{
    // The engine scales the radius by its own preview factor; the render scale only widens the soft
    // edge of its blur. A radius from a file is kept inside the picture, a negative one blurs nothing.
    unsigned int const limit = EngineDistanceLimit(processor.SourceImage(), processor.DownsampleFactor());
    unsigned int const radius = ToIntegerInRange<unsigned int>(static_cast<double>(m_blur), 0, limit);
    processor.SetSharpen(radius, m_sharpness, m_threshold, renderScale);
}

void SharpenFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<SharpenFilterItem>(*this));
}

} // namespace tsr::app
