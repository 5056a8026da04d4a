/*
 * Declares the vignette composite item. It holds a colour, a preset type stored as an int, and
 * stretch, softness, curvature and opacity values. Its setters store whatever they are given; only
 * ReadXml checks the type's range.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/KvVignetteType.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include <QColor>

namespace tsr::app {

// Fades the picture toward a colour from the canvas centre outward. Only the colour's red,
// green and blue are saved and used; the preset is the editor's and never reaches the engine.
class VignetteCompositeItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    VignetteCompositeItem();

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemVignette; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;

    QColor Color() const { return m_color; }
    void SetColor(QColor const& color) { m_color = color; }
    // Casts the stored int. A value that arrived through ReadXml lies between 0 and 2.
    KvVignetteType VignetteType() const { return static_cast<KvVignetteType>(m_vignetteType); }
    // The enum converts to int on assignment, with no range check here.
    void SetVignetteType(KvVignetteType const& vignetteType) { m_vignetteType = vignetteType; }
    double HorizontalStretch() const { return m_horizontalStretch; }
    void SetHorizontalStretch(double stretch) { m_horizontalStretch = stretch; }
    double VerticalStretch() const { return m_verticalStretch; }
    void SetVerticalStretch(double stretch) { m_verticalStretch = stretch; }
    double Softness() const { return m_softness; }
    void SetSoftness(double softness) { m_softness = softness; }
    double Curvature() const { return m_curvature; }
    void SetCurvature(double curvature) { m_curvature = curvature; }
    double Opacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }

private:
    // The default is black; only red, green and blue are ever written or used.
    QColor m_color = QColor(0, 0, 0);
    // Held as an int so that ReadXml's checked integer and WriteToXml's output need no conversion.
    int m_vignetteType = VignetteNormal;
    double m_horizontalStretch = 1.0;
    double m_verticalStretch = 1.0;
    // The defaults are stretches and curvature of 1, softness of 0.4 and full opacity of 1.
    double m_softness = 0.4;
    double m_curvature = 1.0;
    double m_opacity = 1.0;
};

} // namespace tsr::app
