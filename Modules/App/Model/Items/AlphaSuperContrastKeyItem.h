/*
 * Declares the matte levels key step: two doubles with plain getters and setters, read from and
 * written to XML by name, and passed straight to the keyer.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// Levels on the matte: the black and the white point, fractions from 0 to 1.
class AlphaSuperContrastKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    AlphaSuperContrastKeyItem();
    AlphaSuperContrastKeyItem(double blackLevel, double whiteLevel);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemAlphaSuperContrast; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    double BlackLevel() const { return m_blackLevel; }
    // Setters store any value; nothing keeps the black level below the white level.
    void SetBlackLevel(double blackLevel) { m_blackLevel = blackLevel; }
    double WhiteLevel() const { return m_whiteLevel; }
    void SetWhiteLevel(double whiteLevel) { m_whiteLevel = whiteLevel; }

private:
    // The defaults span the whole 0 to 1 range.
    double m_blackLevel = 0.0;
    double m_whiteLevel = 1.0;
};

} // namespace tsr::app
