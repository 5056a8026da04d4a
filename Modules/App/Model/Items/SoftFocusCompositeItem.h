/*
 * Declares the soft focus composite item. Its blend mode, blur and opacity are saved and loaded by
 * the item. AddToImageProcessor passes them to the image processor, scaling the blur by the render
 * scale and capping it at the engine's distance limit.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Lays a blurred copy of the canvas over the picture with a blend mode at an opacity; the blur
// is in full-size pixels.
class SoftFocusCompositeItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    SoftFocusCompositeItem();
    // Starts enabled and collapsed, as the default constructor does; none of the three values is
    // checked here.
    SoftFocusCompositeItem(kvn::image::KvBlendMode blendMode, unsigned int blur, double opacity);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemSoftFocus; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;

    kvn::image::KvBlendMode BlendMode() const { return static_cast<kvn::image::KvBlendMode>(m_blendMode); }
    void SetBlendMode(kvn::image::KvBlendMode blendMode) { m_blendMode = blendMode; }
    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Opacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }

private:
    // Held as an int so that any stored number fits; ReadXml accepts only 0 to 12.
    int m_blendMode = 7;
    // At a render scale of 0.5 the default 30 becomes a radius of 15, before the engine's limit is
    // applied.
    unsigned int m_blur = 30;
    double m_opacity = 0.5;
};

} // namespace tsr::app
