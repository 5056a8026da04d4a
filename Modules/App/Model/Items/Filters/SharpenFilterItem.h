#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Unsharp mask: the radius of the blur it compares against, in full-size pixels, the amount and
// the threshold below which differences are left alone.
class SharpenFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    SharpenFilterItem();
    SharpenFilterItem(int blur, double sharpness, double threshold);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemSharpen; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    int Blur() const { return m_blur; }
    void SetBlur(int blur) { m_blur = blur; }
    double Sharpness() const { return m_sharpness; }
    void SetSharpness(double sharpness) { m_sharpness = sharpness; }
    double Threshold() const { return m_threshold; }
    void SetThreshold(double threshold) { m_threshold = threshold; }

private:
    int m_blur = 40;
    double m_sharpness = 0.4;
    double m_threshold = 0.0;
};

} // namespace tsr::app
