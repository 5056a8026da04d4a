#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/Filters/KvShadowCastShape.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvQuadF.h"

#include <QColor>

namespace tsr::app {

// The shadow a foreground casts: the quadrilateral onto which its silhouette is projected, in
// pixels of the full-size foreground image (top left, top right, bottom right, bottom left), the
// preset that placed it, and the shadow's blur (full-size pixels), transparency, colour and blend
// mode. The render pipeline draws the shadow from these values itself, so the item queues nothing.
// Only the colour's red, green and blue are saved and drawn.
class ShadowCastFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    ShadowCastFilterItem();
    ShadowCastFilterItem(KvShadowCastShape shape, unsigned int blur, double transparency, QColor const& color,
                         kvn::image::KvBlendMode blendMode);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemShadowCast; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    // Nothing keeps the preset and the quadrilateral in step.
    KvShadowCastShape Shape() const { return static_cast<KvShadowCastShape>(m_shape); }
    void SetShape(KvShadowCastShape shape) { m_shape = shape; }
    // Stored as the file holds it; the render step limits it to the picture.
    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Transparency() const { return m_transparency; }
    void SetTransparency(double transparency) { m_transparency = transparency; }
    QColor Color() const { return m_color; }
    void SetColor(QColor const& color) { m_color = color; }
    kvn::image::KvBlendMode BlendMode() const { return static_cast<kvn::image::KvBlendMode>(m_blendMode); }
    void SetBlendMode(kvn::image::KvBlendMode blendMode) { m_blendMode = blendMode; }
    kvn::maths::KvQuadF ShadowQuad() const { return m_shadowQuad; }
    void SetShadowQuad(kvn::maths::KvQuadF const& quad) { m_shadowQuad = quad; }

private:
    int m_shape = ShadowCastRight;
    unsigned int m_blur = 20;
    double m_transparency = 0.0;
    QColor m_color = QColor(0, 0, 0);
    int m_blendMode = kvn::image::BlendNormal;
    kvn::maths::KvQuadF m_shadowQuad;
};

} // namespace tsr::app
