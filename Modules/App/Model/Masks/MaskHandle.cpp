/*
 * A corner handle holds only a position, saved as a `handle` element of kind 0 with one x/y pair.
 */
#include "Modules/App/Model/Masks/MaskHandle.h"

#include "Modules/App/Model/Masks/PointEquality.h"
#include "Modules/App/Model/XmlException.h"

#include <QXmlStreamWriter>

namespace tsr::app {

// Each new handle gets a fresh id; copies keep the original's id.
MaskHandle::MaskHandle() : m_id(QUuid::createUuid()) {}

MaskHandle::MaskHandle(QPointF const& position) : m_id(QUuid::createUuid()), m_position(position) {}

bool MaskHandle::operator==(MaskHandle const& other) const
{
    // Only the position is compared; the id is left out.
    return PointsEqual(m_position, other.m_position);
}

TSerr MaskHandle::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

void MaskHandle::ReadXml(QDomElement& element)
{
    // ReadPoint stores nothing on a fault, so a missing coordinate leaves the old position in
    // place.
    m_position = ReadPoint(element, QStringLiteral("positionX"), QStringLiteral("positionY"));
}

TSerr MaskHandle::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        StartHandleElement(writer, Type());
        WritePoint(writer, m_position, QStringLiteral("positionX"), QStringLiteral("positionY"));
        // Closes the `handle` element that StartHandleElement opened.
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
