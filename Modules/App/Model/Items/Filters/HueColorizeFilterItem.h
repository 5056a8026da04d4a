/*
 * Declares the colourise item: a hue and a strength behind getters and setters, and the overrides
 * that load, save, copy and queue it.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Colours the picture with one hue (degrees) at a strength.
class HueColorizeFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    HueColorizeFilterItem();
    HueColorizeFilterItem(double hue, double strength);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemHueColorize; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Hue() const { return m_hue; }
    void SetHue(double hue) { m_hue = hue; }
    double Strength() const { return m_strength; }
    void SetStrength(double strength) { m_strength = strength; }

private:
    // Both default to zero, and neither the setters nor ReadXml limit the hue angle or the
    // strength, so the values reach the engine as stored.
    double m_hue = 0.0;
    double m_strength = 0.0;
};

} // namespace tsr::app
