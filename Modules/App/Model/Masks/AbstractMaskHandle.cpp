/*
 * Reading and writing helpers shared by the three handle kinds. Each handle is a `handle` element
 * whose `type` child holds the kind as an integer, followed by one x/y child pair per point.
 */
#include "Modules/App/Model/Masks/AbstractMaskHandle.h"

#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace tsr::app {

AbstractMaskHandle::~AbstractMaskHandle() = default;

QPointF AbstractMaskHandle::ReadPoint(QDomElement const& element, QString const& xName, QString const& yName)
{
    double const x = GetXmlElementValue<double>(element, xName, false);
    double const y = GetXmlElementValue<double>(element, yName, false);
    return {x, y};
}

void AbstractMaskHandle::WritePoint(QXmlStreamWriter& writer, QPointF const& point, QString const& xName,
                                    QString const& yName)
{
    WriteXmlElement<double>(writer, point.x(), xName, false);
    WriteXmlElement<double>(writer, point.y(), yName, false);
}

void AbstractMaskHandle::StartHandleElement(QXmlStreamWriter& writer, MaskHandleType type)
{
    writer.writeStartElement(QStringLiteral("handle"));
    // The kind goes first. Mask's reader passes this integer to CreateHandle to pick the class
    // before the handle reads its points.
    WriteXmlElement<int>(writer, static_cast<int>(type), QStringLiteral("type"), false);
}

} // namespace tsr::app
