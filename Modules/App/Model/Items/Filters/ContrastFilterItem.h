/*
 * Declares the contrast filter item: a single factor with a getter and setter.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Contrast factor of the colour bytes; 1 leaves the picture as it is.
class ContrastFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    ContrastFilterItem();
    // Explicit, so a bare double cannot convert into a filter item.
    explicit ContrastFilterItem(double contrast);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemContrast; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    double Contrast() const { return m_contrast; }
    void SetContrast(double contrast) { m_contrast = contrast; }

private:
    // The setter takes any factor, and nothing here bounds it.
    double m_contrast = 1.0;
};

} // namespace tsr::app
