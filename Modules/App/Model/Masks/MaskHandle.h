#pragma once

#include "Modules/App/Model/Masks/AbstractMaskHandle.h"

namespace tsr::app {

// A corner of a mask's outline: the segments meeting here are not bent by it.
class MaskHandle : public AbstractMaskHandle {
public:
    MaskHandle();
    explicit MaskHandle(QPointF const& position);

    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

    MaskHandleType Type() const override { return MaskHandleCorner; }
    QUuid const& Id() const override { return m_id; }
    QPointF const& Position() const override { return m_position; }
    void SetPosition(QPointF const& position) override { m_position = position; }

    // Ids are not compared.
    bool operator==(MaskHandle const& other) const;
    bool operator!=(MaskHandle const& other) const { return !(*this == other); }

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_id;
    QPointF m_position;
};

} // namespace tsr::app
