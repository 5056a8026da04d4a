#include "Modules/App/Model/Items/SoftFocusCompositeItem.h"

#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

namespace tsr::app {

SoftFocusCompositeItem::SoftFocusCompositeItem()
    : RenderItemCommon(true, true)
{
}

SoftFocusCompositeItem::SoftFocusCompositeItem(kvn::image::KvBlendMode blendMode, unsigned int blur, double opacity)
    : RenderItemCommon(true, true)
    , m_blendMode(blendMode)
    , m_blur(blur)
    , m_opacity(opacity)
{
}

void SoftFocusCompositeItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);
    // The blend mode is checked only once blur and opacity are stored.
    int const blendMode = ReadValue<int>(element, QStringLiteral("blendMode"));
    m_blur = ReadValue<unsigned int>(element, QStringLiteral("blur"));
    m_opacity = ReadValue<double>(element, QStringLiteral("opacity"));
    m_blendMode = RequireInRange(blendMode, 0, 12, "blendmode is invalid");
}

TSerr SoftFocusCompositeItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("softFocusCompositeItem"), [&] {
        WriteValue(writer, QStringLiteral("blendMode"), m_blendMode);
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("opacity"), m_opacity);
    });
}

void SoftFocusCompositeItem::AddToImageProcessor(kvn::image::KvImageProcessor& processor,
                                                 kvn::maths::KvRect const& canvas, double renderScale) const
{
    // The radius is scaled to the picture here and by the processor's preview factor there; the
    // render scale also gives the width of the blur's soft edge.
    unsigned int const limit = EngineDistanceLimit(processor.SourceImage(), processor.DownsampleFactor());
    unsigned int const radius = ToIntegerInRange<unsigned int>(static_cast<double>(m_blur) * renderScale, 0, limit);
    processor.SetSoftFocus(BlendMode(), radius, m_opacity, canvas, renderScale);
}

void SoftFocusCompositeItem::CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const
{
    items.push_back(std::make_shared<SoftFocusCompositeItem>(*this));
}

} // namespace tsr::app
