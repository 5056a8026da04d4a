/*
 * Declares the colour balance filter item, with a plain getter and setter for each of the red,
 * green and blue gains.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Gain of each colour channel; 1, 1, 1 leaves the picture as it is.
class ColorBalanceFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    ColorBalanceFilterItem();
    // Takes the arguments in red, green, blue order, the same order as the file's elements.
    ColorBalanceFilterItem(double red, double green, double blue);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemColorBalance; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Red() const { return m_red; }
    void SetRed(double red) { m_red = red; }
    double Green() const { return m_green; }
    void SetGreen(double green) { m_green = green; }
    double Blue() const { return m_blue; }
    void SetBlue(double blue) { m_blue = blue; }

private:
    // The setters take any value, negative ones included.
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
};

} // namespace tsr::app
