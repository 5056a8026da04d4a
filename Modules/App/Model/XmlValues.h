#pragma once

// The value functions through which every model class writes and reads its single values.
// Writing throws XmlException 17 when a value has no text form; reading throws XmlException 4
// when the element or attribute is missing, empty while required, or not a value of its type.
// The messages are the element or attribute name followed by a fixed text.

#include "Modules/App/Model/TSerr.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValueText.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace tsr::app {

template <typename T>
concept XmlValueType = std::same_as<T, std::uint32_t> || std::same_as<T, std::int32_t> || std::same_as<T, float>
    || std::same_as<T, double> || std::same_as<T, bool> || std::same_as<T, std::wstring>;

namespace xmlvalue_detail {

inline std::string Message(QString const& name, char const* text)
{
    return name.toStdString() + text;
}

// All character data and CDATA sections directly inside the element, in order.
inline QString ElementText(QDomElement const& element)
{
    QString text;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText() || node.isCDATASection())
            text += node.nodeValue();
    }
    return text;
}

template <typename T>
T ParseValue(QString const& text, QString const& name, bool required)
{
    if (required && text.isEmpty())
        throw XmlException(TSContentError, Message(name, " Data is empty"));
    T value{};
    if (!XmlValueText::FromText(text, value))
        throw XmlException(TSContentError, Message(name, " data is corrupted, lexical cast failure."));
    return value;
}

template <typename T>
QString ValueText(T const& value, QString const& name)
{
    std::optional<QString> text = XmlValueText::ToText(value);
    if (!text)
        throw XmlException(TSWriteError, Message(name, " tag cannot be written.  Bad lexical cast."));
    return *std::move(text);
}

} // namespace xmlvalue_detail

// Writes <name>text</name>; with cdata the text goes into one CDATA section (which the writer
// splits around "]]>"), otherwise it is escaped character data. An empty value still gets a
// start and an end tag.
template <XmlValueType T>
void WriteXmlElement(QXmlStreamWriter& writer, T const& value, QString const& name, bool cdata)
{
    // Converted before the element is opened, so a failure leaves no half-written element.
    QString const text = xmlvalue_detail::ValueText(value, name);
    writer.writeStartElement(name);
    if (cdata)
        writer.writeCDATA(text);
    else
        writer.writeCharacters(text);
    writer.writeEndElement();
}

// Writes one attribute on the element the writer has just opened.
template <XmlValueType T>
void WriteXmlAttribute(QXmlStreamWriter& writer, QString const& name, T const& value)
{
    writer.writeAttribute(name, xmlvalue_detail::ValueText(value, name));
}

// The value held by the first direct child element of that name.
template <XmlValueType T>
T GetXmlElementValue(QDomElement const& parent, QString const& name, bool required)
{
    QDomElement const element = parent.firstChildElement(name);
    if (element.isNull())
        throw XmlException(TSContentError, xmlvalue_detail::Message(name, " Tag is missing"));
    return xmlvalue_detail::ParseValue<T>(xmlvalue_detail::ElementText(element), name, required);
}

template <XmlValueType T>
T GetXmlAttribute(QDomElement const& element, QString const& name, bool required)
{
    if (element.isNull() || !element.hasAttribute(name))
        throw XmlException(TSContentError, xmlvalue_detail::Message(name, " Attribute is missing"));
    return xmlvalue_detail::ParseValue<T>(element.attribute(name), name, required);
}

} // namespace tsr::app
