#pragma once

#include "Modules/App/Model/Items/AbstractFilterItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QPointF>

namespace tsr::app {

// Depth of field behind the foreground, held by a background or extra layer. The render pipeline
// draws it on the canvas in a step of its own from these values, so the item queues nothing. The
// origin is the focus point as an offset from the canvas centre in fractions of the canvas's width
// and height; the blur is in full-size pixels; spread and range are fractions of the canvas's
// longer side.
class BackgroundDepthOfFieldFilterItem : public RenderItemCommon<AbstractFilterItem> {
public:
    BackgroundDepthOfFieldFilterItem();
    BackgroundDepthOfFieldFilterItem(kvn::image::KvDepthOfFieldType type, QPointF const& origin, double angle,
                                     unsigned int blur, double spread, double range, double transparency);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    FilterItemType Type() const override { return FilterItemBackgroundDepthOfField; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const override;

    kvn::image::KvDepthOfFieldType DOFType() const { return static_cast<kvn::image::KvDepthOfFieldType>(m_type); }
    void SetDOFType(kvn::image::KvDepthOfFieldType type) { m_type = type; }
    QPointF Origin() const { return m_origin; }
    void SetOrigin(QPointF const& origin) { m_origin = origin; }
    double Angle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    // Stored as the file holds it; the render step limits it to the picture.
    unsigned int Blur() const { return m_blur; }
    void SetBlur(unsigned int blur) { m_blur = blur; }
    double Spread() const { return m_spread; }
    void SetSpread(double spread) { m_spread = spread; }
    double Range() const { return m_range; }
    void SetRange(double range) { m_range = range; }
    double Transparency() const { return m_transparency; }
    void SetTransparency(double transparency) { m_transparency = transparency; }

private:
    int m_type = 0;
    QPointF m_origin = QPointF(0.5, 0.5);
    double m_angle = 90.0;
    unsigned int m_blur = 20;
    double m_spread = 0.0;
    double m_range = 0.5;
    double m_transparency = 0.0;
};

} // namespace tsr::app
