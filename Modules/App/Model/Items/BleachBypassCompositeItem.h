/*
 * Declares the bleach-bypass effect item: three doubles with plain getters and setters, saved as
 * contrast, saturation and strength.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// The bleach-bypass film look: contrast and saturation 0 to 2, strength 0 to 1.
class BleachBypassCompositeItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    BleachBypassCompositeItem();
    BleachBypassCompositeItem(double contrast, double saturation, double strength);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemBleachBypass; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;

    double Contrast() const { return m_contrast; }
    // Setters store their argument unchecked, so values outside the stated ranges reach the
    // processor as given.
    void SetContrast(double contrast) { m_contrast = contrast; }
    double Saturation() const { return m_saturation; }
    void SetSaturation(double saturation) { m_saturation = saturation; }
    double Strength() const { return m_strength; }
    void SetStrength(double strength) { m_strength = strength; }

private:
    // The defaults of 1.5 contrast, 0.8 saturation and 0.6 strength lie inside the stated ranges.
    double m_contrast = 1.5;
    double m_saturation = 0.8;
    double m_strength = 0.6;
};

} // namespace tsr::app
