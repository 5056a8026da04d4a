/*
 * Declares the levels item: two level values and a channel selection behind getters and setters,
 * and the overrides that load, save, copy and queue it.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Levels: stretches the bytes the channel selection names between a black and a white point.
class SuperContrastFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    SuperContrastFilterItem();
    SuperContrastFilterItem(double blackLevel, double whiteLevel, kvn::image::KvChannelsToProcess colorOrAlpha);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemSuperContrast; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double BlackLevel() const { return m_blackLevel; }
    void SetBlackLevel(double blackLevel) { m_blackLevel = blackLevel; }
    double WhiteLevel() const { return m_whiteLevel; }
    void SetWhiteLevel(double whiteLevel) { m_whiteLevel = whiteLevel; }
    kvn::image::KvChannelsToProcess ColorOrAlpha() const
    {
        return static_cast<kvn::image::KvChannelsToProcess>(m_colorOrAlpha);
    }
    void SetColorOrAlpha(kvn::image::KvChannelsToProcess colorOrAlpha) { m_colorOrAlpha = colorOrAlpha; }

private:
    // The defaults are a black level of 0 and a white level of 1, and no code here keeps the black
    // level below the white one.
    double m_blackLevel = 0.0;
    double m_whiteLevel = 1.0;
    // Held as an int and written to XML as a number; ColorOrAlpha() casts it back to
    // KvChannelsToProcess, and the default is KvChannelsColour.
    int m_colorOrAlpha = kvn::image::KvChannelsColour;
};

} // namespace tsr::app
