#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Stack blur of all four bytes; the radius is in full-size pixels and may hold a fraction.
class BlurFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    BlurFilterItem();
    explicit BlurFilterItem(double radius);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemBlur; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Radius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

private:
    double m_radius = 0.0;
};

} // namespace tsr::app
