/*
 * Loads, saves, copies and renders the tint item, which starts disabled and collapsed. A load
 * reads its flags with the collapsed attribute first, then the type and the strength. A write puts
 * both inside a tintCompositeItem element.
 */
#include "Modules/App/Model/Items/TintCompositeItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

TintCompositeItem::TintCompositeItem()
    : RenderItemCommon(false, true)
{
}

void TintCompositeItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    // Every kind the item can be given and the engine knows reads back, the tone tables too.
    m_tintType = RequireInRange(ReadValue<int>(element, QStringLiteral("type")), 0, 10, "Tint type is invalid");
    // A type outside 0..10 fails the load before the strength is read, so the strength keeps its
    // earlier value.
    m_strength = ReadValue<double>(element, QStringLiteral("strength"));
}

TSerr TintCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("tintCompositeItem"), [&] {
        WriteValue(writer, QStringLiteral("type"), m_tintType);
        WriteValue(writer, QStringLiteral("strength"), m_strength);
    });
}

void TintCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                            kvn::maths::KvRect const& /*canvas*/, double /*renderScale*/) const
{
    // Only the type and the strength reach the engine; the canvas and the render scale are unused.
    processor.SetTint(TintType(), m_strength);
}

void TintCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    items.push_back(std::make_shared<TintCompositeItem>(*this));
}

} // namespace tsr::app
