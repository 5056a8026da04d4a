/*
 * Declares the diffuse glow item: two plain fields behind getters and setters, plus the overrides
 * that load, save, copy and queue it.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Diffuse glow: a blurred copy, radius in full-size pixels, laid over the picture at an opacity.
class DiffuseFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    DiffuseFilterItem();
    DiffuseFilterItem(unsigned int blur, double opacity);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemDiffuse; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Opacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }

private:
    // Kept exactly as set or read, in full-size pixels; the cap to the picture is applied only
    // when the item is queued on a processor.
    unsigned int m_blur = 0;
    double m_opacity = 0.0;
};

} // namespace tsr::app
