/*
 * Loads, saves, copies and renders the three-strip colour item, which starts enabled and
 * collapsed. A read takes its flags with the collapsed attribute first, then the three strengths.
 * A write puts the strengths in the same order inside a threeStripColorCompositeItem element.
 */
#include "Modules/App/Model/Items/ThreeStripColorCompositeItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

ThreeStripColorCompositeItem::ThreeStripColorCompositeItem()
    : RenderItemCommon(true, true)
{
}

ThreeStripColorCompositeItem::ThreeStripColorCompositeItem(double redStrength, double greenStrength,
                                                           double blueStrength)
    : RenderItemCommon(true, true)
    , m_redStrength(redStrength)
    , m_greenStrength(greenStrength)
    , m_blueStrength(blueStrength)
{
}

void ThreeStripColorCompositeItem::ReadXml(QDomElement const& element)
{
    // Each strength is stored as soon as it reads, so a failure at green leaves red new and blue
    // old.
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_redStrength = ReadValue<double>(element, QStringLiteral("redStrength"));
    m_greenStrength = ReadValue<double>(element, QStringLiteral("greenStrength"));
    m_blueStrength = ReadValue<double>(element, QStringLiteral("blueStrength"));
}

TSerr ThreeStripColorCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("threeStripColorCompositeItem"), [&] {
        WriteValue(writer, QStringLiteral("redStrength"), m_redStrength);
        WriteValue(writer, QStringLiteral("greenStrength"), m_greenStrength);
        WriteValue(writer, QStringLiteral("blueStrength"), m_blueStrength);
    });
}

// The canvas and the render scale are not used; the look is set from the three strengths alone.
void ThreeStripColorCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                                       kvn::maths::KvRect const& /*canvas*/,
                                                       double /*renderScale*/) const
{
    processor.SetThreeStripColor(m_redStrength, m_greenStrength, m_blueStrength);
}

void ThreeStripColorCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    // The copy keeps this item's id, flags and strengths.
    items.push_back(std::make_shared<ThreeStripColorCompositeItem>(*this));
}

} // namespace tsr::app
