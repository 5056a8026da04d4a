/*
 * Loads, saves and copies the settings of a cast shadow: its quadrilateral, preset, blur,
 * transparency, blend mode and colour. ReadXml requires a shadowQuad child with all eight corner
 * coordinates, tolerates a missing preset, and leaves the colour to the shared RGB element
 * helpers; WriteToXml writes the same values under a shadowCastFilterItem element.
 * AddToImageProcessor queues nothing, so the values reach the render only through the getters.
 * CopyToVector appends a copy.
 */
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"

#include "Modules/App/Model/Items/RgbColorElement.h"

namespace tsr::app {

using kvn::maths::KvPoint2F;
using kvn::maths::KvQuadF;

ShadowCastFilterItem::ShadowCastFilterItem()
    : RenderItemCommon(false, true)
{
}

ShadowCastFilterItem::ShadowCastFilterItem(KvShadowCastShape shape, unsigned int blur, double transparency,
                                           QColor const& color, kvn::image::KvBlendMode blendMode)
    : RenderItemCommon(true, false)
    , m_shape(shape)
    , m_blur(blur)
    , m_transparency(transparency)
    , m_color(color)
    , m_blendMode(blendMode)
{
}

void ShadowCastFilterItem::ReadXml(QDomElement const& element)
{
    ReadFlags(element, FlagOrder::CollapsedFirst);

    QDomElement const quad = element.firstChildElement(QStringLiteral("shadowQuad"));
    // A missing quad stops the read with a content error, and no fallback quadrilateral is used.
    if (quad.isNull())
        throw XmlException(TSContentError, "Shadow Cast quad element is missing");
    // All eight coordinates or none: a half-read quadrilateral would cast a distorted shadow.
    double const topLeftX = ReadValue<double>(quad, QStringLiteral("topLeftX"));
    double const topLeftY = ReadValue<double>(quad, QStringLiteral("topLeftY"));
    double const topRightX = ReadValue<double>(quad, QStringLiteral("topRightX"));
    double const topRightY = ReadValue<double>(quad, QStringLiteral("topRightY"));
    double const bottomRightX = ReadValue<double>(quad, QStringLiteral("bottomRightX"));
    double const bottomRightY = ReadValue<double>(quad, QStringLiteral("bottomRightY"));
    double const bottomLeftX = ReadValue<double>(quad, QStringLiteral("bottomLeftX"));
    double const bottomLeftY = ReadValue<double>(quad, QStringLiteral("bottomLeftY"));
    // The corners go in as top left, top right, bottom right, bottom left, the same order
    // WriteToXml takes them back out.
    m_shadowQuad = KvQuadF(KvPoint2F(topLeftX, topLeftY), KvPoint2F(topRightX, topRightY),
                           KvPoint2F(bottomRightX, bottomRightY), KvPoint2F(bottomLeftX, bottomLeftY));

    // The preset only matters to the editor; a file without a readable one takes the first.
    try {
        // ReadValue signals a missing or unreadable value with XmlException, which the catch below
        // relies on. The number is kept as read, even when it lies outside the enum.
        m_shape = ReadValue<int>(element, QStringLiteral("shape"));
    } catch (XmlException const&) {
        m_shape = ShadowCastRight;
    }

    m_blur = ReadValue<unsigned int>(element, QStringLiteral("blur"));
    m_transparency = ReadValue<double>(element, QStringLiteral("transparency"));
    // Read as a plain int with no range check and stored that way; BlendMode() casts it back for
    // callers.
    m_blendMode = ReadValue<int>(element, QStringLiteral("blendMode"));

    // The two messages separate a missing colour element from an unreadable one.
    ReadRgbColorElement(element, m_color, "Shadow Cast color element is missing", "Invalid shadow cast color");
}

TSerr ShadowCastFilterItem::WriteToXml(QXmlStreamWriter& writer) const
{
    return WriteItemElement(writer, QStringLiteral("shadowCastFilterItem"), [&] {
        // The corners come first in the file although they are the last field.
        WriteNestedElement(writer, QStringLiteral("shadowQuad"), [&] {
            KvPoint2F const topLeft = m_shadowQuad.TopLeft();
            KvPoint2F const topRight = m_shadowQuad.TopRight();
            KvPoint2F const bottomRight = m_shadowQuad.BottomRight();
            KvPoint2F const bottomLeft = m_shadowQuad.BottomLeft();
            WriteValue(writer, QStringLiteral("topLeftX"), topLeft.X());
            WriteValue(writer, QStringLiteral("topLeftY"), topLeft.Y());
            WriteValue(writer, QStringLiteral("topRightX"), topRight.X());
            WriteValue(writer, QStringLiteral("topRightY"), topRight.Y());
            WriteValue(writer, QStringLiteral("bottomRightX"), bottomRight.X());
            WriteValue(writer, QStringLiteral("bottomRightY"), bottomRight.Y());
            WriteValue(writer, QStringLiteral("bottomLeftX"), bottomLeft.X());
            WriteValue(writer, QStringLiteral("bottomLeftY"), bottomLeft.Y());
        });
        // Written as the stored int, so a preset number outside the enum that was read from a file
        // goes back out as it came in.
        WriteValue(writer, QStringLiteral("shape"), m_shape);
        WriteValue(writer, QStringLiteral("blur"), m_blur);
        WriteValue(writer, QStringLiteral("transparency"), m_transparency);
        WriteValue(writer, QStringLiteral("blendMode"), m_blendMode);
        WriteRgbColorElement(writer, m_color);
    });
}

// An empty override: queuing a filter list that holds this item leaves the processor as it was.
void ShadowCastFilterItem::AddToImageProcessor(kvn::image::KvImageProcessor& /*processor*/,
                                               double /*renderScale*/) const
{
    // Cast by the layer compositor while the canvas is composited, never inside a filter pass.
}

void ShadowCastFilterItem::CopyToVector(std::vector<std::shared_ptr<AbstractFilterItem>>& items) const
{
    // The copy carries the quadrilateral along with every other field, through the implicit copy
    // constructor.
    items.push_back(std::make_shared<ShadowCastFilterItem>(*this));
}

} // namespace tsr::app
