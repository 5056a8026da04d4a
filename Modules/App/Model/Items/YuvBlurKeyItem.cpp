/*
 * Reads and writes a YUV blur radius and blur type. It hands both to the keyer, with the radius
 * clamped to the limit the engine accepts for the keyer's source image and downsample factor.
 */
#include "Modules/App/Model/Items/YuvBlurKeyItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app {

YuvBlurKeyItem::YuvBlurKeyItem()
    : RenderItemCommon(true, false)
{
}

YuvBlurKeyItem::YuvBlurKeyItem(double radius, kvn::image::KvYUVBlurType blurType)
    : RenderItemCommon(true, false)
    , m_radius(radius)
    , m_blurType(blurType)
{
}

void YuvBlurKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    // The radius is saved under the name "blur", and WriteToXml uses the same name.
    m_radius = ReadValue<double>(element, QStringLiteral("blur"));
    // Only types 0 to 3 pass RequireInRange before they are stored.
    m_blurType = RequireInRange(ReadValue<int>(element, QStringLiteral("blurType")), 0, 3, "m_blurType is invalid");
}

TSerr YuvBlurKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("yuvBlurKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("blur"), m_radius);
        WriteValue(writer, QStringLiteral("blurType"), m_blurType);
    });
}

void YuvBlurKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    // The keyer scales the radius by its own preview factor; the render scale plays no part.
    unsigned int const limit = EngineDistanceLimit(keyer.SourceImage(), keyer.DownsampleFactor());
    // A negative radius becomes 0, and a radius above the engine limit becomes the limit, before
    // the keyer sees it.
    keyer.SetYUVBlur(ToIntegerInRange<unsigned int>(m_radius, 0, limit), BlurType());
}

void YuvBlurKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    // The new item is a copy carrying the radius and type.
    items.push_back(std::make_shared<YuvBlurKeyItem>(*this));
}

} // namespace tsr::app
