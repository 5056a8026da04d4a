/*
 * Declares the hue shift item: an angle and a strength behind getters and setters, and the
 * overrides that load, save, copy and queue it.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Turns every hue by an angle in degrees, mixed in at a strength.
class HueShiftFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    HueShiftFilterItem();
    HueShiftFilterItem(double hue, double strength);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemHueShift; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Hue() const { return m_hue; }
    void SetHue(double hue) { m_hue = hue; }
    double Strength() const { return m_strength; }
    void SetStrength(double strength) { m_strength = strength; }

private:
    // Both default to 0, and the values are stored as given, with no wrap of the angle into 0 to
    // 360 and no limit on the strength.
    double m_hue = 0.0;
    double m_strength = 0.0;
};

} // namespace tsr::app
