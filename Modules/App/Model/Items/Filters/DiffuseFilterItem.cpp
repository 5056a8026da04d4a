/*
 * Stores a diffuse glow's blur radius and opacity, reads and writes them as a diffuseFilterItem
 * XML element, and queues the glow on an image processor with the radius capped by
 * EngineDistanceLimit. CopyToVector appends a copy, so a filter list can be cloned item by item.
 */
#include "Modules/App/Model/Items/Filters/DiffuseFilterItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <algorithm>

namespace tsr::app {

DiffuseFilterItem::DiffuseFilterItem()
    : RenderItemCommon(true, true)
{
}

DiffuseFilterItem::DiffuseFilterItem(unsigned int blur, double opacity)
    : RenderItemCommon(true, true)
    , m_blur(blur)
    , m_opacity(opacity)
{
}

void DiffuseFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blur = ReadValue<unsigned int>(element, QStringLiteral("blur"));
    m_opacity = ReadValue<double>(element, QStringLiteral("opacity"));
}

TSerr DiffuseFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("diffuseFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("opacity"), m_opacity);
    });
}

void DiffuseFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const
{
    // As for the defocus: the engine scales the radius, the render scale widens the soft edge.
    unsigned int const limit = EngineDistanceLimit(processor.SourceImage(), processor.DownsampleFactor());
    // The radius is capped, never rejected. With a stored blur of 500 and a limit of 120, the
    // engine gets 120 while the stored value stays 500.
    processor.SetDiffuse(std::min(m_blur, limit), m_opacity, renderScale);
}

void DiffuseFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<DiffuseFilterItem>(*this));
}

} // namespace tsr::app
