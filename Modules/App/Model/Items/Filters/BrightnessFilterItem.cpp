/*
 * Defines the brightness filter. A brightness value and a channel selection are read from and
 * written to XML, then passed unchanged to the processor's brightness step at render time.
 */
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

// Starts enabled and open, with brightness 0 on the colour channels.
BrightnessFilterItem::BrightnessFilterItem()
    : RenderItemCommon(true, false)
{
}

BrightnessFilterItem::BrightnessFilterItem(double brightness, kvn::image::KvChannelsToProcess colorOrAlpha)
    : RenderItemCommon(true, false)
    , m_brightness(brightness)
    , m_colorOrAlpha(colorOrAlpha)
{
}

void BrightnessFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    m_brightness = ReadValue<double>(element, QStringLiteral("brightness"));
    // Only the selections the engine knows are taken from a file; the setter stores any value.
    int const colorOrAlpha = ReadValue<int>(element, QStringLiteral("colorOrAlpha"));
    // The check treats the valid selections as the contiguous span from KvChannelsAlpha to
    // KvChannelsAll, so it relies on that enum order.
    m_colorOrAlpha = RequireInRange(colorOrAlpha, kvn::image::KvChannelsAlpha, kvn::image::KvChannelsAll,
                                    "colorOrAlpha is invalid");
}

TSerr BrightnessFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("brightnessFilterItem"), [&] {
        WriteValue(writer, QStringLiteral("brightness"), m_brightness);
        WriteValue(writer, QStringLiteral("colorOrAlpha"), m_colorOrAlpha);
    });
}

void BrightnessFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor, double /*renderScale*/) const
{
    // The render scale is ignored, because a brightness offset does not depend on picture size.
    processor.SetBrightness(m_brightness, ColorOrAlpha());
}

void BrightnessFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    items.push_back(std::make_shared<BrightnessFilterItem>(*this));
}

} // namespace tsr::app
