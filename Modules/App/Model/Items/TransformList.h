#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Items/AbstractTransformItem.h"

#include <memory>
#include <vector>

namespace tsr::app {

class TransformListImpl;

// The ordered transform items of one layer's settings. Entries are shared; lookups by id or by
// type act on the first match; a copy holds clones with the same ids.
class TransformList : public AbstractProjectItem {
public:
    using ConstIterator = std::vector<std::shared_ptr<AbstractTransformItem>>::const_iterator;

    TransformList();
    TransformList(TransformList const& other);
    TransformList& operator=(TransformList const& other);
    ~TransformList() override;

    void Add(std::shared_ptr<AbstractTransformItem> const& item);
    TSerr Remove(QUuid const& id);
    void Clear();
    TSerr Get(QUuid const& id, std::shared_ptr<AbstractTransformItem>& item) const;
    TSerr GetFilterByType(TransformItemType type, std::shared_ptr<AbstractTransformItem>& item) const;
    TSerr MoveUp(QUuid const& id);
    TSerr MoveDown(QUuid const& id);

    ConstIterator Begin() const;
    ConstIterator End() const;
    int EnabledCount() const;
    int ActiveCount() const;

    // Given the settings element; reads its first "transformList" child (none: nothing to do)
    // and appends its items after the entries already held.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement const& element);

private:
    std::unique_ptr<TransformListImpl> d;
};

} // namespace tsr::app
