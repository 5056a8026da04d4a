#include "Modules/App/Model/Masks/MaskList.h"

#include "Modules/App/Model/Masks/IdOrderedItems.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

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
    m_masks = IdOrderedItems<Mask>::DeepCopies(other.m_masks);
    m_selected = other.m_selected;
    m_nameSuffix = other.m_nameSuffix;
}

TSerr MaskList::Add(MaskPointer mask)
{
    return IdOrderedItems<Mask>::Add(m_masks, std::move(mask), TSMaskExists);
}

TSerr MaskList::Remove(QUuid const& id)
{
    return IdOrderedItems<Mask>::Remove(m_masks, id, TSMaskNotFound);
}

TSerr MaskList::Get(QUuid const& id, MaskPointer& mask) const
{
    return IdOrderedItems<Mask>::Get(m_masks, id, mask, TSMaskNotFound);
}

TSerr MaskList::MoveUp(QUuid const& id)
{
    return IdOrderedItems<Mask>::MoveUp(m_masks, id, TSMaskNotFound);
}

TSerr MaskList::MoveDown(QUuid const& id)
{
    return IdOrderedItems<Mask>::MoveDown(m_masks, id, TSMaskNotFound);
}

TSerr MaskList::IndexToID(unsigned int index, QUuid& id) const
{
    return IdOrderedItems<Mask>::IndexToID(m_masks, index, id);
}

TSerr MaskList::IdToIndex(QUuid const& id, unsigned int& index) const
{
    return IdOrderedItems<Mask>::IdToIndex(m_masks, id, index);
}

std::size_t MaskList::EnabledCount() const
{
    return IdOrderedItems<Mask>::EnabledCount(m_masks);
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
