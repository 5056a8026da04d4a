/*
 * Holds a project's canvas settings, turns them into view transforms and view rectangles, and
 * reads and writes them as a "canvas" XML element. Every transform comes from one helper, so
 * GetTransform, WorkspaceTransform and both rectangle methods share the same centre, scale and
 * position order. LoadFromXml wraps a private Load that throws XmlException on a missing or bad
 * required value and turns it into a status. The centre is set only through SetCentre; it is never
 * loaded or written.
 */
#include "Modules/App/Model/Canvas.h"

#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <algorithm>
#include <limits>

namespace tsr::app {

namespace {

// Qt applies each later call to a point before the earlier ones, so p maps to centre + scale * (p
// + position); reversing the calls would scale the centre as well. With centre (400, 300), scale 2
// and position (10, -5), the origin lands at (420, 290).
QTransform BuildTransform(std::int32_t centreX, std::int32_t centreY, float scale, std::int32_t positionX,
                          std::int32_t positionY)
{
    QTransform transform;
    transform.translate(centreX, centreY);
    transform.scale(scale, scale);
    transform.translate(positionX, positionY);
    return transform;
}

std::int32_t ScaleTruncated(std::int32_t value, double factor)
{
    return static_cast<std::int32_t>(static_cast<double>(value) * factor);
}

// An optional element: missing or unreadable gives the fallback instead of failing the load.
template <typename T>
T OptionalValue(QDomElement const& parent, QString const& name, T fallback)
{
    // Only XmlException is caught; any other exception still leaves the load.
    try {
        return GetXmlElementValue<T>(parent, name, false);
    } catch (XmlException const&) {
        return fallback;
    }
}

} // namespace

Canvas::Canvas() = default;

// Dimension type, printer page size and centre are not parameters, so they keep their member
// defaults.
Canvas::Canvas(std::uint32_t width, std::uint32_t height, std::uint32_t actualWidth, std::uint32_t actualHeight,
               std::int32_t positionX, std::int32_t positionY, float scale, CanvasOrientation orientation,
               std::uint32_t dpi, bool printAsCard, bool useCanvasColor, QColor const& canvasColor)
    : m_width(width)
    , m_height(height)
    , m_actualWidth(actualWidth)
    , m_actualHeight(actualHeight)
    , m_positionX(positionX)
    , m_positionY(positionY)
    , m_scale(scale)
    , m_orientation(orientation)
    , m_dpi(static_cast<std::int32_t>(dpi))
    , m_printAsCard(printAsCard)
    , m_useCanvasColor(useCanvasColor)
    , m_canvasColor(canvasColor)
{
}

Canvas::~Canvas() = default;

void Canvas::SetDimensions(std::uint32_t width, std::uint32_t height)
{
    m_width = width;
    m_height = height;
}

void Canvas::SetActualDimensions(std::uint32_t width, std::uint32_t height)
{
    m_actualWidth = width;
    m_actualHeight = height;
}

void Canvas::SetPosition(std::int32_t x, std::int32_t y)
{
    m_positionX = x;
    m_positionY = y;
}

void Canvas::SetCentre(std::int32_t x, std::int32_t y)
{
    m_centreX = x;
    m_centreY = y;
}

QTransform Canvas::GetTransform() const
{
    return BuildTransform(m_centreX, m_centreY, m_scale, m_positionX, m_positionY);
}

QTransform Canvas::WorkspaceTransform(kvn::image::KvDownsampleFactor factor) const
{
    // With a factor value of 0.5, centre (401, 301) becomes (200, 150), while the zoom scale is
    // used as stored.
    double const value = kvn::image::DownsampleValue(factor);
    return BuildTransform(ScaleTruncated(m_centreX, value), ScaleTruncated(m_centreY, value), m_scale,
                          ScaleTruncated(m_positionX, value), ScaleTruncated(m_positionY, value));
}

QRect Canvas::GetTransformedRect() const
{
    // -0.5 * width truncated toward zero: width 5 gives -2, so the odd pixel lies right of centre.
    auto const corners = [](std::uint32_t size) {
        auto const low = static_cast<std::int32_t>(-0.5 * static_cast<double>(size));
        // In 64 bits: a file may hold a size near 2^32, where low + size leaves the int range.
        std::int64_t const high = std::min<std::int64_t>(static_cast<std::int64_t>(low) + size,
                                                         std::numeric_limits<std::int32_t>::max());
        // low always fits in int, because -0.5 times any 32-bit size lies above -2^31, and high is
        // clamped, so neither narrowing changes a value. Width 4 gives -2..2 and width 5 gives
        // -2..3.
        return std::pair<int, int>(low, static_cast<int>(high));
    };
    auto const [left, right] = corners(m_width);
    auto const [top, bottom] = corners(m_height);
    // mapRect returns the bounding rectangle of the mapped corners, so the result stays
    // axis-aligned under any transform.
    return GetTransform().mapRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

QRectF Canvas::GetTransformedRectF() const
{
    // Unlike the integer version, this rectangle is centred exactly on the origin, with no
    // truncation and no extra pixel: width 5 spans -2.5 to 2.5.
    double const width = m_width;
    double const height = m_height;
    return GetTransform().mapRect(QRectF(-0.5 * width, -0.5 * height, width, height));
}

TSerr Canvas::LoadFromXml(QDomElement& element)
{
    try {
        // Only the first child named canvas is read; a later duplicate is ignored.
        Load(element.firstChildElement(QStringLiteral("canvas")));
    } catch (XmlException const& exception) {
        // The thrown status becomes the return value, so the check that failed decides the error
        // code callers see.
        return exception.Status();
    }
    return TSSuccess;
}

void Canvas::Load(QDomElement const& canvas)
{
    // Set before the read, so a missing or out-of-range value leaves the preset type rather than
    // the value from before the load.
    m_dimensionType = CanvasDimensionPreset;
    std::int32_t const type = GetXmlElementValue<std::int32_t>(canvas, QStringLiteral("canvasDimensionType"), false);
    // Accepts 0 to 3 only; -1 or 4 throws a content error.
    if (type < CanvasDimensionPreset || type > CanvasDimensionCustom)
        throw XmlException(TSContentError, "Canvas dimension type data is invalid");
    m_dimensionType = static_cast<CanvasDimensionType>(type);

    m_width = GetXmlElementValue<std::uint32_t>(canvas, QStringLiteral("width"), false);
    m_height = GetXmlElementValue<std::uint32_t>(canvas, QStringLiteral("height"), false);
    m_positionX = GetXmlElementValue<std::int32_t>(canvas, QStringLiteral("positionX"), false);
    m_positionY = GetXmlElementValue<std::int32_t>(canvas, QStringLiteral("positionY"), false);
    m_scale = GetXmlElementValue<float>(canvas, QStringLiteral("scale"), false);

    // Reset first for the same reason, so a rejected orientation leaves landscape.
    m_orientation = CanvasLandscape;
    std::int32_t const orientation = GetXmlElementValue<std::int32_t>(canvas, QStringLiteral("orientation"), false);
    if (orientation != CanvasLandscape && orientation != CanvasPortrait)
        throw XmlException(TSContentError, "Orientation data is invalid");
    m_orientation = static_cast<CanvasOrientation>(orientation);

    m_dpi = GetXmlElementValue<std::int32_t>(canvas, QStringLiteral("dpi"), false);

    // The elements from here on are optional: a file without them still loads, using the
    // fallbacks.
    m_printAsCard = OptionalValue<bool>(canvas, QStringLiteral("printAsCard"), false);
    m_printerPageSize = static_cast<tsr::app::PrinterPageSize>(
        OptionalValue<std::int32_t>(canvas, QStringLiteral("printerPageSize"), PageCustom));
    // Relies on width and height having been read above: a missing actualWidth takes the loaded
    // width, so width 800 gives an actual width of 800.
    m_actualWidth = OptionalValue<std::uint32_t>(canvas, QStringLiteral("actualWidth"), m_width);
    m_actualHeight = OptionalValue<std::uint32_t>(canvas, QStringLiteral("actualHeight"), m_height);
    m_useCanvasColor = OptionalValue<bool>(canvas, QStringLiteral("useCanvasColor"), false);

    std::int32_t red = 255;
    std::int32_t green = 255;
    std::int32_t blue = 255;
    // Any missing colour element or attribute resets all three components to white, so a partly
    // read colour is never kept.
    try {
        QDomElement const color = canvas.firstChildElement(QStringLiteral("canvasColor"));
        red = GetXmlAttribute<std::int32_t>(color, QStringLiteral("red"), false);
        green = GetXmlAttribute<std::int32_t>(color, QStringLiteral("green"), false);
        blue = GetXmlAttribute<std::int32_t>(color, QStringLiteral("blue"), false);
    } catch (XmlException const&) {
        red = green = blue = 255;
    }
    auto const outside = [](std::int32_t component) { return component < 0 || component > 255; };
    // A component that reads successfully but lies outside 0 to 255, such as 300, leaves the
    // colour invalid and fails the whole load, even though the colour is optional.
    if (outside(red) || outside(green) || outside(blue)) {
        m_canvasColor = QColor();
        throw XmlException(TSContentError, "Invalid canvas color");
    }
    m_canvasColor = QColor(red, green, blue);
}

TSerr Canvas::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        writer.writeStartElement(QStringLiteral("canvas"));
        // Enum fields are written as their integer values, the same form Load reads back and
        // range-checks.
        WriteXmlElement<std::int32_t>(writer, m_dimensionType, QStringLiteral("canvasDimensionType"), false);
        WriteXmlElement<std::int32_t>(writer, m_printerPageSize, QStringLiteral("printerPageSize"), false);
        WriteXmlElement<std::uint32_t>(writer, m_width, QStringLiteral("width"), false);
        WriteXmlElement<std::uint32_t>(writer, m_height, QStringLiteral("height"), false);
        WriteXmlElement<std::uint32_t>(writer, m_actualWidth, QStringLiteral("actualWidth"), false);
        WriteXmlElement<std::uint32_t>(writer, m_actualHeight, QStringLiteral("actualHeight"), false);
        WriteXmlElement<std::int32_t>(writer, m_positionX, QStringLiteral("positionX"), false);
        WriteXmlElement<std::int32_t>(writer, m_positionY, QStringLiteral("positionY"), false);
        WriteXmlElement<float>(writer, m_scale, QStringLiteral("scale"), false);
        WriteXmlElement<std::int32_t>(writer, m_orientation, QStringLiteral("orientation"), false);
        WriteXmlElement<std::int32_t>(writer, m_dpi, QStringLiteral("dpi"), false);
        WriteXmlElement<bool>(writer, m_printAsCard, QStringLiteral("printAsCard"), false);
        WriteXmlElement<bool>(writer, m_useCanvasColor, QStringLiteral("useCanvasColor"), false);
        // The colour is a nested element with red, green and blue attributes, as Load looks them
        // up; the first end element closes it and the second closes canvas.
        writer.writeStartElement(QStringLiteral("canvasColor"));
        WriteXmlAttribute<std::uint32_t>(writer, QStringLiteral("red"), static_cast<std::uint32_t>(m_canvasColor.red()));
        WriteXmlAttribute<std::uint32_t>(writer, QStringLiteral("green"),
                                         static_cast<std::uint32_t>(m_canvasColor.green()));
        WriteXmlAttribute<std::uint32_t>(writer, QStringLiteral("blue"),
                                         static_cast<std::uint32_t>(m_canvasColor.blue()));
        writer.writeEndElement();
        writer.writeEndElement();
    } catch (XmlException const& exception) {
        return exception.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
