/*
 * Declares the defocus filter item. It holds an unsigned blur radius and a bloom amount, which the
 * render step passes to the processor's defocus with the radius limited to the source picture.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Out-of-focus look: a blur, radius in full-size pixels, brightened by the bloom.
class DefocusFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    DefocusFilterItem();
    DefocusFilterItem(unsigned int blur, double bloom);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemDefocus; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Bloom() const { return m_bloom; }
    void SetBloom(double bloom) { m_bloom = bloom; }

private:
    // Unsigned, so no negative radius can be stored here; values that are too large are clamped
    // only at render time.
    unsigned int m_blur = 0;
    double m_bloom = 0.0;
};

} // namespace tsr::app
