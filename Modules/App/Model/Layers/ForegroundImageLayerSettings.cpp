/*
 * Holds one foreground's six processing lists behind a private implementation object and moves
 * them to and from a single "foregroundLayerSettings" element. Copy construction builds an empty
 * set of lists and then fills it through the assignment operator, which copies each list member by
 * member. Loading and writing walk the six lists through their common AbstractProjectItem
 * interface and stop at the first status other than TSSuccess.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"

#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Text/TextList.h"

namespace tsr::app {

// Owned only through the unique pointer d; each list is held by value, so copying a settings
// object relies on each list's own assignment.
class ForegroundImageLayerSettings::ForegroundImageLayerSettingsImpl {
public:
    FilterList filters;
    TransformList transforms;
    KeyList keys;
    CompositeList composites;
    MaskList masks;
    TextList textItems;
};

ForegroundImageLayerSettings::ForegroundImageLayerSettings()
    : d(std::make_unique<ForegroundImageLayerSettingsImpl>())
{
}

// The base part is copied first, and d must be allocated before delegating to operator=, which
// dereferences both objects' d pointers.
ForegroundImageLayerSettings::ForegroundImageLayerSettings(ForegroundImageLayerSettings const& other)
    : AbstractProjectItem(other)
    , d(std::make_unique<ForegroundImageLayerSettingsImpl>())
{
    *this = other;
}

ForegroundImageLayerSettings& ForegroundImageLayerSettings::operator=(ForegroundImageLayerSettings const& other)
{
    // The check skips self-assignment. Only the six lists are copied here; the copy constructor
    // handles the base part.
    if (this != &other) {
        d->filters = other.d->filters;
        d->transforms = other.d->transforms;
        d->keys = other.d->keys;
        d->composites = other.d->composites;
        d->masks = other.d->masks;
        d->textItems = other.d->textItems;
    }
    return *this;
}

ForegroundImageLayerSettings::~ForegroundImageLayerSettings() = default;

FilterList& ForegroundImageLayerSettings::Filters() { return d->filters; }
TransformList& ForegroundImageLayerSettings::Transforms() { return d->transforms; }
KeyList& ForegroundImageLayerSettings::Keys() { return d->keys; }
CompositeList& ForegroundImageLayerSettings::Compositors() { return d->composites; }
MaskList& ForegroundImageLayerSettings::Masks() { return d->masks; }
TextList& ForegroundImageLayerSettings::TextItems() { return d->textItems; }
FilterList const& ForegroundImageLayerSettings::Filters() const { return d->filters; }
TransformList const& ForegroundImageLayerSettings::Transforms() const { return d->transforms; }
KeyList const& ForegroundImageLayerSettings::Keys() const { return d->keys; }
CompositeList const& ForegroundImageLayerSettings::Compositors() const { return d->composites; }
MaskList const& ForegroundImageLayerSettings::Masks() const { return d->masks; }
TextList const& ForegroundImageLayerSettings::TextItems() const { return d->textItems; }

TSerr ForegroundImageLayerSettings::LoadFromXml(QDomElement& element)
{
    // Only the first matching child is used; any further "foregroundLayerSettings" siblings are
    // ignored.
    QDomElement settings = element.firstChildElement(QStringLiteral("foregroundLayerSettings"));
    if (settings.isNull())
        return TSForegroundSettingsMissing;

    // Every list receives the same settings element and finds its own child inside it; lists
    // loaded before a failing one keep what they read.
    AbstractProjectItem* const lists[] = {&d->filters,    &d->transforms, &d->keys,
                                          &d->composites, &d->masks,      &d->textItems};
    for (AbstractProjectItem* list : lists) {
        if (TSerr const status = list->LoadFromXml(settings); status != TSSuccess)
            return status;
    }
    return TSSuccess;
}

TSerr ForegroundImageLayerSettings::WriteToXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("foregroundLayerSettings"));
    // Unlike the load array, this array's order decides the element order in the file, so
    // reordering it changes the saved layout.
    AbstractProjectItem const* const lists[] = {&d->keys,       &d->filters, &d->composites,
                                                &d->transforms, &d->masks,   &d->textItems};
    for (AbstractProjectItem const* list : lists) {
        // The element is left open: the caller abandons the whole save.
        if (TSerr const status = list->WriteToXml(writer); status != TSSuccess)
            return status;
    }
    // Reached only when all six lists wrote successfully, closing the element opened above.
    writer.writeEndElement();
    return TSSuccess;
}

} // namespace tsr::app
