/*
 * Reads and writes a single text item as a `textItem` XML element and implements its copying and
 * equality. ReadXml pulls every field in a fixed order through the shared XML helpers, which throw
 * XmlException; LoadFromXml turns that exception into the status it carries, so a fault leaves the
 * fields read before it already overwritten. WriteToXml emits the same fields in the same order,
 * with the colour reduced to three attributes, and catches the helpers' exceptions the same way.
 * Copying goes through DeepCopy, which takes every field including the id, so a copy compares
 * equal to its source.
 */
#include "Modules/App/Model/Text/TextItem.h"

#include "Modules/App/Model/Masks/PointEquality.h"
#include "Modules/App/Model/Text/XmlByteArrayValues.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <string>
#include <utility>

namespace tsr::app {

namespace {

QString ReadText(QDomElement const& element, QString const& name)
{
    return QString::fromStdWString(GetXmlElementValue<std::wstring>(element, name, false));
}

void WriteText(QXmlStreamWriter& writer, QString const& text, QString const& name)
{
    WriteXmlElement<std::wstring>(writer, text.toStdWString(), name, true);
}

// An int read from the element that must be 0, 1 or 2.
int ReadChoice(QDomElement const& element, QString const& name, char const* invalidMessage)
{
    int const value = GetXmlElementValue<int>(element, name, false);
    // Both enums read through here have exactly the values 0, 1 and 2, so anything else is
    // rejected before the cast; for example a stored 3 throws TSContentError with the given
    // message.
    if (value < 0 || value > 2)
        throw XmlException(TSContentError, invalidMessage);
    return value;
}

QColor ReadColor(QDomElement const& element)
{
    // Only the first `color` child is read; a missing one is a content error rather than a default
    // colour.
    QDomElement color = element.firstChildElement(QStringLiteral("color"));
    if (color.isNull())
        throw XmlException(TSContentError, "Text color element is missing");
    int const red = GetXmlAttribute<int>(color, QStringLiteral("red"), false);
    int const green = GetXmlAttribute<int>(color, QStringLiteral("green"), false);
    int const blue = GetXmlAttribute<int>(color, QStringLiteral("blue"), false);
    // Each component must fit a byte, so 256 or -1 is rejected before QColor sees it; no alpha is
    // read, so the result is always opaque.
    auto const outside = [](int component) { return component < 0 || component > 255; };
    if (outside(red) || outside(green) || outside(blue))
        throw XmlException(TSContentError, "Invalid text color");
    return QColor(red, green, blue);
}

} // namespace

// Each new item gets a fresh random id; every other value comes from the member initialisers.
TextItem::TextItem() : m_id(QUuid::createUuid()) {}

TextItem::TextItem(bool enabled, double zoom, QString name, TextUseOption useOption, QByteArray text,
                   QString fontName, bool bold, bool italic, bool underline, TextAlignmentMethod alignment,
                   QColor color, int fontSize, double opacity, QPointF position, double angle)
    : m_id(QUuid::createUuid())
    , m_enabled(enabled)
    , m_zoom(zoom)
    , m_name(std::move(name))
    , m_useOption(useOption)
    , m_text(std::move(text))
    , m_fontName(std::move(fontName))
    , m_bold(bold)
    , m_italic(italic)
    , m_underline(underline)
    , m_alignment(alignment)
    , m_color(color)
    , m_fontSize(fontSize)
    , m_opacity(opacity)
    , m_position(position)
    , m_angle(angle)
{
}

// The base is default-constructed rather than copied, and DeepCopy then takes every field of this
// class, including the id.
TextItem::TextItem(TextItem const& other) : AbstractProjectItem()
{
    DeepCopy(other);
}

TextItem& TextItem::operator=(TextItem const& other)
{
    // Self-assignment is skipped; DeepCopy copies field by field and leaves the base part
    // untouched.
    if (this != &other)
        DeepCopy(other);
    return *this;
}

TextItem::~TextItem() = default;

void TextItem::DeepCopy(TextItem const& other)
{
    m_id = other.m_id;
    m_enabled = other.m_enabled;
    m_zoom = other.m_zoom;
    m_name = other.m_name;
    m_useOption = other.m_useOption;
    m_text = other.m_text;
    m_fontName = other.m_fontName;
    m_bold = other.m_bold;
    m_italic = other.m_italic;
    m_underline = other.m_underline;
    m_alignment = other.m_alignment;
    m_color = other.m_color;
    m_fontSize = other.m_fontSize;
    m_opacity = other.m_opacity;
    m_position = other.m_position;
    m_angle = other.m_angle;
}

bool TextItem::operator==(TextItem const& other) const
{
    // Every field counts, including the id, so two items with identical settings but different ids
    // are unequal; the doubles compare exactly while the position goes through PointsEqual.
    return m_id == other.m_id && m_enabled == other.m_enabled && m_zoom == other.m_zoom && m_name == other.m_name
        && m_useOption == other.m_useOption && m_text == other.m_text && m_fontName == other.m_fontName
        && m_bold == other.m_bold && m_italic == other.m_italic && m_underline == other.m_underline
        && m_alignment == other.m_alignment && m_color == other.m_color && m_fontSize == other.m_fontSize
        && m_opacity == other.m_opacity && PointsEqual(m_position, other.m_position) && m_angle == other.m_angle;
}

// The status is the one thrown by ReadXml, for example TSContentError for an alignment of 5; an
// exception other than XmlException passes through to the caller.
TSerr TextItem::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

// The id is neither read here nor written by WriteToXml, so a loaded item keeps the id it already
// had.
void TextItem::ReadXml(QDomElement& element)
{
    m_enabled = GetXmlAttribute<bool>(element, QStringLiteral("isEnabled"), false);
    m_zoom = GetXmlElementValue<double>(element, QStringLiteral("zoom"), false);
    m_name = ReadText(element, QStringLiteral("textItemName"));
    m_useOption = static_cast<TextUseOption>(
        ReadChoice(element, QStringLiteral("useOption"), "Text use option is invalid"));
    m_text = GetXmlElementValueToByteArray(element, QStringLiteral("textString"), false);
    m_fontName = ReadText(element, QStringLiteral("fontName"));
    m_bold = GetXmlElementValue<bool>(element, QStringLiteral("isBold"), false);
    m_italic = GetXmlElementValue<bool>(element, QStringLiteral("isItalic"), false);
    m_underline = GetXmlElementValue<bool>(element, QStringLiteral("isUnderlined"), false);
    m_alignment = static_cast<TextAlignmentMethod>(
        ReadChoice(element, QStringLiteral("alignment"), "Text alignment is invalid"));
    m_color = ReadColor(element);
    m_fontSize = GetXmlElementValue<int>(element, QStringLiteral("fontSize"), false);
    m_opacity = GetXmlElementValue<double>(element, QStringLiteral("opacity"), false);
    // Both coordinates are read before the point is stored, so a missing positionY leaves the old
    // position whole.
    double const x = GetXmlElementValue<double>(element, QStringLiteral("positionX"), false);
    double const y = GetXmlElementValue<double>(element, QStringLiteral("positionY"), false);
    m_position = QPointF(x, y);
    m_angle = GetXmlElementValue<double>(element, QStringLiteral("angle"), false);
}

TSerr TextItem::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        // Fields are written in the order ReadXml reads them; isEnabled, the element's only
        // attribute, has to be written before any child element.
        writer.writeStartElement(QStringLiteral("textItem"));
        WriteXmlAttribute<bool>(writer, QStringLiteral("isEnabled"), m_enabled);
        WriteXmlElement<double>(writer, m_zoom, QStringLiteral("zoom"), false);
        WriteText(writer, m_name, QStringLiteral("textItemName"));
        WriteXmlElement<int>(writer, static_cast<int>(m_useOption), QStringLiteral("useOption"), false);
        WriteXmlElementFromByteArray(writer, m_text, QStringLiteral("textString"), true);
        WriteText(writer, m_fontName, QStringLiteral("fontName"));
        WriteXmlElement<bool>(writer, m_bold, QStringLiteral("isBold"), false);
        WriteXmlElement<bool>(writer, m_italic, QStringLiteral("isItalic"), false);
        WriteXmlElement<bool>(writer, m_underline, QStringLiteral("isUnderlined"), false);
        WriteXmlElement<int>(writer, static_cast<int>(m_alignment), QStringLiteral("alignment"), false);
        // Only red, green and blue are kept: text is always drawn opaque, at the item's opacity.
        writer.writeStartElement(QStringLiteral("color"));
        WriteXmlAttribute<int>(writer, QStringLiteral("red"), m_color.red());
        WriteXmlAttribute<int>(writer, QStringLiteral("green"), m_color.green());
        WriteXmlAttribute<int>(writer, QStringLiteral("blue"), m_color.blue());
        // Closes `color` before fontSize so the remaining values are children of `textItem`, where
        // ReadXml looks for them.
        writer.writeEndElement();
        WriteXmlElement<int>(writer, m_fontSize, QStringLiteral("fontSize"), false);
        WriteXmlElement<double>(writer, m_opacity, QStringLiteral("opacity"), false);
        WriteXmlElement<double>(writer, m_position.x(), QStringLiteral("positionX"), false);
        WriteXmlElement<double>(writer, m_position.y(), QStringLiteral("positionY"), false);
        WriteXmlElement<double>(writer, m_angle, QStringLiteral("angle"), false);
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
