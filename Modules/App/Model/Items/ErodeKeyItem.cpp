/*
 * Defines the erode key item. It reads and writes a direction and a distance as XML, and at render
 * time hands the keyer the direction with the distance clamped to what the source picture can use.
 */
#include "Modules/App/Model/Items/ErodeKeyItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

#include <algorithm>
#include <climits>

namespace tsr::app {

// Starts enabled and open, with direction 0 and distance 0.
ErodeKeyItem::ErodeKeyItem()
    : RenderItemCommon(true, false)
{
}

ErodeKeyItem::ErodeKeyItem(kvn::image::KvWhiteErodeDirection direction, int distance)
    : RenderItemCommon(true, false)
    , m_direction(direction)
    , m_distance(distance)
{
}

void ErodeKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    // Rejects directions outside 0 to 2. The distance is taken unchecked and is limited only when
    // rendering.
    m_direction =
        RequireInRange(ReadValue<int>(element, QStringLiteral("direction")), 0, 2, "erode direction is invalid");
    m_distance = ReadValue<int>(element, QStringLiteral("distance"));
}

TSerr ErodeKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("erodeKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("direction"), m_direction);
        WriteValue(writer, QStringLiteral("distance"), m_distance);
    });
}

void ErodeKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    // Only a distance beyond the picture is limited; a negative one still goes to the keyer,
    // which refuses it.
    unsigned int const limit = EngineDistanceLimit(keyer.SourceImage(), keyer.DownsampleFactor());
    // Caps the unsigned limit at INT_MAX before the cast, so the limit cannot wrap to a negative
    // int.
    int const largest = static_cast<int>(std::min<unsigned int>(limit, INT_MAX));
    // With no source picture the limit is 0, so any positive distance becomes 0. If the larger
    // side is 960 and the downsample value is 0.5, the limit is 1920: 5000 becomes 1920 and 40
    // passes.
    keyer.SetWhiteErode(ErodeDirection(), std::min(m_distance, largest));
}

void ErodeKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    items.push_back(std::make_shared<ErodeKeyItem>(*this));
}

} // namespace tsr::app
