/*
 * Declares the saturation item: one factor behind a getter and setter, and the overrides that
 * load, save, copy and queue it.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Saturation factor; 1 leaves the picture as it is, 0 makes it grey.
class SaturationFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    SaturationFilterItem();
    explicit SaturationFilterItem(double saturation);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemSaturation; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Saturation() const { return m_saturation; }
    void SetSaturation(double saturation) { m_saturation = saturation; }

private:
    // The default is zero, which by the class comment gives a grey picture rather than an
    // unchanged one; a caller that wants no change passes 1.
    double m_saturation = 0.0;
};

} // namespace tsr::app
