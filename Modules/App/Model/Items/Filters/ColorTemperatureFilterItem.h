/*
 * Declares the colour temperature filter item, which holds a single kelvin value with a getter and
 * setter.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Colour temperature in kelvin that the picture is turned toward.
class ColorTemperatureFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    ColorTemperatureFilterItem();
    // Explicit, so a bare double does not turn into a filter item by implicit conversion.
    explicit ColorTemperatureFilterItem(double temperatureShift);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemColorTemperature; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double TemperatureShift() const { return m_temperatureShift; }
    void SetTemperatureShift(double temperatureShift) { m_temperatureShift = temperatureShift; }

private:
    // A new item starts at 6500 kelvin.
    double m_temperatureShift = 6500.0;
};

} // namespace tsr::app
