/*
 * Serializes where a layer image sits, how it is scaled and how it is rotated, and turns its
 * fractional offset into pixels. ReadXml and WriteToXml use the same five value names, so a
 * written item reads back with the same values. CopyToVector appends a full copy.
 * ConvertTranslation multiplies each translate fraction by the travel that Travel derives from the
 * canvas side, the image side and the size of the scale factor.
 */
#include "Modules/App/Model/Items/TransformationTransformItem.h"

#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tsr::app {

TransformationTransformItem::TransformationTransformItem()
    : RenderItemCommon(true, false)
{
}

TransformationTransformItem::TransformationTransformItem(double translateX, double translateY, double scaleX,
                                                         double scaleY, double rotation)
    : RenderItemCommon(true, false)
    , m_translateX(translateX)
    , m_translateY(translateY)
    , m_scaleX(scaleX)
    , m_scaleY(scaleY)
    , m_rotation(rotation)
{
}

void TransformationTransformItem::ReadXml(QDomElement const& element)
{
    // The flags are read with FlagOrder::EnabledFirst, while the vignette and YUV blur items in
    // this module use CollapsedFirst.
    ReadFlags(element, FlagOrder::EnabledFirst);
    m_translateX = ReadValue<double>(element, QStringLiteral("translateX"));
    m_translateY = ReadValue<double>(element, QStringLiteral("translateY"));
    m_scaleX = ReadValue<double>(element, QStringLiteral("scaleX"));
    m_scaleY = ReadValue<double>(element, QStringLiteral("scaleY"));
    m_rotation = ReadValue<double>(element, QStringLiteral("rotation"));
}

TSerr TransformationTransformItem::WriteToXml(QXmlStreamWriter& writer) const
{
    // The child values are written in the order ReadXml looks them up by name.
    return WriteItemElement(writer, QStringLiteral("transformationTransformItem"), [&] {
        WriteValue(writer, QStringLiteral("translateX"), m_translateX);
        WriteValue(writer, QStringLiteral("translateY"), m_translateY);
        WriteValue(writer, QStringLiteral("scaleX"), m_scaleX);
        WriteValue(writer, QStringLiteral("scaleY"), m_scaleY);
        WriteValue(writer, QStringLiteral("rotation"), m_rotation);
    });
}

void TransformationTransformItem::CopyToVector(std::vector<std::shared_ptr<AbstractTransformItem>>& items) const
{
    // The copy constructor carries every field, so the clone is a separate object with equal
    // values, and editing it leaves this item alone.
    items.push_back(std::make_shared<TransformationTransformItem>(*this));
}

namespace {

// Whole pixels of travel; a scale factor from a file may be anything, so the integer is clamped
// rather than overflowed.
double Travel(unsigned int canvasSide, unsigned int imageSide, double scale)
{
    // Example: a canvas side of 1000, an image side of 400 and a scale of -1.5 give 500 + 400 *
    // 0.5 * 1.5 = 800. Because of fabs, a mirrored image travels as far as an unmirrored one.
    double const travel = canvasSide * 0.5 + imageSide * 0.5 * std::fabs(scale);
    return ToIntegerInRange<std::int32_t>(travel, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max());
}

} // namespace

void ConvertTranslation(TransformationTransformItem const& item, unsigned int canvasWidth, unsigned int canvasHeight,
                        unsigned int imageWidth, unsigned int imageHeight, double& offsetX, double& offsetY)
{
    // With that travel of 800, a translate of 0.5 gives an offset of 400 pixels, and a translate
    // of 0 leaves the image centred on the canvas.
    offsetX = Travel(canvasWidth, imageWidth, item.ScaleX()) * item.TranslateX();
    offsetY = Travel(canvasHeight, imageHeight, item.ScaleY()) * item.TranslateY();
}

} // namespace tsr::app
