// The key, filter and effect lists: lookups and moves with each list's not-found code, loading by
// element name, deep copies and the written element.

#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"

#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/BleachBypassCompositeItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/ErodeKeyItem.h"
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
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/SoftFocusCompositeItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Items/ThreeStripColorCompositeItem.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"
#include "Modules/App/Model/Items/VignetteCompositeItem.h"
#include "Modules/App/Model/Items/YuvBlurKeyItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;

// Copies the item pointers in list order, so tests can check which objects are held and not only
// their ids.
template <typename List>
std::vector<typename List::ItemPointer> Entries(List const& list)
{
    return {list.Begin(), list.End()};
}

// Collects each item's id in list order, to compare orders without depending on the pointers.
template <typename List>
std::vector<QUuid> Ids(List const& list)
{
    std::vector<QUuid> ids;
    for (auto it = list.Begin(); it != list.End(); ++it)
        ids.push_back((*it)->Id());
    return ids;
}

// The list written inside a settings element, as its loader expects to find it.
template <typename List>
QString WriteInSettings(List const& list, TSerr* status = nullptr)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("settings"));
    // The list's status is kept and only passed out after the wrapper is closed, so a failed write
    // still yields a complete document to inspect.
    TSerr const result = list.WriteToXml(writer);
    writer.writeEndElement();
    if (status)
        *status = result;
    return text;
}

// Parses the text and passes its root, the settings element, to the list's loader, which looks for
// its own list element inside it.
template <typename List>
TSerr LoadSettings(List& list, QString const& settingsXml)
{
    ParsedXml parsed = Parse(settingsXml);
    return list.LoadFromXml(parsed.root);
}

// Item elements in the exact form the lists write them, so a load followed by a write can be
// compared as text. Crop's collapsed and enabled values are the reverse of the other two, so flag
// reading shows up in checks.
QString const kCrop = QStringLiteral(R"(<cropKeyItem collapsed="1" enabled="0"><left>0.1</left><right>0.2</right>)"
                                     R"(<bottom>0.3</bottom><top>0.4</top></cropKeyItem>)");
QString const kYuvBlur =
    QStringLiteral(R"(<yuvBlurKeyItem collapsed="0" enabled="1"><blur>3</blur><blurType>2</blurType></yuvBlurKeyItem>)");
QString const kAlphaBlur =
    QStringLiteral(R"(<alphaBlurKeyItem collapsed="0" enabled="1"><blur>5</blur></alphaBlurKeyItem>)");

// Wraps items in a list element of the given name inside settings; the name fills both the start
// and the end tag.
QString Settings(QString const& list, QString const& items)
{
    return QStringLiteral("<settings><%1>%2</%1></settings>").arg(list, items);
}

// Three keys, yuv blur, crop, alpha blur, in this order.
KeyList ThreeKeys()
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    KeyList list;
    EXPECT_EQ(LoadSettings(list, Settings("keyList", kYuvBlur + kCrop + kAlphaBlur)), TSSuccess);
    EXPECT_EQ(Entries(list).size(), 3u);
    return list;
}

// Every element of a list's table makes the class of its row, with the row's type value.
struct ElementCase {
    // The element name the list writes for the item and must read back.
    char const* element;
    // Makes a default item of the class the row checks.
    std::function<std::shared_ptr<AbstractRenderItem>()> make;
    // The value that Type() on the loaded item must return.
    int type;
};

// For each row, an item is added to one list and written, and its element name is checked. A
// second list then loads that text and must hold exactly one item of the same class and type, with
// a new id, that writes the same text.
template <typename List, typename Item>
void ExpectElementsMakeTheirClasses(std::vector<ElementCase> const& cases)
{
    for (ElementCase const& c : cases) {
        SCOPED_TRACE(c.element);
        std::shared_ptr<AbstractRenderItem> const source = c.make();
        List written;
        // dynamic_pointer_cast narrows the common base pointer to the list's item type that Add
        // takes.
        written.Add(std::dynamic_pointer_cast<Item>(source));
        QString const xml = WriteInSettings(written);
        // The trailing space matches a start tag that has attributes, so an element whose name
        // only begins with this one does not match.
        ASSERT_TRUE(xml.contains(QStringLiteral("<%1 ").arg(c.element))) << xml.toStdString();

        List loaded;
        ASSERT_EQ(LoadSettings(loaded, xml), TSSuccess) << xml.toStdString();
        auto const items = Entries(loaded);
        ASSERT_EQ(items.size(), 1u);
        // typeid on the dereferenced items compares dynamic classes, so a loader that made the
        // base class or a sibling class fails here.
        EXPECT_EQ(typeid(*items[0]), typeid(*source));
        EXPECT_EQ(static_cast<int>(items[0]->Type()), c.type);
        EXPECT_NE(items[0]->Id(), source->Id()); // ids are not stored
        EXPECT_EQ(WriteInSettings(loaded), xml);
    }
}

// Each row pairs a key element with the class it must make and the type value that class reports;
// the table covers eight key classes.
TEST(ItemListTest, EveryKeyElementMakesItsClass)
{
    ExpectElementsMakeTheirClasses<KeyList, AbstractKeyItem>({
        {"yuvBlurKeyItem", [] { return std::make_shared<YuvBlurKeyItem>(); }, 0},
        {"autoColorDifferenceKeyItem", [] { return std::make_shared<AutoColorDifferenceKeyItem>(); }, 1},
        {"spillSuppressionKeyItem", [] { return std::make_shared<SpillSuppressionKeyItem>(); }, 2},
        {"cropKeyItem", [] { return std::make_shared<CropKeyItem>(); }, 3},
        {"lightSpillKeyItem", [] { return std::make_shared<LightSpillKeyItem>(); }, 4},
        {"alphaSuperContrastKeyItem", [] { return std::make_shared<AlphaSuperContrastKeyItem>(); }, 6},
        {"alphaBlurKeyItem", [] { return std::make_shared<AlphaBlurKeyItem>(); }, 7},
        {"erodeKeyItem", [] { return std::make_shared<ErodeKeyItem>(); }, 8},
    });
}

// Seventeen filter rows, with type values running from 0 to 16 in table order.
TEST(ItemListTest, EveryFilterElementMakesItsClass)
{
    ExpectElementsMakeTheirClasses<FilterList, AbstractFilterItem>({
        {"brightnessFilterItem", [] { return std::make_shared<BrightnessFilterItem>(); }, 0},
        {"contrastFilterItem", [] { return std::make_shared<ContrastFilterItem>(); }, 1},
        {"saturationFilterItem", [] { return std::make_shared<SaturationFilterItem>(); }, 2},
        {"superContrastFilterItem", [] { return std::make_shared<SuperContrastFilterItem>(); }, 3},
        {"colorTemperatureFilterItem", [] { return std::make_shared<ColorTemperatureFilterItem>(); }, 4},
        {"colorBalanceFilterItem", [] { return std::make_shared<ColorBalanceFilterItem>(); }, 5},
        {"hueColorizeFilterItem", [] { return std::make_shared<HueColorizeFilterItem>(); }, 6},
        {"hueShiftFilterItem", [] { return std::make_shared<HueShiftFilterItem>(); }, 7},
        {"transparencyFilterItem", [] { return std::make_shared<TransparencyFilterItem>(); }, 8},
        {"blurFilterItem", [] { return std::make_shared<BlurFilterItem>(); }, 9},
        {"mirrorFilterItem", [] { return std::make_shared<MirrorFilterItem>(); }, 10},
        {"sharpenFilterItem", [] { return std::make_shared<SharpenFilterItem>(); }, 11},
        {"silhouetteFilterItem", [] { return std::make_shared<SilhouetteFilterItem>(); }, 12},
        {"shadowCastFilterItem", [] { return std::make_shared<ShadowCastFilterItem>(); }, 13},
        {"backgroundDepthOfFieldFilterItem", [] { return std::make_shared<BackgroundDepthOfFieldFilterItem>(); }, 14},
        {"defocusFilterItem", [] { return std::make_shared<DefocusFilterItem>(); }, 15},
        {"diffuseFilterItem", [] { return std::make_shared<DiffuseFilterItem>(); }, 16},
    });
}

// Six effect rows, with type values running from 0 to 5 in table order.
TEST(ItemListTest, EveryEffectElementMakesItsClass)
{
    ExpectElementsMakeTheirClasses<CompositeList, AbstractCompositeItem>({
        {"tintCompositeItem", [] { return std::make_shared<TintCompositeItem>(); }, 0},
        {"vignetteCompositeItem", [] { return std::make_shared<VignetteCompositeItem>(); }, 1},
        {"depthOfFieldCompositeItem", [] { return std::make_shared<DepthOfFieldCompositeItem>(); }, 2},
        {"softFocusCompositeItem", [] { return std::make_shared<SoftFocusCompositeItem>(); }, 3},
        {"threeStripColorCompositeItem", [] { return std::make_shared<ThreeStripColorCompositeItem>(); }, 4},
        {"bleachBypassCompositeItem", [] { return std::make_shared<BleachBypassCompositeItem>(); }, 5},
    });
}

// Each list's own code for a missing id or type, and the element it reads.
TEST(ItemListTest, LookupsReportEachListsNotFoundCode)
{
    // A freshly created id matches nothing, so every call below takes the not-found path.
    QUuid const absent = QUuid::createUuid();

    KeyList keys;
    std::shared_ptr<AbstractKeyItem> key;
    EXPECT_EQ(keys.Get(absent, key), TSKeyItemNotFound);
    EXPECT_EQ(keys.Remove(absent), TSKeyItemNotFound);
    EXPECT_EQ(keys.MoveUp(absent), TSKeyItemNotFound);
    EXPECT_EQ(keys.MoveDown(absent), TSKeyItemNotFound);
    EXPECT_EQ(keys.GetFilterByType(KeyItemCrop, key), TSKeyItemNotFound);
    // The failed type lookup leaves the out pointer null here only because it started null.
    EXPECT_EQ(key, nullptr);

    FilterList filters;
    std::shared_ptr<AbstractFilterItem> filter;
    EXPECT_EQ(filters.Get(absent, filter), TSFilterItemNotFound);
    EXPECT_EQ(filters.Remove(absent), TSFilterItemNotFound);
    EXPECT_EQ(filters.MoveUp(absent), TSFilterItemNotFound);
    EXPECT_EQ(filters.MoveDown(absent), TSFilterItemNotFound);
    EXPECT_EQ(filters.GetFilterByType(FilterItemBlur, filter), TSFilterItemNotFound);

    CompositeList effects;
    std::shared_ptr<AbstractCompositeItem> effect;
    EXPECT_EQ(effects.Get(absent, effect), TSEffectItemNotFound);
    EXPECT_EQ(effects.Remove(absent), TSEffectItemNotFound);
    EXPECT_EQ(effects.MoveUp(absent), TSEffectItemNotFound);
    EXPECT_EQ(effects.MoveDown(absent), TSEffectItemNotFound);
    EXPECT_EQ(effects.GetFilterByType(CompositeItemTint, effect), TSEffectItemNotFound);

    // A miss leaves the out pointer as it was.
    auto const held = std::make_shared<CropKeyItem>();
    key = held;
    // The list is made non-empty, so these misses come from searching the entries, not from an
    // empty list.
    keys.Add(std::make_shared<AlphaBlurKeyItem>());
    EXPECT_EQ(keys.Get(absent, key), TSKeyItemNotFound);
    EXPECT_EQ(keys.GetFilterByType(KeyItemCrop, key), TSKeyItemNotFound);
    EXPECT_EQ(key, held);
}

// MoveUp and MoveDown swap an item with its neighbour only. At the first or last place they change
// nothing and still return TSSuccess.
TEST(ItemListTest, MovesSwapWithTheNeighbourOnly)
{
    KeyList list = ThreeKeys();
    std::vector<QUuid> const before = Ids(list);

    struct MoveCase {
        char const* name;
        std::function<TSerr(KeyList&)> move;
        std::vector<int> order; // positions of `before`
    };
    std::vector<MoveCase> const cases = {
        {"first up stays", [&](KeyList& l) { return l.MoveUp(before[0]); }, {0, 1, 2}},
        {"last down stays", [&](KeyList& l) { return l.MoveDown(before[2]); }, {0, 1, 2}},
        {"middle up", [&](KeyList& l) { return l.MoveUp(before[1]); }, {1, 0, 2}},
        {"middle down", [&](KeyList& l) { return l.MoveDown(before[1]); }, {0, 2, 1}},
        {"up then down restores",
         [&](KeyList& l) {
             EXPECT_EQ(l.MoveUp(before[1]), TSSuccess);
             return l.MoveDown(before[1]);
         },
         {0, 1, 2}},
    };
    for (MoveCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh list that holds the same item objects, so a move in one
        // case cannot affect the next.
        KeyList moved;
        for (auto const& item : Entries(list))
            moved.Add(item);
        EXPECT_EQ(c.move(moved), TSSuccess);
        std::vector<QUuid> expected;
        // For example, "middle up" has order {1, 0, 2}, which gives the expected ids before[1],
        // before[0], before[2].
        for (int position : c.order)
            expected.push_back(before[position]);
        EXPECT_EQ(Ids(moved), expected);
        // The entries are the same objects, only exchanged.
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(Entries(moved)[i], Entries(list)[c.order[i]]);
    }

    // Moves on an empty list report not found, not success.
    KeyList empty;
    EXPECT_EQ(empty.MoveUp(before[0]), TSKeyItemNotFound);
    EXPECT_EQ(empty.MoveDown(before[0]), TSKeyItemNotFound);
}

// The same object added twice shows that MoveUp and Remove act on the first match only. From b, a,
// a, MoveUp gives a, b, a; three Removes then give success, success and not found, leaving b.
TEST(ItemListTest, DuplicateEntriesAreHandledFirstMatchFirst)
{
    auto const a = std::make_shared<BlurFilterItem>();
    auto const b = std::make_shared<TransparencyFilterItem>();
    FilterList list;
    list.Add(b);
    list.Add(a);
    list.Add(a); // the same object twice

    EXPECT_EQ(list.MoveUp(a->Id()), TSSuccess);
    EXPECT_EQ(Entries(list), (std::vector<std::shared_ptr<AbstractFilterItem>>{a, b, a}));

    EXPECT_EQ(list.Remove(a->Id()), TSSuccess);
    EXPECT_EQ(Entries(list), (std::vector<std::shared_ptr<AbstractFilterItem>>{b, a}));
    EXPECT_EQ(list.Remove(a->Id()), TSSuccess);
    EXPECT_EQ(list.Remove(a->Id()), TSFilterItemNotFound);
    EXPECT_EQ(Entries(list), (std::vector<std::shared_ptr<AbstractFilterItem>>{b}));

    // Clear removes every entry, so Begin equals End.
    list.Clear();
    EXPECT_EQ(list.Begin(), list.End());
}

// GetFilterByType returns the first item of the type even when it is disabled and inactive; Get by
// id still reaches the later item.
TEST(ItemListTest, GetFilterByTypeTakesTheFirstOfItsTypeWhateverItsFlags)
{
    auto const first = std::make_shared<BlurFilterItem>();
    first->SetEnabled(false);
    first->SetActive(false);
    auto const second = std::make_shared<BlurFilterItem>();
    FilterList list;
    list.Add(std::make_shared<MirrorFilterItem>());
    list.Add(first);
    list.Add(second);

    std::shared_ptr<AbstractFilterItem> found;
    ASSERT_EQ(list.GetFilterByType(FilterItemBlur, found), TSSuccess);
    EXPECT_EQ(found, first);
    ASSERT_EQ(list.Get(second->Id(), found), TSSuccess);
    EXPECT_EQ(found, second);
}

// Enabled and active are separate flags, each counted on its own: of the four flag pairs added,
// two are enabled and two are active.
TEST(ItemListTest, EnabledAndActiveAreCountedApart)
{
    CompositeList list;
    EXPECT_EQ(list.EnabledCount(), 0);
    EXPECT_EQ(list.ActiveCount(), 0);

    struct Flags {
        bool enabled;
        bool active;
    };
    for (Flags const flags : {Flags{false, true}, Flags{true, false}, Flags{true, true}, Flags{false, false}}) {
        auto item = std::make_shared<TintCompositeItem>();
        item->SetEnabled(flags.enabled);
        item->SetActive(flags.active);
        list.Add(item);
    }
    EXPECT_EQ(list.EnabledCount(), 2);
    EXPECT_EQ(list.ActiveCount(), 2);
}

// The loader reads the first list element named after the list and makes items from its children
// in document order. Text and comments are skipped and repeated elements are kept. A foreign,
// miscased or failing item element stops the load with TSContentError. Items before it stay, while
// the failing item and everything after it are not kept.
TEST(ItemListTest, LoadingReadsItsOwnElementInDocumentOrder)
{
    struct LoadCase {
        char const* name;
        QString settings;
        TSerr status;
        std::vector<KeyItemType> types;
    };
    std::vector<LoadCase> const cases = {
        {"no list element", QStringLiteral("<settings><filterList/></settings>"), TSSuccess, {}},
        {"empty list", Settings("keyList", ""), TSSuccess, {}},
        {"text and comments between items",
         Settings("keyList", "text" + kCrop + "<!-- note -->" + kYuvBlur + "more"), TSSuccess,
         {KeyItemCrop, KeyItemYuvBlur}},
        {"the same element twice", Settings("keyList", kCrop + kCrop), TSSuccess, {KeyItemCrop, KeyItemCrop}},
        {"another family's element stops the load",
         Settings("keyList", kYuvBlur + "<blurFilterItem collapsed=\"0\" enabled=\"0\"><blur>1</blur></blurFilterItem>"
                                 + kCrop),
         TSContentError, {KeyItemYuvBlur}},
        {"names are case-sensitive", Settings("keyList", kYuvBlur + "<CropKeyItem/>"), TSContentError,
         {KeyItemYuvBlur}},
        {"an item that fails to load is dropped",
         Settings("keyList", kAlphaBlur + "<cropKeyItem collapsed=\"0\" enabled=\"1\"><left>x</left></cropKeyItem>"
                                 + kCrop),
         TSContentError, {KeyItemAlphaBlur}},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        KeyList list;
        EXPECT_EQ(LoadSettings(list, c.settings), c.status);
        std::vector<KeyItemType> types;
        for (auto const& item : Entries(list))
            types.push_back(item->Type());
        EXPECT_EQ(types, c.types);
    }

    // Two list elements: only the first is read.
    KeyList list;
    // Only the first keyList is read, so the yuv blur in the second one is not loaded.
    EXPECT_EQ(LoadSettings(list, QStringLiteral("<settings><keyList>%1</keyList><keyList>%2</keyList></settings>")
                                     .arg(kCrop, kYuvBlur)),
              TSSuccess);
    ASSERT_EQ(Entries(list).size(), 1u);
    EXPECT_EQ(Entries(list)[0]->Type(), KeyItemCrop);
}

// A load appends after the items already held instead of replacing them, and the new crop takes
// its flags and values from the element.
TEST(ItemListTest, LoadingAppendsAfterTheEntriesHeld)
{
    auto const held = std::make_shared<ErodeKeyItem>();
    KeyList list;
    list.Add(held);
    EXPECT_EQ(LoadSettings(list, Settings("keyList", kCrop)), TSSuccess);
    auto const items = Entries(list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], held);
    EXPECT_EQ(items[1]->Type(), KeyItemCrop);

    auto const crop = std::dynamic_pointer_cast<CropKeyItem>(items[1]);
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->IsCollapsed());
    EXPECT_FALSE(crop->IsEnabled());
    EXPECT_DOUBLE_EQ(crop->Left(), 0.1);
    EXPECT_DOUBLE_EQ(crop->Top(), 0.4);
}

// Copy construction and assignment both clone each item: the pointers differ, but the ids, flags
// and written text match. Whatever the assigned list held before is dropped.
TEST(ItemListTest, CopiesAreDeepAndKeepIds)
{
    KeyList source = ThreeKeys();

    KeyList assigned;
    assigned.Add(std::make_shared<ErodeKeyItem>()); // dropped by the assignment
    assigned = source;
    KeyList constructed(source);

    for (KeyList const* copy : {&assigned, &constructed}) {
        auto const copies = Entries(*copy);
        auto const originals = Entries(source);
        ASSERT_EQ(copies.size(), originals.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_NE(copies[i], originals[i]);
            EXPECT_EQ(copies[i]->Id(), originals[i]->Id());
            EXPECT_EQ(copies[i]->IsEnabled(), originals[i]->IsEnabled());
            EXPECT_EQ(copies[i]->IsCollapsed(), originals[i]->IsCollapsed());
        }
        EXPECT_EQ(WriteInSettings(*copy), WriteInSettings(source));
    }

    // An edit of a copy stays in the copy.
    std::shared_ptr<AbstractKeyItem> item;
    ASSERT_EQ(assigned.GetFilterByType(KeyItemCrop, item), TSSuccess);
    // Editing the crop in the copy leaves the source's crop at 0.1, so no item is shared.
    std::static_pointer_cast<CropKeyItem>(item)->SetLeft(0.9);
    ASSERT_EQ(source.GetFilterByType(KeyItemCrop, item), TSSuccess);
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<CropKeyItem>(item)->Left(), 0.1);

    std::vector<std::shared_ptr<AbstractKeyItem>> const before = Entries(source);
    // Assignment to itself through a reference keeps the very same item objects, neither cloning
    // nor clearing them.
    KeyList& self = source;
    source = self;
    EXPECT_EQ(Entries(source), before);
}

// The write emits every item in list order inside the list element and reports TSSuccess.
TEST(ItemListTest, WritesEveryItemInListOrder)
{
    KeyList const list = ThreeKeys();
    TSerr status = TSWriteError;
    QString const xml = WriteInSettings(list, &status);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(xml, Settings("keyList", kYuvBlur + kCrop + kAlphaBlur));

    KeyList reloaded;
    ASSERT_EQ(LoadSettings(reloaded, xml), TSSuccess);
    EXPECT_EQ(WriteInSettings(reloaded), xml);
    // Ids are not in the written text, so each reload makes fresh ones while the text stays the
    // same.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(Ids(reloaded)[i], Ids(list)[i]);

    // An empty list writes its element as a self-closing tag.
    EXPECT_EQ(WriteInSettings(CompositeList()), QStringLiteral("<settings><compositeList/></settings>"));
}

// A crop with a NaN left edge makes the write report TSWriteError, but the later item is still
// written and every element is closed.
TEST(ItemListTest, AnItemThatCannotBeWrittenFailsTheWrite)
{
    auto const broken = std::make_shared<CropKeyItem>();
    broken->SetLeft(std::numeric_limits<double>::quiet_NaN());
    KeyList list;
    list.Add(broken);
    list.Add(std::make_shared<AlphaBlurKeyItem>());

    // The status starts at success, so the check proves that the failure was reported.
    TSerr status = TSSuccess;
    QString const xml = WriteInSettings(list, &status);
    EXPECT_EQ(status, TSWriteError);
    // The later item is still written and the output stays well-formed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<alphaBlurKeyItem ")));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml));
}

} // namespace
} // namespace tsr::app
