/*
 * A handle with a position and two control offsets. It is saved as three x/y pairs under a
 * `handle` element of kind 2 and read back in that same order.
 */
#include "Modules/App/Model/Masks/DualControlMaskHandle.h"

#include "Modules/App/Model/Masks/PointEquality.h"
#include "Modules/App/Model/XmlException.h"

#include <QXmlStreamWriter>

namespace tsr::app {

// Each new handle gets a fresh id. The implicit copy constructor, which Mask's clone uses, keeps
// the original's id.
DualControlMaskHandle::DualControlMaskHandle() : m_id(QUuid::createUuid()) {}

DualControlMaskHandle::DualControlMaskHandle(QPointF const& position, QPointF const& leftOffset,
                                             QPointF const& rightOffset)
    : m_id(QUuid::createUuid()), m_position(position), m_left(leftOffset), m_right(rightOffset)
{
}

bool DualControlMaskHandle::operator==(DualControlMaskHandle const& other) const
{
    // All three points must match; the id is left out of the comparison.
    return PointsEqual(m_position, other.m_position) && PointsEqual(m_left, other.m_left)
        && PointsEqual(m_right, other.m_right);
}

TSerr DualControlMaskHandle::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        // A fault partway through keeps the points read before it. For example, a missing
        // leftControlPositionY keeps the new position but leaves both offsets as they were.
        return e.Status();
    }
    return TSSuccess;
}

void DualControlMaskHandle::ReadXml(QDomElement& element)
{
    m_position = ReadPoint(element, QStringLiteral("positionX"), QStringLiteral("positionY"));
    // The offsets are stored as read, relative to the position, with no conversion.
    m_left = ReadPoint(element, QStringLiteral("leftControlPositionX"), QStringLiteral("leftControlPositionY"));
    m_right = ReadPoint(element, QStringLiteral("rightControlPositionX"),
                        QStringLiteral("rightControlPositionY"));
}

TSerr DualControlMaskHandle::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        StartHandleElement(writer, Type());
        WritePoint(writer, m_position, QStringLiteral("positionX"), QStringLiteral("positionY"));
        WritePoint(writer, m_left, QStringLiteral("leftControlPositionX"), QStringLiteral("leftControlPositionY"));
        WritePoint(writer, m_right, QStringLiteral("rightControlPositionX"), QStringLiteral("rightControlPositionY"));
        // Closes the `handle` element that StartHandleElement opened.
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
