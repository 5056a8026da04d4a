/*
 * Declares the YUV blur key item. It stores the radius as a double and the blur type as an int.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Blur in YUV space before keying; the radius is in full-size pixels.
class YuvBlurKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    YuvBlurKeyItem();
    YuvBlurKeyItem(double radius, kvn::image::KvYUVBlurType blurType);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemYuvBlur; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    double Radius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    // Casts the stored int back to the engine's enum.
    kvn::image::KvYUVBlurType BlurType() const { return static_cast<kvn::image::KvYUVBlurType>(m_blurType); }
    void SetBlurType(kvn::image::KvYUVBlurType blurType) { m_blurType = blurType; }

private:
    double m_radius = 0.0;
    // The type is held as an int so ReadXml can check it against 0 to 3. The default 3 is the top
    // of that range.
    int m_blurType = 3;
};

} // namespace tsr::app
