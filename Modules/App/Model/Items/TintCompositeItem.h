/*
 * Declares the tint composite item, which holds a tint kind and a strength that are saved, loaded
 * and set on the image processor.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Tints the picture: 0 black and white, 1 sepia, 2 to 10 the engine's tone tables.
class TintCompositeItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    TintCompositeItem();

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemTint; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;

    // The stored int is cast without a check; a load keeps it within 0 to 10, but SetTintType
    // stores any value it is given.
    kvn::image::KvTintType TintType() const { return static_cast<kvn::image::KvTintType>(m_tintType); }
    void SetTintType(kvn::image::KvTintType tintType) { m_tintType = tintType; }
    double Strength() const { return m_strength; }
    void SetStrength(double strength) { m_strength = strength; }

private:
    // The defaults are sepia at a full strength of 1.0.
    int m_tintType = 1;
    double m_strength = 1.0;
};

} // namespace tsr::app
