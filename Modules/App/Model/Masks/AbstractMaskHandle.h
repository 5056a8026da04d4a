#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <QPointF>
#include <QUuid>

namespace tsr::app {

// The kind of a mask handle, stored in the project file as a plain integer.
enum MaskHandleType : int {
    MaskHandleCorner = 0,      // MaskHandle: no control offset
    MaskHandleMonoControl = 1, // MonoControlMaskHandle: one offset used on both sides
    MaskHandleDualControl = 2, // DualControlMaskHandle: left (arriving) and right (leaving) offsets
};

// One anchor point of a mask's outline. Handles are shared through shared pointers; only a
// mask's deep copy copies them.
class AbstractMaskHandle : public AbstractProjectItem {
public:
    ~AbstractMaskHandle() override;

    TSerr LoadFromXml(QDomElement& element) override = 0;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override = 0;

    virtual MaskHandleType Type() const = 0;
    virtual QUuid const& Id() const = 0;
    virtual QPointF const& Position() const = 0;
    virtual void SetPosition(QPointF const& position) = 0;

protected:
    // Reads the two coordinates of a point from the children of a `handle` element; throws
    // XmlException, storing nothing, when either is missing or not a number.
    static QPointF ReadPoint(QDomElement const& element, QString const& xName, QString const& yName);
    static void WritePoint(QXmlStreamWriter& writer, QPointF const& point, QString const& xName,
                           QString const& yName);
    // Starts the `handle` element and writes its kind.
    static void StartHandleElement(QXmlStreamWriter& writer, MaskHandleType type);
};

} // namespace tsr::app
