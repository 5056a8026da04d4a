#include "Modules/App/Model/Items/TransformList.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/GetFilterByIDFunctor.h"
#include "Modules/App/Model/Items/GetFilterByTypeFunctor.h"
#include "Modules/App/Model/Items/IsFilterActiveFunctor.h"
#include "Modules/App/Model/Items/IsFilterEnabledFunctor.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/XmlException.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tsr::app {

class TransformListImpl {
public:
    using Items = std::vector<std::shared_ptr<AbstractTransformItem>>;

    Items::iterator FindId(QUuid const& id)
    {
        return std::find_if(items.begin(), items.end(), GetFilterByIDFunctor<AbstractTransformItem>(id));
    }

    // Makes the item an element names; an unknown name fails the list.
    static std::shared_ptr<AbstractTransformItem> MakeItem(QString const& tag)
    {
        if (tag == QLatin1String("transformationTransformItem"))
            return std::make_shared<TransformationTransformItem>();
        if (tag == QLatin1String("fitTransformItem"))
            return std::make_shared<FitTransformItem>();
        throw XmlException(TSContentError, QStringLiteral("%1 is not a valid transform").arg(tag).toStdString());
    }

    void Load(QDomElement const& list)
    {
        for (QDomElement child = list.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            QString const tag = child.tagName();
            std::shared_ptr<AbstractTransformItem> item = MakeItem(tag);
            if (item->LoadFromXml(child) != TSSuccess)
                throw XmlException(TSContentError, QStringLiteral("%1 failed to load").arg(tag).toStdString());
            items.push_back(std::move(item));
        }
    }

    Items items;
};

TransformList::TransformList()
    : d(std::make_unique<TransformListImpl>())
{
}

TransformList::TransformList(TransformList const& other)
    : TransformList()
{
    *this = other;
}

TransformList& TransformList::operator=(TransformList const& other)
{
    if (this != &other) {
        d->items.clear();
        for (auto const& item : other.d->items)
            item->CopyToVector(d->items);
    }
    return *this;
}

TransformList::~TransformList() = default;

void TransformList::Add(std::shared_ptr<AbstractTransformItem> const& item)
{
    d->items.push_back(item);
}

TSerr TransformList::Remove(QUuid const& id)
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return TSTransformItemNotFound;
    d->items.erase(found);
    return TSSuccess;
}

void TransformList::Clear()
{
    d->items.clear();
}

TSerr TransformList::Get(QUuid const& id, std::shared_ptr<AbstractTransformItem>& item) const
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return TSTransformItemNotFound;
    item = *found;
    return TSSuccess;
}

TSerr TransformList::GetFilterByType(TransformItemType type, std::shared_ptr<AbstractTransformItem>& item) const
{
    auto const found =
        std::find_if(d->items.begin(), d->items.end(), GetFilterByTypeFunctor<AbstractTransformItem>(type));
    if (found == d->items.end())
        return TSTransformItemNotFound;
    item = *found;
    return TSSuccess;
}

TSerr TransformList::MoveUp(QUuid const& id)
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return TSTransformItemNotFound;
    if (found != d->items.begin())
        std::iter_swap(found, found - 1);
    return TSSuccess;
}

TSerr TransformList::MoveDown(QUuid const& id)
{
    auto const found = d->FindId(id);
    if (found == d->items.end())
        return TSTransformItemNotFound;
    if (found + 1 != d->items.end())
        std::iter_swap(found, found + 1);
    return TSSuccess;
}

TransformList::ConstIterator TransformList::Begin() const
{
    return d->items.cbegin();
}

TransformList::ConstIterator TransformList::End() const
{
    return d->items.cend();
}

int TransformList::EnabledCount() const
{
    return static_cast<int>(
        std::count_if(d->items.begin(), d->items.end(), IsFilterEnabledFunctor<AbstractTransformItem>()));
}

int TransformList::ActiveCount() const
{
    return static_cast<int>(
        std::count_if(d->items.begin(), d->items.end(), IsFilterActiveFunctor<AbstractTransformItem>()));
}

void TransformList::ReadXml(QDomElement const& element)
{
    try {
        QDomElement const list = element.firstChildElement(QStringLiteral("transformList"));
        if (!list.isNull())
            d->Load(list);
    } catch (std::bad_alloc const&) {
        throw XmlException(TSLoadOutOfMemory, "There was not enough memory to allocate to the project");
    }
}

TSerr TransformList::LoadFromXml(QDomElement& element)
{
    try {
        ReadXml(element);
    } catch (XmlException const& e) {
        // What was appended before the failure stays; the caller discards the whole settings.
        return e.Status();
    }
    return TSSuccess;
}

TSerr TransformList::WriteToXml(QXmlStreamWriter& writer) const
{
    // Every entry is written even after one fails, so the file stays well-formed, but the failure
    // is passed on: an item that cannot be written would not load again, and the save must not
    // report success.
    TSerr status = TSSuccess;
    writer.writeStartElement(QStringLiteral("transformList"));
    for (auto const& item : d->items) {
        TSerr const itemStatus = item->WriteToXml(writer);
        if (status == TSSuccess)
            status = itemStatus;
    }
    writer.writeEndElement();
    return status;
}

} // namespace tsr::app
