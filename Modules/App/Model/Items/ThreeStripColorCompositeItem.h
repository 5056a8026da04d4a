/*
 * Declares the three-strip colour composite item, which stores a red, green and blue strength,
 * saves and loads them as plain children and hands them unchanged to the image processor.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractCompositeItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

namespace tsr::app {

// The three-strip colour film look, with a strength per colour from 0 to 1.
class ThreeStripColorCompositeItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    ThreeStripColorCompositeItem();
    // The strengths are stored as given; neither this constructor nor the setters check a range.
    ThreeStripColorCompositeItem(double redStrength, double greenStrength, double blueStrength);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    CompositeItemType Type() const override { return CompositeItemThreeStripColor; }
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const& canvas,
                             double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override;

    double RedStrength() const { return m_redStrength; }
    void SetRedStrength(double strength) { m_redStrength = strength; }
    double GreenStrength() const { return m_greenStrength; }
    void SetGreenStrength(double strength) { m_greenStrength = strength; }
    double BlueStrength() const { return m_blueStrength; }
    void SetBlueStrength(double strength) { m_blueStrength = strength; }

private:
    // All three start at 0.5, halfway between 0 and 1.
    double m_redStrength = 0.5;
    double m_greenStrength = 0.5;
    double m_blueStrength = 0.5;
};

} // namespace tsr::app
