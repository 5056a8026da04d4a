/*
 * A mask is a path of handles of three kinds held through base-class pointers. Copying and
 * comparing switch on each handle's Type() and downcast, so every kind is cloned into and compared
 * as its own class. Loading reads the mask's attributes and values, then builds each handle from
 * its `type` child before the handle reads its own points. Writing emits the same layout in the
 * same order, so a written mask loads again.
 */
#include "Modules/App/Model/Masks/Mask.h"

#include "Modules/App/Model/Masks/DualControlMaskHandle.h"
#include "Modules/App/Model/Masks/GetHandleByIDFunctor.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <algorithm>
#include <string>

namespace tsr::app {

namespace {

// A handle object of the same class, id, position and offsets.
Mask::HandlePointer CloneHandle(AbstractMaskHandle const& handle)
{
    // The downcast follows from Type(): each handle class returns its own kind.
    switch (handle.Type()) {
    case MaskHandleMonoControl:
        return std::make_shared<MonoControlMaskHandle>(static_cast<MonoControlMaskHandle const&>(handle));
    case MaskHandleDualControl:
        return std::make_shared<DualControlMaskHandle>(static_cast<DualControlMaskHandle const&>(handle));
    case MaskHandleCorner:
    default:
        return std::make_shared<MaskHandle>(static_cast<MaskHandle const&>(handle));
    }
}

bool HandlesEqual(AbstractMaskHandle const& a, AbstractMaskHandle const& b)
{
    // Handles of different kinds are never equal, even at the same position. A corner and a
    // mono-control handle at (5, 5) compare unequal.
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case MaskHandleMonoControl:
        return static_cast<MonoControlMaskHandle const&>(a) == static_cast<MonoControlMaskHandle const&>(b);
    case MaskHandleDualControl:
        return static_cast<DualControlMaskHandle const&>(a) == static_cast<DualControlMaskHandle const&>(b);
    case MaskHandleCorner:
    default:
        return static_cast<MaskHandle const&>(a) == static_cast<MaskHandle const&>(b);
    }
}

// Builds an empty handle for the kind read from a file. Only 0, 1 and 2 are accepted; any other
// value ends the whole mask load with TSContentError.
Mask::HandlePointer CreateHandle(int type)
{
    switch (type) {
    case MaskHandleCorner:
        return std::make_shared<MaskHandle>();
    case MaskHandleMonoControl:
        return std::make_shared<MonoControlMaskHandle>();
    case MaskHandleDualControl:
        return std::make_shared<DualControlMaskHandle>();
    default:
        throw XmlException(TSContentError, "Mask handle type is invalid");
    }
}

} // namespace

Mask::Mask() : m_id(QUuid::createUuid()) {}

Mask::Mask(QString const& name, bool remove, bool inverted, bool closed, bool enabled, int feather, float scale,
           float zoom)
    : m_id(QUuid::createUuid())
    , m_name(name)
    , m_remove(remove)
    , m_inverted(inverted)
    , m_closed(closed)
    , m_enabled(enabled)
    , m_feather(feather)
    , m_scale(scale)
    , m_zoom(zoom)
{
}

// The base part and the members start from their defaults, and DeepCopy then overwrites them.
Mask::Mask(Mask const& other) : AbstractProjectItem()
{
    DeepCopy(other);
}

Mask& Mask::operator=(Mask const& other)
{
    if (this != &other)
        DeepCopy(other);
    return *this;
}

Mask::~Mask() = default;

void Mask::DeepCopy(Mask const& other)
{
    // Copying a mask onto itself would first clear the path it copies from.
    if (this == &other)
        return;
    // The clones are built aside and swapped in, so m_handles changes only after every handle has
    // been cloned. The old handles are released when `handles` goes out of scope, unless someone
    // else still shares them.
    std::vector<HandlePointer> handles;
    handles.reserve(other.m_handles.size());
    for (HandlePointer const& handle : other.m_handles)
        handles.push_back(CloneHandle(*handle));
    m_handles.swap(handles);

    // The id is kept, so the copy and the original compare equal and an id lookup matches either.
    m_id = other.m_id;
    m_name = other.m_name;
    m_remove = other.m_remove;
    m_inverted = other.m_inverted;
    m_closed = other.m_closed;
    m_enabled = other.m_enabled;
    m_feather = other.m_feather;
    m_zoom = other.m_zoom;
}

bool Mask::operator==(Mask const& other) const
{
    // Handles are compared pairwise in path order, so the same handles in another order make the
    // masks unequal.
    if (m_handles.size() != other.m_handles.size())
        return false;
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        if (!HandlesEqual(*m_handles[i], *other.m_handles[i]))
            return false;
    }
    return m_id == other.m_id && m_name == other.m_name && m_remove == other.m_remove
        && m_inverted == other.m_inverted && m_closed == other.m_closed && m_enabled == other.m_enabled
        && m_feather == other.m_feather && m_zoom == other.m_zoom;
}

// Unlike the mask list, this does not check for a duplicate id, and it always reports success.
TSerr Mask::Add(HandlePointer handle)
{
    m_handles.push_back(std::move(handle));
    return TSSuccess;
}

// The new handle lands directly in front of the handle with beforeId. For [A, B], adding X before
// B gives [A, X, B]; an unknown id leaves the path unchanged.
TSerr Mask::AddBefore(HandlePointer handle, QUuid const& beforeId)
{
    auto const it = std::find_if(m_handles.begin(), m_handles.end(), GetHandleByIDFunctor<HandlePointer>(beforeId));
    if (it == m_handles.end())
        return TSMaskHandleBeforeNotFound;
    m_handles.insert(it, std::move(handle));
    return TSSuccess;
}

TSerr Mask::RemoveHandle(QUuid const& id)
{
    // Only the first handle with that id is removed.
    auto const it = std::find_if(m_handles.begin(), m_handles.end(), GetHandleByIDFunctor<HandlePointer>(id));
    if (it == m_handles.end())
        return TSMaskHandleNotFound;
    m_handles.erase(it);
    return TSSuccess;
}

TSerr Mask::GetHandle(QUuid const& id, HandlePointer& handle) const
{
    auto const it = std::find_if(m_handles.begin(), m_handles.end(), GetHandleByIDFunctor<HandlePointer>(id));
    if (it == m_handles.end())
        return TSMaskHandleNotFound;
    handle = *it;
    return TSSuccess;
}

void Mask::Clear()
{
    // Handles still held by callers stay alive; only the mask's references go.
    m_handles.clear();
}

TSerr Mask::LoadFromXml(QDomElement& element)
{
    try {
        // A fault leaves the fields read before it already changed.
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

void Mask::ReadXml(QDomElement& element)
{
    // The four switches are attributes of the `mask` element; the name, feather and factors are
    // child elements.
    m_remove = GetXmlAttribute<bool>(element, QStringLiteral("isRemove"), false);
    m_inverted = GetXmlAttribute<bool>(element, QStringLiteral("isInverted"), false);
    m_closed = GetXmlAttribute<bool>(element, QStringLiteral("isClosed"), false);
    m_enabled = GetXmlAttribute<bool>(element, QStringLiteral("isEnabled"), false);
    m_name = QString::fromStdWString(GetXmlElementValue<std::wstring>(element, QStringLiteral("maskName"), false));
    m_feather = GetXmlElementValue<int>(element, QStringLiteral("feather"), false);
    m_scale = GetXmlElementValue<float>(element, QStringLiteral("scale"), false);
    m_zoom = GetXmlElementValue<float>(element, QStringLiteral("zoom"), false);

    // Without a handleList the mask keeps the handles it already had.
    QDomElement const handleList = element.firstChildElement(QStringLiteral("handleList"));
    if (handleList.isNull())
        return;
    // Everything from the first `handle` on is read as a handle, whatever its name.
    for (QDomElement child = handleList.firstChildElement(QStringLiteral("handle")); !child.isNull();
         child = child.nextSiblingElement()) {
        // The kind child picks the class before the handle reads its points.
        HandlePointer handle = CreateHandle(GetXmlElementValue<int>(child, QStringLiteral("type"), false));
        // The handle's own status is replaced by TSContentError for the whole mask.
        if (handle->LoadFromXml(child) != TSSuccess)
            throw XmlException(TSContentError, "Cannot load mask handle");
        // Handles are appended after any the mask already holds, so loading into a mask that has
        // handles extends its path.
        m_handles.push_back(std::move(handle));
    }
}

TSerr Mask::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        writer.writeStartElement(QStringLiteral("mask"));
        WriteXmlAttribute<bool>(writer, QStringLiteral("isRemove"), m_remove);
        WriteXmlAttribute<bool>(writer, QStringLiteral("isInverted"), m_inverted);
        WriteXmlAttribute<bool>(writer, QStringLiteral("isClosed"), m_closed);
        WriteXmlAttribute<bool>(writer, QStringLiteral("isEnabled"), m_enabled);
        WriteXmlElement<std::wstring>(writer, m_name.toStdWString(), QStringLiteral("maskName"), true);
        WriteXmlElement<int>(writer, m_feather, QStringLiteral("feather"), false);
        WriteXmlElement<float>(writer, m_scale, QStringLiteral("scale"), false);
        WriteXmlElement<float>(writer, m_zoom, QStringLiteral("zoom"), false);

        // The handles are written inside handleList in path order, which is the order the reader
        // rebuilds them in.
        writer.writeStartElement(QStringLiteral("handleList"));
        for (HandlePointer const& handle : m_handles) {
            // A handle that could not be written leaves the file unusable: report it.
            if (TSerr const status = handle->WriteToXml(writer); status != TSSuccess)
                return status;
        }
        writer.writeEndElement();
        // Closes the `mask` element opened at the top of the method.
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
