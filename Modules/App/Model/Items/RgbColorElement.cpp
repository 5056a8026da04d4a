#include "Modules/App/Model/Items/RgbColorElement.h"

#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

namespace tsr::app {

namespace {

bool IsColorComponent(int value)
{
    return value >= 0 && value <= 255;
}

} // namespace

void WriteRgbColorElement(QXmlStreamWriter& writer, QColor const& color)
{
    // QColor's components are 0..255 whatever the colour holds, so nothing here can fail.
    writer.writeStartElement(QStringLiteral("color"));
    WriteXmlAttribute(writer, QStringLiteral("red"), color.red());
    WriteXmlAttribute(writer, QStringLiteral("green"), color.green());
    WriteXmlAttribute(writer, QStringLiteral("blue"), color.blue());
    writer.writeEndElement();
}

void ReadRgbColorElement(QDomElement const& item, QColor& color, char const* missingMessage,
                         char const* invalidMessage)
{
    QDomElement const element = item.firstChildElement(QStringLiteral("color"));
    if (element.isNull())
        throw XmlException(TSContentError, missingMessage);
    int const red = GetXmlAttribute<int>(element, QStringLiteral("red"), false);
    int const green = GetXmlAttribute<int>(element, QStringLiteral("green"), false);
    int const blue = GetXmlAttribute<int>(element, QStringLiteral("blue"), false);
    // The item is left holding the invalid colour, as QColor::setRgb would leave it, without
    // the warning QColor prints.
    if (!IsColorComponent(red) || !IsColorComponent(green) || !IsColorComponent(blue)) {
        color = QColor();
        throw XmlException(TSContentError, invalidMessage);
    }
    color = QColor(red, green, blue);
}

} // namespace tsr::app
