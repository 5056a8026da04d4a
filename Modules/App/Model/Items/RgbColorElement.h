#pragma once

#include <QColor>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace tsr::app {

// The "color" child of an item: an empty element whose attributes "red", "green" and "blue" hold
// the components in decimal. Alpha is never stored; a colour read back is opaque.
void WriteRgbColorElement(QXmlStreamWriter& writer, QColor const& color);

// Reads the first "color" child of item into color. No such child throws XmlException 4 with
// missingMessage and leaves color alone; a missing or unreadable attribute throws with the value
// function's message. A component outside 0..255 stores the invalid colour and then throws
// XmlException 4 with invalidMessage.
void ReadRgbColorElement(QDomElement const& item, QColor& color, char const* missingMessage,
                         char const* invalidMessage);

} // namespace tsr::app
