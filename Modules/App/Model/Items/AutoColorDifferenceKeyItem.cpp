/*
 * Reads, writes, clones and queues the colour-difference key. ReadXml reads the flags
 * enabled-first. It then reads the key colour, accepted only from 0 to 2, and three doubles with
 * no range check. Last comes the detected colour, accepted only as 1 or 2. WriteToXml writes the
 * same five names, and only the first four values reach the keyer.
 */
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

namespace tsr::app {

AutoColorDifferenceKeyItem::AutoColorDifferenceKeyItem()
    : RenderItemCommon(true, false)
{
}

AutoColorDifferenceKeyItem::AutoColorDifferenceKeyItem(kvn::image::KvKeyColor keyColor, double keyDetail,
                                                       double greyDetail, double greyThreshold)
    : RenderItemCommon(true, false)
    , m_keyColor(keyColor)
    , m_keyDetail(keyDetail)
    , m_greyDetail(greyDetail)
    , m_greyThreshold(greyThreshold)
{
}

void AutoColorDifferenceKeyItem::ReadXml(QDomElement const& element)
{
    // Enabled-first, unlike the collapsed-first order of the other key items shown; the order must
    // match what the file holds.
    ReadFlags(element, FlagOrder::EnabledFirst);
    // The colour is stored as an int, and the KeyColor getter casts it back to KvKeyColor.
    m_keyColor = RequireInRange(ReadValue<int>(element, QStringLiteral("keyColor")), 0, 2, "keyColor is invalid");
    m_keyDetail = ReadValue<double>(element, QStringLiteral("keyDetail"));
    m_greyDetail = ReadValue<double>(element, QStringLiteral("greyDetail"));
    m_greyThreshold = ReadValue<double>(element, QStringLiteral("greyThreshold"));
    // A detected colour is green or blue, never automatic.
    m_autoKeyColor =
        RequireInRange(ReadValue<int>(element, QStringLiteral("autoKeyColor")), 1, 2, "autoKeyColor is invalid");
}

TSerr AutoColorDifferenceKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("autoColorDifferenceKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("keyColor"), m_keyColor);
        WriteValue(writer, QStringLiteral("keyDetail"), m_keyDetail);
        WriteValue(writer, QStringLiteral("greyDetail"), m_greyDetail);
        WriteValue(writer, QStringLiteral("greyThreshold"), m_greyThreshold);
        // autoKeyColor is written last, after the four values that AddToImageKeyer uses.
        WriteValue(writer, QStringLiteral("autoKeyColor"), m_autoKeyColor);
    });
}

void AutoColorDifferenceKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    // Passes the key colour as set, so 0 goes through as it is, along with the two details and the
    // threshold; the render scale and autoKeyColor are not used.
    keyer.SetAutoColorDifferenceKey(KeyColor(), m_keyDetail, m_greyDetail, m_greyThreshold);
}

void AutoColorDifferenceKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    items.push_back(std::make_shared<AutoColorDifferenceKeyItem>(*this));
}

} // namespace tsr::app
