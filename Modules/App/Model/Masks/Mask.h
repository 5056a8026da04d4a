#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Masks/AbstractMaskHandle.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace tsr::app {

// One named outline drawn over a foreground: an ordered path of handles and the switches,
// feather radius and scale factors with which the renderer applies it.
class Mask : public AbstractProjectItem {
public:
    using HandlePointer = std::shared_ptr<AbstractMaskHandle>;
    using HandleIterator = std::vector<HandlePointer>::const_iterator;

    Mask();
    Mask(QString const& name, bool remove, bool inverted, bool closed, bool enabled, int feather, float scale,
         float zoom);
    // Copies keep the id and the handle ids; scale is not copied (a new copy has 1.0, an assigned
    // mask keeps its own).
    Mask(Mask const& other);
    Mask& operator=(Mask const& other);
    ~Mask() override;

    void DeepCopy(Mask const& other);

    // Compares ids, handles (kinds, positions, offsets), name, switches, feather and zoom; not scale.
    bool operator==(Mask const& other) const;
    bool operator!=(Mask const& other) const { return !(*this == other); }

    QUuid const& Id() const { return m_id; }
    QString const& MaskName() const { return m_name; }
    void SetMaskName(QString const& name) { m_name = name; }
    bool IsRemove() const { return m_remove; }
    void SetRemove(bool remove) { m_remove = remove; }
    bool IsInverted() const { return m_inverted; }
    void SetInverted(bool inverted) { m_inverted = inverted; }
    bool IsClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int Feather() const { return m_feather; }
    void SetFeather(int feather) { m_feather = feather; }
    float Scale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float Zoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }

    // The path. Handles are shared with whoever obtains them; callers pass non-null handles.
    TSerr Add(HandlePointer handle);
    TSerr AddBefore(HandlePointer handle, QUuid const& beforeId);
    TSerr RemoveHandle(QUuid const& id);
    TSerr GetHandle(QUuid const& id, HandlePointer& handle) const;
    void Clear();
    std::size_t Size() const { return m_handles.size(); }
    HandleIterator Begin() const { return m_handles.cbegin(); }
    HandleIterator End() const { return m_handles.cend(); }

    // Reads the `mask` element it is given; writes one `mask` element.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_id;
    QString m_name;
    bool m_remove = true;
    bool m_inverted = false;
    bool m_closed = false;
    bool m_enabled = true;
    int m_feather = 0;
    float m_scale = 1.0f;
    float m_zoom = 1.0f;
    std::vector<HandlePointer> m_handles;
};

} // namespace tsr::app
