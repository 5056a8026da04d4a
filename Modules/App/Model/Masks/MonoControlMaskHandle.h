#pragma once

#include "Modules/App/Model/Masks/AbstractMaskHandle.h"

namespace tsr::app {

// A handle with one control offset (relative to the position) that bends both the arriving
// and the leaving segment; the offset is added on both sides, not mirrored.
class MonoControlMaskHandle : public AbstractMaskHandle {
public:
    MonoControlMaskHandle();
    MonoControlMaskHandle(QPointF const& position, QPointF const& controlOffset);

    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

    MaskHandleType Type() const override { return MaskHandleMonoControl; }
    QUuid const& Id() const override { return m_id; }
    QPointF const& Position() const override { return m_position; }
    void SetPosition(QPointF const& position) override { m_position = position; }

    QPointF const& ControlPosition() const { return m_control; }
    void SetControlPosition(QPointF const& offset) { m_control = offset; }

    // Ids are not compared.
    bool operator==(MonoControlMaskHandle const& other) const;
    bool operator!=(MonoControlMaskHandle const& other) const { return !(*this == other); }

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_id;
    QPointF m_position;
    QPointF m_control;
};

} // namespace tsr::app
