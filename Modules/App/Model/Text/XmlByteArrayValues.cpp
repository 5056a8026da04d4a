/*
 * Lets byte arrays use the wide-string value functions. Writing reads the bytes as Latin-1 up to
 * the first zero byte. Reading returns the text of an element or attribute, encoded as UTF-8.
 */
#include "Modules/App/Model/Text/XmlByteArrayValues.h"

#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <string>

namespace tsr::app {

void WriteXmlElementFromByteArray(QXmlStreamWriter& writer, QByteArray const& bytes, QString const& name, bool cdata)
{
    // qstrnlen stops at the first zero byte, or at size() when there is none, so the text never
    // reaches past the array.
    QString const text = QString::fromLatin1(bytes.constData(), qstrnlen(bytes.constData(), bytes.size()));
    WriteXmlElement<std::wstring>(writer, text.toStdWString(), name, cdata);
}

QByteArray GetXmlElementValueToByteArray(QDomElement const& parent, QString const& name, bool required)
{
    return QString::fromStdWString(GetXmlElementValue<std::wstring>(parent, name, required)).toUtf8();
}

QByteArray GetXmlAttributeToByteArray(QDomElement& element, QString const& name, bool required)
{
    return QString::fromStdWString(GetXmlAttribute<std::wstring>(element, name, required)).toUtf8();
}

} // namespace tsr::app
