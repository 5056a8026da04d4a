#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Light spill (light wrap) of the background onto the keyed foreground's edge. The render
// pipeline draws it in a compositing step of its own, so the item queues nothing on the keyer.
class LightSpillKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    LightSpillKeyItem();
    LightSpillKeyItem(double blur, kvn::image::KvBlendMode blendMode);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemLightSpill; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    double Blur() const { return m_blur; }
    void SetBlur(double blur) { m_blur = blur; }
    kvn::image::KvBlendMode BlendMode() const { return static_cast<kvn::image::KvBlendMode>(m_blendMode); }
    void SetBlendMode(kvn::image::KvBlendMode blendMode) { m_blendMode = blendMode; }

private:
    double m_blur = 10.0;
    int m_blendMode = 7;
};

} // namespace tsr::app
