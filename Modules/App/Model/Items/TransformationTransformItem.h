#pragma once

#include "Modules/App/Model/Items/AbstractTransformItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Places a layer image: an offset from the canvas centre in fractions of the layer's travel,
// a signed scale factor per axis (a negative one mirrors) and a rotation in degrees, both about
// the image centre.
class TransformationTransformItem : public RenderItemCommon<AbstractTransformItem> {
public:
    TransformationTransformItem();
    TransformationTransformItem(double translateX, double translateY, double scaleX, double scaleY, double rotation);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    TransformItemType Type() const override { return TransformItemTransformation; }
    void CopyToVector(std::vector<std::shared_ptr<AbstractTransformItem>>& items) const override;

    double TranslateX() const { return m_translateX; }
    void SetTranslateX(double translateX) { m_translateX = translateX; }
    double TranslateY() const { return m_translateY; }
    void SetTranslateY(double translateY) { m_translateY = translateY; }
    double ScaleX() const { return m_scaleX; }
    void SetScaleX(double scaleX) { m_scaleX = scaleX; }
    double ScaleY() const { return m_scaleY; }
    void SetScaleY(double scaleY) { m_scaleY = scaleY; }
    double Rotation() const { return m_rotation; }
    void SetRotation(double rotation) { m_rotation = rotation; }

private:
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_rotation = 0.0;
};

// The item's offset in pixels for a canvas of canvasWidth x canvasHeight and a layer image of
// imageWidth x imageHeight. The travel along an axis is half the canvas plus half the scaled
// image (truncated to whole pixels), so an offset of 1 puts the image just outside the canvas.
void ConvertTranslation(TransformationTransformItem const& item, unsigned int canvasWidth, unsigned int canvasHeight,
                        unsigned int imageWidth, unsigned int imageHeight, double& offsetX, double& offsetY);

} // namespace tsr::app
