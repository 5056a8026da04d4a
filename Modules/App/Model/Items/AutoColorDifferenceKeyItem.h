/*
 * Declares the colour-difference key step. The key colour and the detected colour are kept as
 * ints, and the details and threshold as doubles. The colour getters cast the ints to KvKeyColor,
 * and the setters store the enum as an int. The detected colour is kept only for saving and
 * cloning.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// The colour-difference key that removes the screen colour. AutoKeyColor records a detected
// screen colour (green or blue); it is saved and cloned but no render step reads it.
class AutoColorDifferenceKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    AutoColorDifferenceKeyItem();
    AutoColorDifferenceKeyItem(kvn::image::KvKeyColor keyColor, double keyDetail, double greyDetail,
                               double greyThreshold);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemAutoColorDifference; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    kvn::image::KvKeyColor KeyColor() const { return static_cast<kvn::image::KvKeyColor>(m_keyColor); }
    void SetKeyColor(kvn::image::KvKeyColor keyColor) { m_keyColor = keyColor; }
    double KeyDetail() const { return m_keyDetail; }
    void SetKeyDetail(double keyDetail) { m_keyDetail = keyDetail; }
    double GreyDetail() const { return m_greyDetail; }
    void SetGreyDetail(double greyDetail) { m_greyDetail = greyDetail; }
    double GreyThreshold() const { return m_greyThreshold; }
    void SetGreyThreshold(double greyThreshold) { m_greyThreshold = greyThreshold; }
    kvn::image::KvKeyColor AutoKeyColor() const { return static_cast<kvn::image::KvKeyColor>(m_autoKeyColor); }
    void SetAutoKeyColor(kvn::image::KvKeyColor autoKeyColor) { m_autoKeyColor = autoKeyColor; }

private:
    // Defaults to 1; ReadXml accepts 0 to 2 here.
    int m_keyColor = 1;
    // The details and threshold default to 0 and are not range-checked on load.
    double m_keyDetail = 0.0;
    double m_greyDetail = 0.0;
    double m_greyThreshold = 0.0;
    // Defaults to 1; ReadXml accepts only 1 or 2 here.
    int m_autoKeyColor = 1;
};

} // namespace tsr::app
