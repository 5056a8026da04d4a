/*
 * Reads and writes one mask handle that has a position and a single control offset, each stored as
 * two coordinate children of the handle's element. LoadFromXml and WriteToXml wrap the throwing
 * steps and turn an XmlException into its status, so callers only ever see a TSerr. Every
 * constructed handle draws a fresh random id. Equality looks only at the two points, using the
 * shared tolerance.
 */
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"

#include "Modules/App/Model/Masks/PointEquality.h"
#include "Modules/App/Model/XmlException.h"

#include <QXmlStreamWriter>

namespace tsr::app {

MonoControlMaskHandle::MonoControlMaskHandle() : m_id(QUuid::createUuid()) {}

MonoControlMaskHandle::MonoControlMaskHandle(QPointF const& position, QPointF const& controlOffset)
    : m_id(QUuid::createUuid()), m_position(position), m_control(controlOffset)
{
}

bool MonoControlMaskHandle::operator==(MonoControlMaskHandle const& other) const
{
    // Each coordinate may differ by up to 1e-12 absolutely. For example, positions (1, 2) and (1 +
    // 1e-13, 2) compare equal, and two handles with different ids but the same points are equal.
    return PointsEqual(m_position, other.m_position) && PointsEqual(m_control, other.m_control);
}

TSerr MonoControlMaskHandle::LoadFromXml(QDomElement& element)
{
    try {
        // The position is assigned before the control point is read, so a fault in the control
        // coordinates returns its status with the new position already stored.
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

void MonoControlMaskHandle::ReadXml(QDomElement& element)
{
    m_position = ReadPoint(element, QStringLiteral("positionX"), QStringLiteral("positionY"));
    m_control = ReadPoint(element, QStringLiteral("controlPositionX"), QStringLiteral("controlPositionY"));
}

TSerr MonoControlMaskHandle::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        // The element is tagged with Type() so a reader can tell handle kinds apart. A throw after
        // this leaves the element open, and the writer's output is then unusable.
        StartHandleElement(writer, Type());
        WritePoint(writer, m_position, QStringLiteral("positionX"), QStringLiteral("positionY"));
        WritePoint(writer, m_control, QStringLiteral("controlPositionX"), QStringLiteral("controlPositionY"));
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
