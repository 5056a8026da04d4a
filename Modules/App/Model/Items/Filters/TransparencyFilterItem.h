#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Transparency of a layer, 0 opaque. The canvas composite reads it itself; queued on its own it
// scales the alpha byte.
class TransparencyFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    TransparencyFilterItem();
    explicit TransparencyFilterItem(double transparency);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemTransparency; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Transparency() const { return m_transparency; }
    void SetTransparency(double transparency) { m_transparency = transparency; }

private:
    double m_transparency = 0.0;
};

} // namespace tsr::app
