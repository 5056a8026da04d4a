/*
 * Binds the generic item list to layer filters. The table below maps each element name allowed
 * under "filterList" to a factory that makes a default-valued item of the matching filter type.
 * The file-local description gives ItemList that factory, the element name, the status returned
 * when an id or type is not found, and the message used for an unknown child tag. Everything else,
 * including ordering, lookup, loading, writing and copying, is inherited from ItemList without
 * change.
 */
#include "Modules/App/Model/Lists/FilterList.h"

#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorBalanceFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorTemperatureFilterItem.h"
#include "Modules/App/Model/Items/Filters/ContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/DefocusFilterItem.h"
#include "Modules/App/Model/Items/Filters/DiffuseFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueColorizeFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueShiftFilterItem.h"
#include "Modules/App/Model/Items/Filters/MirrorFilterItem.h"
#include "Modules/App/Model/Items/Filters/SaturationFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/SharpenFilterItem.h"
#include "Modules/App/Model/Items/Filters/SilhouetteFilterItem.h"
#include "Modules/App/Model/Items/Filters/SuperContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"
#include "Modules/App/Model/Lists/ItemFactory.h"

namespace tsr::app {

namespace {

using Entry = ItemFactoryEntry<AbstractFilterItem>;

// Lookup scans from the top and compares names exactly, case included, so with a duplicate name
// only the first row is ever used. A filter type without a row here makes every file that contains
// it fail to load with a content error.
Entry const filterItems[] = {
    {"brightnessFilterItem", &MakeItem<AbstractFilterItem, BrightnessFilterItem>},
    {"contrastFilterItem", &MakeItem<AbstractFilterItem, ContrastFilterItem>},
    {"saturationFilterItem", &MakeItem<AbstractFilterItem, SaturationFilterItem>},
    {"superContrastFilterItem", &MakeItem<AbstractFilterItem, SuperContrastFilterItem>},
    {"colorTemperatureFilterItem", &MakeItem<AbstractFilterItem, ColorTemperatureFilterItem>},
    {"colorBalanceFilterItem", &MakeItem<AbstractFilterItem, ColorBalanceFilterItem>},
    {"hueColorizeFilterItem", &MakeItem<AbstractFilterItem, HueColorizeFilterItem>},
    {"hueShiftFilterItem", &MakeItem<AbstractFilterItem, HueShiftFilterItem>},
    {"transparencyFilterItem", &MakeItem<AbstractFilterItem, TransparencyFilterItem>},
    {"blurFilterItem", &MakeItem<AbstractFilterItem, BlurFilterItem>},
    {"mirrorFilterItem", &MakeItem<AbstractFilterItem, MirrorFilterItem>},
    {"sharpenFilterItem", &MakeItem<AbstractFilterItem, SharpenFilterItem>},
    {"silhouetteFilterItem", &MakeItem<AbstractFilterItem, SilhouetteFilterItem>},
    {"shadowCastFilterItem", &MakeItem<AbstractFilterItem, ShadowCastFilterItem>},
    {"backgroundDepthOfFieldFilterItem", &MakeItem<AbstractFilterItem, BackgroundDepthOfFieldFilterItem>},
    {"defocusFilterItem", &MakeItem<AbstractFilterItem, DefocusFilterItem>},
    {"diffuseFilterItem", &MakeItem<AbstractFilterItem, DiffuseFilterItem>},
};

// Returns null for an unknown tag; ItemList turns that null into an XmlException carrying the
// message below, with the tag filled in for %1.
std::shared_ptr<AbstractFilterItem> MakeFilterItem(QString const& tag)
{
    return MakeItemFromTable(filterItems, tag);
}

// ItemList keeps a reference to this object, so it has static storage duration and outlives every
// FilterList that uses it.
ItemListDescription<AbstractFilterItem> const description{"filterList", TSFilterItemNotFound,
                                                          "%1 is not a valid filter", &MakeFilterItem};

} // namespace

// Every FilterList shares the same description, and copies keep that shared description.
FilterList::FilterList()
    : ItemList(description)
{
}

FilterList::FilterList(FilterList const& other) = default;
FilterList& FilterList::operator=(FilterList const& other) = default;
FilterList::~FilterList() = default;

} // namespace tsr::app
