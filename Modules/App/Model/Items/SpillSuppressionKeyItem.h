/*
 * Declares the spill suppression key item, whose fields hold the engine's channel, spill type and
 * weights as plain ints and doubles. ReadXml and WriteToXml handle all of them except the channel.
 * AddToImageKeyer passes the channel, spill type, opacity, strengths and bias to the keyer.
 */
#pragma once

#include "Modules/App/Model/Items/AbstractKeyItem.h"
#include "Modules/App/Model/Items/KvSpillApplyMethod.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"

#include "KvImageEngine/Core/KvImageTypes.h"

namespace tsr::app {

// Spill suppression. The render pipeline runs it in a step of its own (before or after the
// masks, as ApplyMethod says) and chooses the channel itself, so Channel is never saved. The
// three strengths and the bias weight the advanced spill type.
class SpillSuppressionKeyItem : public RenderItemCommon<AbstractKeyItem> {
public:
    SpillSuppressionKeyItem();
    SpillSuppressionKeyItem(kvn::image::KvChannel channel, KvSpillApplyMethod applyMethod,
                            kvn::image::KvSpillType spillType, double opacity, double redStrength,
                            double greenStrength, double blueStrength, double advancedBias);

    void ReadXml(QDomElement const& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;
    KeyItemType Type() const override { return KeyItemSpillSuppression; }
    void AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double renderScale) const override;
    void CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const override;

    // The channel is never read from a file, so a loaded item keeps the value it had before the
    // load.
    kvn::image::KvChannel Channel() const { return static_cast<kvn::image::KvChannel>(m_channel); }
    void SetChannel(kvn::image::KvChannel channel) { m_channel = channel; }
    KvSpillApplyMethod ApplyMethod() const { return static_cast<KvSpillApplyMethod>(m_applyMethod); }
    void SetApplyMethod(KvSpillApplyMethod applyMethod) { m_applyMethod = applyMethod; }
    // A load stores 0, 1 or 2 from the spillType child, or else 0 or 1 from the older extended
    // child.
    kvn::image::KvSpillType SpillType() const { return static_cast<kvn::image::KvSpillType>(m_spillType); }
    void SetSpillType(kvn::image::KvSpillType spillType) { m_spillType = spillType; }
    // Saved and read as the transparency child.
    double Opacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }
    double RedStrength() const { return m_redStrength; }
    void SetRedStrength(double strength) { m_redStrength = strength; }
    double GreenStrength() const { return m_greenStrength; }
    void SetGreenStrength(double strength) { m_greenStrength = strength; }
    double BlueStrength() const { return m_blueStrength; }
    void SetBlueStrength(double strength) { m_blueStrength = strength; }
    double AdvancedBias() const { return m_advancedBias; }
    void SetAdvancedBias(double bias) { m_advancedBias = bias; }

private:
    int m_channel = 2;
    // A load that finds no readable apply method of 0 or 1 sets this to 0.
    int m_applyMethod = 0;
    int m_spillType = 1;
    double m_opacity = 0.0;
    // These four keep their values when a load reads a file without them; a child that is present
    // must read as a number.
    double m_redStrength = 0.0;
    double m_greenStrength = 0.0;
    double m_blueStrength = 0.0;
    double m_advancedBias = 0.0;
};

} // namespace tsr::app
