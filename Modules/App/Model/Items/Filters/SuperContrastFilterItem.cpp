/*
 * Holds the black and white levels and a channel selection, moves them through a
 * superContrastFilterItem XML element, and queues them with SetSuperContrast; the render scale is
 * not used. The selection is stored as an int, so ReadXml checks its range before storing it, and
 * queuing casts it back through ColorOrAlpha(). CopyToVector appends a copy.
 */
#include "Modules/App/Model/Items/Filters/SuperContrastFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

SuperContrastFilterItem::SuperContrastFilterItem()
    : RenderItemCommon(true, false)
{
}

SuperContrastFilterItem::SuperContrastFilterItem(double blackLevel, double whiteLevel,
                                                 kvn::image::KvChannelsToProcess colorOrAlpha)
    : RenderItemCommon(true, false)
    , m_blackLevel(blackLevel)
    , m_whiteLevel(whiteLevel)
    , m_colorOrAlpha(colorOrAlpha)
{
}

void SuperContrastFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_blackLevel = ReadValue<double>(element, QStringLiteral("blackLevel"));
    m_whiteLevel = ReadValue<double>(element, QStringLiteral("whiteLevel"));
    int const colorOrAlpha = ReadValue<int>(element, QStringLiteral("colorOrAlpha"));
    // A number outside KvChannelsAlpha to KvChannelsAll is refused with the given message instead
    // of being stored, so the cast in ColorOrAlpha() only sees checked values from files.
    // SetColorOrAlpha takes the enum itself.
    m_colorOrAlpha = RequireInRange(colorOrAlpha, kvn::image::KvChannelsAlpha, kvn::image::KvChannelsAll,
                                    "colorOrAlpha is invalid");
}

TSerr SuperContrastFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("superContrastFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("blackLevel"), m_blackLevel);
        WriteValue(writer, QStringLiteral("whiteLevel"), m_whiteLevel);
        WriteValue(writer, QStringLiteral("colorOrAlpha"), m_colorOrAlpha);
    });
}

void SuperContrastFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    processor.SetSuperContrast(m_blackLevel, m_whiteLevel, ColorOrAlpha());
}

void SuperContrastFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<SuperContrastFilterItem>(*this));
}

} // namespace tsr::app
