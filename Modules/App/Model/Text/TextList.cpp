#include "Modules/App/Model/Text/TextList.h"

#include "Modules/App/Model/Masks/GetItemByIDFunctor.h"
#include "Modules/App/Model/Masks/IsItemEnabledFunctor.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>

namespace tsr::app {

TextList::TextList() = default;

TextList::TextList(TextList const& other) : AbstractProjectItem()
{
    DeepCopy(other);
}

TextList& TextList::operator=(TextList const& other)
{
    if (this != &other)
        DeepCopy(other);
    return *this;
}

TextList::~TextList() = default;

void TextList::DeepCopy(TextList const& other)
{
    // Copying a list onto itself would first clear the items it copies from.
    if (this == &other)
        return;
    std::vector<ItemPointer> items;
    items.reserve(other.m_items.size());
    for (ItemPointer const& item : other.m_items) {
        auto copy = std::make_shared<TextItem>();
        *copy = *item;
        items.push_back(std::move(copy));
    }
    m_items.swap(items);
    m_selected = other.m_selected;
    m_nameSuffix = other.m_nameSuffix;
}

std::vector<TextList::ItemPointer>::iterator TextList::Find(QUuid const& id)
{
    return std::find_if(m_items.begin(), m_items.end(), GetItemByIDFunctor<ItemPointer>(id));
}

std::size_t TextList::EnabledCount() const
{
    return static_cast<std::size_t>(std::count_if(m_items.begin(), m_items.end(), IsItemEnabledFunctor<ItemPointer>()));
}

TSerr TextList::Add(ItemPointer item)
{
    if (Find(item->Id()) != m_items.end())
        return TSTextItemExists;
    m_items.push_back(std::move(item));
    return TSSuccess;
}

TSerr TextList::Remove(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_items.end())
        return TSTextItemNotFound;
    m_items.erase(it);
    return TSSuccess;
}

TSerr TextList::Get(QUuid const& id, ItemPointer& item) const
{
    auto const it = std::find_if(m_items.begin(), m_items.end(), GetItemByIDFunctor<ItemPointer>(id));
    if (it == m_items.end())
        return TSTextItemNotFound;
    item = *it;
    return TSSuccess;
}

TSerr TextList::MoveUp(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_items.end())
        return TSTextItemNotFound;
    if (it != m_items.begin())
        std::iter_swap(it, it - 1);
    return TSSuccess;
}

TSerr TextList::MoveDown(QUuid const& id)
{
    auto const it = Find(id);
    if (it == m_items.end())
        return TSTextItemNotFound;
    if (it + 1 != m_items.end())
        std::iter_swap(it, it + 1);
    return TSSuccess;
}

TSerr TextList::IndexToID(unsigned int index, QUuid& id) const
{
    if (index == 0 || index > m_items.size())
        return TSIndexOutOfList;
    id = m_items[index - 1]->Id();
    return TSSuccess;
}

TSerr TextList::IdToIndex(QUuid const& id, unsigned int& index) const
{
    auto const it = std::find_if(m_items.begin(), m_items.end(), GetItemByIDFunctor<ItemPointer>(id));
    if (it == m_items.end())
        return TSIndexOutOfList;
    index = static_cast<unsigned int>(it - m_items.begin()) + 1;
    return TSSuccess;
}

void TextList::Clear()
{
    m_items.clear();
}

TSerr TextList::WriteToXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("textList"));
    // 0 when the selection names no listed item; the loader reads 0 as "no selection".
    unsigned int selectedIndex = 0;
    IdToIndex(m_selected, selectedIndex);
    WriteXmlElement<unsigned int>(writer, selectedIndex, QStringLiteral("currentSelectedTextIndex"), false);
    WriteXmlElement<unsigned int>(writer, m_nameSuffix, QStringLiteral("nameSuffix"), false);
    for (ItemPointer const& item : m_items) {
        // An item that could not be written leaves the file unusable: report it.
        if (TSerr const status = item->WriteToXml(writer); status != TSSuccess)
            return status;
    }
    writer.writeEndElement();
    return TSSuccess;
}

TSerr TextList::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

void TextList::ReadXml(QDomElement& element)
{
    QDomElement const list = element.firstChildElement(QStringLiteral("textList"));
    if (list.isNull())
        return;

    unsigned int const selectedIndex =
        GetXmlElementValue<unsigned int>(list, QStringLiteral("currentSelectedTextIndex"), false);
    m_nameSuffix = GetXmlElementValue<unsigned int>(list, QStringLiteral("nameSuffix"), false);

    // Everything from the first `textItem` on is read as a text item, whatever its name.
    for (QDomElement child = list.firstChildElement(QStringLiteral("textItem")); !child.isNull();
         child = child.nextSiblingElement()) {
        auto item = std::make_shared<TextItem>();
        if (item->LoadFromXml(child) != TSSuccess)
            throw XmlException(TSContentError, "Text item failed to load");
        m_items.push_back(std::move(item));
    }

    // A saved position outside the list (0 included) means that nothing was selected: files
    // written after the selected item was removed still open.
    if (!m_items.empty() && IndexToID(selectedIndex, m_selected) != TSSuccess)
        m_selected = QUuid();
}

} // namespace tsr::app
