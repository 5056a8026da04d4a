#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Text/TextItem.h"

#include <QUuid>

#include <memory>
#include <vector>

namespace tsr::app {

// The text items of one set of foreground settings, in drawing order, with the text panel's
// selection and the counter that numbers new items. Positions are 1-based; 0 means none.
class TextList : public AbstractProjectItem {
public:
    using ItemPointer = std::shared_ptr<TextItem>;
    using ItemIterator = std::vector<ItemPointer>::const_iterator;
    using ReverseItemIterator = std::vector<ItemPointer>::const_reverse_iterator;

    TextList();
    // Copies hold new item objects with the same ids.
    TextList(TextList const& other);
    TextList& operator=(TextList const& other);
    ~TextList() override;

    void DeepCopy(TextList const& other);

    // Not adjusted when items are added or removed.
    QUuid const& CurrentlySelectedTextItem() const { return m_selected; }
    void SetCurrentlySelectedTextItem(QUuid const& id) { m_selected = id; }
    unsigned int NameSuffix() const { return m_nameSuffix; }
    void SetNameSuffix(unsigned int suffix) { m_nameSuffix = suffix; }
    void IncrementNameSuffix() { ++m_nameSuffix; }

    ItemIterator Begin() const { return m_items.cbegin(); }
    ItemIterator End() const { return m_items.cend(); }
    ReverseItemIterator RBegin() const { return m_items.crbegin(); }
    ReverseItemIterator REnd() const { return m_items.crend(); }
    std::size_t Size() const { return m_items.size(); }
    std::size_t EnabledCount() const;

    // Items are shared with whoever obtains them; callers pass non-null items.
    TSerr Add(ItemPointer item);
    TSerr Remove(QUuid const& id);
    TSerr Get(QUuid const& id, ItemPointer& item) const;
    TSerr MoveUp(QUuid const& id);
    TSerr MoveDown(QUuid const& id);
    TSerr IndexToID(unsigned int index, QUuid& id) const;
    TSerr IdToIndex(QUuid const& id, unsigned int& index) const;
    void Clear();

    // Given the element that holds `textList` (the foreground settings element); a missing
    // `textList` is not an error.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_selected;
    unsigned int m_nameSuffix = 1;
    std::vector<ItemPointer> m_items;
};

} // namespace tsr::app
