/*
 * Reads, writes, clones and queues the bleach-bypass effect. Unlike the key items, its
 * constructors pass true for both RenderItemCommon flags. ReadXml reads the flags collapsed-first
 * and then contrast, saturation and strength, with no range check. WriteToXml uses the same names
 * and order.
 */
#include "Modules/App/Model/Items/BleachBypassCompositeItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

BleachBypassCompositeItem::BleachBypassCompositeItem()
    : RenderItemCommon(true, true)
{
}

BleachBypassCompositeItem::BleachBypassCompositeItem(double contrast, double saturation, double strength)
    : RenderItemCommon(true, true)
    , m_contrast(contrast)
    , m_saturation(saturation)
    , m_strength(strength)
{
}

void BleachBypassCompositeItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_contrast = ReadValue<double>(element, QStringLiteral("contrast"));
    m_saturation = ReadValue<double>(element, QStringLiteral("saturation"));
    m_strength = ReadValue<double>(element, QStringLiteral("strength"));
}

TSerr BleachBypassCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("bleachBypassCompositeItem"), [&] {
        WriteValue(writer, QStringLiteral("contrast"), m_contrast);
        WriteValue(writer, QStringLiteral("saturation"), m_saturation);
        WriteValue(writer, QStringLiteral("strength"), m_strength);
    });
}

// The effect depends only on its three values, so the canvas rectangle and the render scale are
// unused.
void BleachBypassCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                                    kvn::maths::KvRect const& /*canvas*/,
                                                    double /*renderScale*/) const
{
    processor.SetBleachBypass(m_contrast, m_saturation, m_strength);
}

void BleachBypassCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    // The clone carries the same id, flags and three values as the original.
    items.push_back(std::make_shared<BleachBypassCompositeItem>(*this));
}

} // namespace tsr::app
