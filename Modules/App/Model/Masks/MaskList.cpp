#include "Modules/App/Model/Masks/MaskList.h"

#include "Modules/App/Model/Masks/GetItemByIDFunctor.h"
#include "Modules/App/Model/Masks/IsItemEnabledFunctor.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>

namespace tsr::app {

MaskList::MaskList() = default;

MaskList::MaskList(MaskList const& other) : AbstractProjectItem()
{
    DeepCopy(other);
}

MaskList& MaskList::operator=(MaskList const& other)
{
    if (this != &other)
        DeepCopy(other);
    return *this;
}

MaskList::~MaskList() = default;

void MaskList::DeepCopy(MaskList const& other)
{
    // Copying a list onto itself would first clear the masks it copies from.
    if (this == &other)
        return;
    std::vector<MaskPointer> masks;
    masks.reserve(other.m_masks.size());
    for (MaskPointer const& mask : other.m_masks) {
        auto copy = std::make_shared<Mask>();
        *copy = *mask;
        masks.push_back(std::move(copy));
    }
    m_masks.swap(masks);
    m_selected = other.m_selected;
    m_nameSuffix = other.m_nameSuffix;
}

std::vector<MaskList::MaskPointer>::iterator MaskList::Find(QUuid const& id)
{
    return std::find_if(m_masks.begin(), m_masks.end(), GetItemByIDFunctor<MaskPointer>(id));
}

TSerr MaskList::Add(MaskPointer mask)
{
    if (Find(mask->Id()) != m_masks.end())
        return TSMaskExists;
    m_masks.push_back(std::move(mask));
    return TSSuccess;
}

TSerr MaskList::Remove(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_masks.end())
        return TSMaskNotFound;
    m_masks.erase(it);
    return TSSuccess;
}

TSerr MaskList::Get(QUuid const& id, MaskPointer& mask) const
{
    auto const it = std::find_if(m_masks.begin(), m_masks.end(), GetItemByIDFunctor<MaskPointer>(id));
    if (it == m_masks.end())
        return TSMaskNotFound;
    mask = *it;
    return TSSuccess;
}

TSerr MaskList::MoveUp(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_masks.end())
        return TSMaskNotFound;
    if (it != m_masks.begin())
        std::iter_swap(it, it - 1);
    return TSSuccess;
}

TSerr MaskList::MoveDown(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_masks.end())
        return TSMaskNotFound;
    if (it + 1 != m_masks.end())
        std::iter_swap(it, it + 1);
    return TSSuccess;
}

TSerr MaskList::IndexToID(unsigned int index, QUuid& id) const
{
    if (index == 0 || index > m_masks.size())
        return TSIndexOutOfList;
    id = m_masks[index - 1]->Id();
    return TSSuccess;
}

TSerr MaskList::IdToIndex(QUuid const& id, unsigned int& index) const
{
    auto const it = std::find_if(m_masks.begin(), m_masks.end(), GetItemByIDFunctor<MaskPointer>(id));
    if (it == m_masks.end())
        return TSIndexOutOfList;
    index = static_cast<unsigned int>(it - m_masks.begin()) + 1;
    return TSSuccess;
}

std::size_t MaskList::EnabledCount() const
{
    return static_cast<std::size_t>(std::count_if(m_masks.begin(), m_masks.end(), IsItemEnabledFunctor<MaskPointer>()));
}

void MaskList::Clear()
{
    m_masks.clear();
}

TSerr MaskList::WriteToXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("maskList"));
    // 0 when the selection names no listed mask; the loader reads 0 as "no selection".
    unsigned int selectedIndex = 0;
    IdToIndex(m_selected, selectedIndex);
    WriteXmlElement<unsigned int>(writer, selectedIndex, QStringLiteral("currentSelectedMaskIndex"), false);
    WriteXmlElement<unsigned int>(writer, m_nameSuffix, QStringLiteral("nameSuffix"), false);
    WriteXmlElement<unsigned int>(writer, static_cast<unsigned int>(m_mode), QStringLiteral("currentMaskMode"),
                                  false);
    for (MaskPointer const& mask : m_masks) {
        // A mask that could not be written leaves the file unusable: report it.
        if (TSerr const status = mask->WriteToXml(writer); status != TSSuccess)
            return status;
    }
    writer.writeEndElement();
    return TSSuccess;
}

TSerr MaskList::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

void MaskList::ReadXml(QDomElement& element)
{
    QDomElement const list = element.firstChildElement(QStringLiteral("maskList"));
    if (list.isNull())
        return;

    unsigned int const selectedIndex =
        GetXmlElementValue<unsigned int>(list, QStringLiteral("currentSelectedMaskIndex"), false);
    m_nameSuffix = GetXmlElementValue<unsigned int>(list, QStringLiteral("nameSuffix"), false);
    m_mode = static_cast<MaskMode>(GetXmlElementValue<unsigned int>(list, QStringLiteral("currentMaskMode"), false));

    // Everything from the first `mask` on is read as a mask, whatever its name.
    for (QDomElement child = list.firstChildElement(QStringLiteral("mask")); !child.isNull();
         child = child.nextSiblingElement()) {
        auto mask = std::make_shared<Mask>();
        if (mask->LoadFromXml(child) != TSSuccess)
            throw XmlException(TSContentError, "Mask failed to load");
        m_masks.push_back(std::move(mask));
    }

    // A saved position outside the list (0 included) means that nothing was selected: files
    // written after the selected mask was removed still open.
    if (!m_masks.empty() && IndexToID(selectedIndex, m_selected) != TSSuccess)
        m_selected = QUuid();
}

} // namespace tsr::app
