#include "Modules/App/Model/Items/Filters/DefocusFilterItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <algorithm>

namespace tsr::app {

DefocusFilterItem::DefocusFilterItem()
    : RenderItemCommon(true, true)
{
}

DefocusFilterItem::DefocusFilterItem(unsigned int blur, double bloom)
    : RenderItemCommon(true, true)
    , m_blur(blur)
    , m_bloom(bloom)
{
}

void DefocusFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blur = ReadValue<unsigned int>(element, QStringLiteral("blur"));
    m_bloom = ReadValue<double>(element, QStringLiteral("bloom"));
}

TSerr DefocusFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("defocusFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("bloom"), m_bloom);
    });
}

void DefocusFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const
{
    // The engine scales the radius by its own preview factor; the render scale only widens the soft
    // edge of its blur. A radius from a file is kept inside the picture.
    unsigned int const limit = EngineDistanceLimit(processor.SourceImage(), processor.DownsampleFactor());
    processor.SetDefocus(std::min(m_blur, limit), m_bloom, renderScale);
}

void DefocusFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<DefocusFilterItem>(*this));
}

} // namespace tsr::app
