#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"

#include "KvImageEngine/Core/KvImageKeyer.h"

#include <optional>

namespace tsr::app {

namespace {

// An optional integer child: nothing when it is missing or does not read as an integer.
std::optional<int> ReadIntIfValid(QDomElement const& element, QString const& name)
{
    try {
        return GetXmlElementValue<int>(element, name, false);
    } catch (XmlException const&) {
        return std::nullopt;
    }
}

// The weights of the advanced type were added to the file later; files without them keep the
// item's values, but a weight that is present must read.
void ReadWeightIfPresent(QDomElement const& element, QString const& name, double& weight)
{
    if (!element.firstChildElement(name).isNull())
        weight = GetXmlElementValue<double>(element, name, false);
}

} // namespace

SpillSuppressionKeyItem::SpillSuppressionKeyItem()
    : RenderItemCommon(true, false)
{
}

SpillSuppressionKeyItem::SpillSuppressionKeyItem(kvn::image::KvChannel channel, KvSpillApplyMethod applyMethod,
                                                 kvn::image::KvSpillType spillType, double opacity,
                                                 double redStrength, double greenStrength, double blueStrength,
                                                 double advancedBias)
    : RenderItemCommon(true, false)
    , m_channel(channel)
    , m_applyMethod(applyMethod)
    , m_spillType(spillType)
    , m_opacity(opacity)
    , m_redStrength(redStrength)
    , m_greenStrength(greenStrength)
    , m_blueStrength(blueStrength)
    , m_advancedBias(advancedBias)
{
}

void SpillSuppressionKeyItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::EnabledFirst);

    // An unknown or missing apply method is quietly taken as "before the masks".
    std::optional<int> const applyMethod = ReadIntIfValid(element, QStringLiteral("applyMethod"));
    m_applyMethod = (applyMethod == 0 || applyMethod == 1) ? *applyMethod : 0;

    std::optional<int> const spillType = ReadIntIfValid(element, QStringLiteral("spillType"));
    if (spillType == 0 || spillType == 1 || spillType == 2) {
        m_spillType = *spillType;
    } else {
        // Older files said only whether the extended type was on.
        m_spillType = ReadValue<int>(element, QStringLiteral("extended")) == 0 ? 0 : 1;
    }

    m_opacity = ReadValue<double>(element, QStringLiteral("transparency"));
    ReadWeightIfPresent(element, QStringLiteral("redStrength"), m_redStrength);
    ReadWeightIfPresent(element, QStringLiteral("greenStrength"), m_greenStrength);
    ReadWeightIfPresent(element, QStringLiteral("blueStrength"), m_blueStrength);
    ReadWeightIfPresent(element, QStringLiteral("advancedBias"), m_advancedBias);
}

TSerr SpillSuppressionKeyItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("spillSuppressionKeyItem"), [&] {
        WriteValue(writer, QStringLiteral("applyMethod"), m_applyMethod);
        WriteValue(writer, QStringLiteral("spillType"), m_spillType);
        WriteValue(writer, QStringLiteral("transparency"), m_opacity);
        // Saved so that the advanced type reads back as it was set.
        WriteValue(writer, QStringLiteral("redStrength"), m_redStrength);
        WriteValue(writer, QStringLiteral("greenStrength"), m_greenStrength);
        WriteValue(writer, QStringLiteral("blueStrength"), m_blueStrength);
        WriteValue(writer, QStringLiteral("advancedBias"), m_advancedBias);
    });
}

void SpillSuppressionKeyItem::AddToImageKeyer(kvn::image::KvImageKeyer& keyer, double /*renderScale*/) const
{
    keyer.SetSpillSuppression(Channel(), SpillType(), m_opacity, m_redStrength, m_greenStrength, m_blueStrength,
                              m_advancedBias);
}

void SpillSuppressionKeyItem::CopyToVector(std::vector<std::shared_ptr<AbstractKeyItem>>& items) const
{
    items.push_back(std::make_shared<SpillSuppressionKeyItem>(*this));
}

} // namespace tsr::app
