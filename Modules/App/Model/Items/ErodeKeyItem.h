/*
 * Declares the erode key item. It stores its direction as a plain int and casts it to the engine's
 * direction type when read out.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Erosion of the matte's white; the distance is in full-size pixels.
class ErodeKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    ErodeKeyItem();
    ErodeKeyItem(kvn::image::KvWhiteErodeDirection direction, int distance);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemErode; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    kvn::image::KvWhiteErodeDirection ErodeDirection() const
    {
        return static_cast<kvn::image::KvWhiteErodeDirection>(m_direction);
    }
    void SetErodeDirection(kvn::image::KvWhiteErodeDirection direction) { m_direction = direction; }
    int Distance() const { return m_distance; }
    void SetDistance(int distance) { m_distance = distance; }

private:
    // The setter stores any direction; only ReadXml checks the range 0 to 2.
    int m_direction = 0;
    // May be negative, because AddToImageKeyer caps only the upper end.
    int m_distance = 0;
};

} // namespace tsr::app
