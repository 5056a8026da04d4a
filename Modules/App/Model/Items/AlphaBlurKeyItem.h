/*
 * Declares the matte blur key step. Its only parameter is the radius, which is stored as given;
 * scaling and clamping happen only when the step is queued on the keyer.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Blur of the matte; the radius is in pixels at render scale 1.
class AlphaBlurKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    // Both constructors pass the same two flags to RenderItemCommon.
    AlphaBlurKeyItem();
    explicit AlphaBlurKeyItem(double radius);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemAlphaBlur; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    double Radius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

private:
    // The default of 0 gives a zero radius at any render scale.
    double m_radius = 0.0;
};

} // namespace tsr::app
