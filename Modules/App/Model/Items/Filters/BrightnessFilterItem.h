/*
 * Declares the brightness filter item. It stores its channel selection as an int and casts it to
 * the engine's channel type in ColorOrAlpha.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Adds a brightness offset, a fraction of full scale, to the bytes the channel selection names.
class BrightnessFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    BrightnessFilterItem();
    // Builds an enabled, open item from explicit values.
    BrightnessFilterItem(double brightness, kvn::image::KvChannelsToProcess colorOrAlpha);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemBrightness; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Brightness() const { return m_brightness; }
    void SetBrightness(double brightness) { m_brightness = brightness; }
    kvn::image::KvChannelsToProcess ColorOrAlpha() const
    {
        return static_cast<kvn::image::KvChannelsToProcess>(m_colorOrAlpha);
    }
    void SetColorOrAlpha(kvn::image::KvChannelsToProcess colorOrAlpha) { m_colorOrAlpha = colorOrAlpha; }

private:
    // Zero adds nothing, so a default item leaves the brightness as it is.
    double m_brightness = 0.0;
    // Defaults to the colour channels only.
    int m_colorOrAlpha = kvn::image::KvChannelsColour;
};

} // namespace tsr::app
