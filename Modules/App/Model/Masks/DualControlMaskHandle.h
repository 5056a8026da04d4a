#pragma once

#include "Modules/App/Model/Masks/AbstractMaskHandle.h"

namespace tsr::app {

// A handle with separate control offsets (relative to the position) for the segment arriving
// from the previous handle (left) and the one leaving towards the next (right).
class DualControlMaskHandle : public AbstractMaskHandle {
public:
    DualControlMaskHandle();
    DualControlMaskHandle(QPointF const& position, QPointF const& leftOffset, QPointF const& rightOffset);

    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

    MaskHandleType Type() const override { return MaskHandleDualControl; }
    QUuid const& Id() const override { return m_id; }
    QPointF const& Position() const override { return m_position; }
    void SetPosition(QPointF const& position) override { m_position = position; }

    QPointF const& LeftControlPosition() const { return m_left; }
    QPointF const& RightControlPosition() const { return m_right; }
    void SetLeftControlPosition(QPointF const& offset) { m_left = offset; }
    void SetRightControlPosition(QPointF const& offset) { m_right = offset; }

    // Ids are not compared.
    bool operator==(DualControlMaskHandle const& other) const;
    bool operator!=(DualControlMaskHandle const& other) const { return !(*this == other); }

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_id;
    QPointF m_position;
    QPointF m_left;
    QPointF m_right;
};

} // namespace tsr::app
