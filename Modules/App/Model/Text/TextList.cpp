#include "Modules/App/Model/Text/TextList.h"

#include "Modules/App/Model/Masks/IdOrderedItems.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomElement>
#include <QXmlStreamWriter>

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
    m_items = IdOrderedItems<TextItem>::DeepCopies(other.m_items);
    m_selected = other.m_selected;
    m_nameSuffix = other.m_nameSuffix;
}

std::size_t TextList::EnabledCount() const
{
    return IdOrderedItems<TextItem>::EnabledCount(m_items);
}

TSerr TextList::Add(ItemPointer item)
{
    return IdOrderedItems<TextItem>::Add(m_items, std::move(item), TSTextItemExists);
}

TSerr TextList::Remove(QUuid const& id)
{
    return IdOrderedItems<TextItem>::Remove(m_items, id, TSTextItemNotFound);
}

TSerr TextList::Get(QUuid const& id, ItemPointer& item) const
{
    return IdOrderedItems<TextItem>::Get(m_items, id, item, TSTextItemNotFound);
}

TSerr TextList::MoveUp(QUuid const& id)
{
    return IdOrderedItems<TextItem>::MoveUp(m_items, id, TSTextItemNotFound);
}

TSerr TextList::MoveDown(QUuid const& id)
{
    return IdOrderedItems<TextItem>::MoveDown(m_items, id, TSTextItemNotFound);
}

TSerr TextList::IndexToID(unsigned int index, QUuid& id) const
{
    return IdOrderedItems<TextItem>::IndexToID(m_items, index, id);
}

TSerr TextList::IdToIndex(QUuid const& id, unsigned int& index) const
{
    return IdOrderedItems<TextItem>::IdToIndex(m_items, id, index);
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
