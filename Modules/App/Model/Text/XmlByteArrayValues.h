#pragma once

#include <QByteArray>
#include <QString>

class QDomElement;
class QXmlStreamWriter;

namespace tsr::app {

// Writes one element holding the bytes read as a zero-terminated Latin-1 string (the content
// ends at the first zero byte); as a CDATA section when `cdata` is set.
void WriteXmlElementFromByteArray(QXmlStreamWriter& writer, QByteArray const& bytes, QString const& name, bool cdata);

// The UTF-8 encoding of the text of the first child element `name`. Throws XmlException 4 when
// the child is missing, or when `required` is set and the text is empty.
QByteArray GetXmlElementValueToByteArray(QDomElement const& parent, QString const& name, bool required);

// The UTF-8 encoding of the attribute `name`. Throws XmlException 4 when it is missing, or when
// `required` is set and the value is empty.
QByteArray GetXmlAttributeToByteArray(QDomElement& element, QString const& name, bool required);

} // namespace tsr::app
