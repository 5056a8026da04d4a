/*
 * Tests foreground image layer settings, whose six lists load from a foregroundLayerSettings child
 * in any order and are written in one fixed order. Loading follows its own fixed read order and
 * stops at the first failing list. Copies are deep and keep ids and selections, and one item that
 * cannot be written fails the whole write.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"

#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Text/TextList.h"

#include "App/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Number of items, by iterator distance.
template <typename List>
std::size_t Count(List const& list)
{
    return static_cast<std::size_t>(std::distance(list.Begin(), list.End()));
}

struct Counts {
    std::size_t keys, filters, composites, transforms, masks, texts;
    // Defaulted comparison, so a whole set of counts is checked at once.
    bool operator==(Counts const&) const = default;
};

Counts CountsOf(ForegroundImageLayerSettings const& settings)
{
    return {Count(settings.Keys()),       Count(settings.Filters()), Count(settings.Compositors()),
            Count(settings.Transforms()), Count(settings.Masks()),   Count(settings.TextItems())};
}

// The loader looks for the settings element among the children of the element it is given, so
// tests wrap it in a parent.
QString InParent(QString const& content)
{
    return "<defaultImageSettings>" + content + "</defaultImageSettings>";
}

TEST(ForegroundImageLayerSettingsTest, ListsLoadInAnyOrderAndAreWrittenInTheFilesOrder)
{
    // The first order is the write order; the others shuffle the same six lists.
    std::vector<QStringList> const orders = {
        kForegroundListsInWriteOrder,
        {kTextList, kMaskList, kTransformList, kCompositeList, kFilterList, kKeyList},
        {kFilterList, kTransformList, kKeyList, kCompositeList, kMaskList, kTextList},
        {kMaskList, kKeyList, kTextList, kFilterList, kCompositeList, kTransformList},
    };
    QString const expected = ForegroundSettings();
    for (QStringList const& order : orders) {
        ForegroundImageLayerSettings settings;
        ASSERT_EQ(Load(settings, InParent(ForegroundSettings(order))), TSSuccess);
        // Two keys, two filters and one of each other list, whatever the order.
        EXPECT_EQ(CountsOf(settings), (Counts{2, 2, 1, 1, 1, 1}));
        TSerr status = TSWriteError;
        // Every order writes the same text, the element in write order.
        EXPECT_EQ(Text(Write(settings, &status)), Text(expected));
        EXPECT_EQ(status, TSSuccess);
    }
}

TEST(ForegroundImageLayerSettingsTest, LoadFailures)
{
    struct LoadCase {
        char const* name;
        QString parent;
        TSerr status;
        Counts counts;
    };
    QString const badFilter = QStringLiteral("<filterList><mirrorFilterItem/></filterList>");
    QString const badTransform = QStringLiteral("<transformList><cropKeyItem/></transformList>");
    // A parent without a foregroundLayerSettings child, or that element passed in directly, gives
    // TSForegroundSettingsMissing.
    std::vector<LoadCase> const cases = {
        {"only keys", InParent(ForegroundSettings({kKeyList})), TSSuccess, {2, 0, 0, 0, 0, 0}},
        {"empty element", InParent(ForegroundSettings({})), TSSuccess, {}},
        {"no settings element", InParent(kKeyList), TSForegroundSettingsMissing, {}},
        {"element must be a child", ForegroundSettings(), TSForegroundSettingsMissing, {}},
        // Filters load first: a failing filter list stops before every other list.
        {"failing filters", InParent(ForegroundSettings({kKeyList, badFilter})), TSContentError, {}},
        // Transforms load second: the filters are in, the rest is not read.
        {"failing transforms", InParent(ForegroundSettings({kKeyList, kFilterList, badTransform, kMaskList})),
         TSContentError, {0, 2, 0, 0, 0, 0}},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundImageLayerSettings settings;
        EXPECT_EQ(Load(settings, c.parent), c.status);
        // Lists read after the failing one stay empty whatever their place in the file: the key
        // list comes first in the file yet counts zero.
        EXPECT_EQ(CountsOf(settings), c.counts);
    }
}

TEST(ForegroundImageLayerSettingsTest, CopiesAreDeepAndKeepEveryId)
{
    ForegroundImageLayerSettings source;
    ASSERT_EQ(Load(source, InParent(ForegroundSettings())), TSSuccess);

    // Both the copy constructor and copy assignment are checked.
    ForegroundImageLayerSettings constructed(source);
    ForegroundImageLayerSettings assigned;
    assigned = source;

    for (ForegroundImageLayerSettings* copy : {&constructed, &assigned}) {
        EXPECT_EQ(Text(Write(*copy)), Text(Write(source)));
        // Each pair must hold different objects with equal ids, item by item.
        auto const sameIdsOtherObjects = [](auto const& a, auto const& b) {
            ASSERT_EQ(std::distance(a.Begin(), a.End()), std::distance(b.Begin(), b.End()));
            for (auto i = a.Begin(), j = b.Begin(); i != a.End(); ++i, ++j) {
                EXPECT_NE(*i, *j);
                EXPECT_EQ((*i)->Id(), (*j)->Id());
            }
        };
        sameIdsOtherObjects(copy->Keys(), source.Keys());
        sameIdsOtherObjects(copy->Filters(), source.Filters());
        sameIdsOtherObjects(copy->Compositors(), source.Compositors());
        sameIdsOtherObjects(copy->Transforms(), source.Transforms());
        sameIdsOtherObjects(copy->Masks(), source.Masks());
        sameIdsOtherObjects(copy->TextItems(), source.TextItems());
        // The current mask and text item selections carry over too.
        EXPECT_EQ(copy->Masks().CurrentlySelectedMask(), source.Masks().CurrentlySelectedMask());
        EXPECT_EQ(copy->TextItems().CurrentlySelectedTextItem(), source.TextItems().CurrentlySelectedTextItem());
    }

    // Edits of the copy stay there.
    QString const before = Write(source);
    std::shared_ptr<AbstractKeyItem> key;
    ASSERT_EQ(assigned.Keys().GetFilterByType(KeyItemCrop, key), TSSuccess);
    std::static_pointer_cast<CropKeyItem>(key)->SetLeft(0.75);
    (*assigned.Masks().Begin())->SetFeather(9);
    (*assigned.TextItems().Begin())->SetTextItemName(QStringLiteral("Changed"));
    assigned.Filters().Clear();
    EXPECT_EQ(Text(Write(source)), Text(before));

    // Self-assignment through a reference must leave the settings as they were.
    ForegroundImageLayerSettings& self = source;
    source = self;
    EXPECT_EQ(Text(Write(source)), Text(before));
}

TEST(ForegroundImageLayerSettingsTest, AnItemThatCannotBeWrittenFailsTheWrite)
{
    ForegroundImageLayerSettings settings;
    auto broken = std::make_shared<TransformationTransformItem>();
    // An infinite rotation cannot be written, so the status comes back as TSWriteError.
    broken->SetRotation(std::numeric_limits<double>::infinity());
    settings.Transforms().Add(broken);
    TSerr status = TSSuccess;
    Write(settings, &status);
    EXPECT_EQ(status, TSWriteError);
}

} // namespace
} // namespace tsr::app
