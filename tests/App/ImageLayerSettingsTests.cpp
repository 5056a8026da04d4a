/*
 * Checks how ImageLayerSettings reads and writes a layerSetting element that holds a parent id, a
 * filter list and a transform list, and how it is built from a layerSettings section. Loading
 * reads the parent id, then the filters, then the transforms; a failure stops there and keeps what
 * was already read. The section constructor takes the parent id as an argument, ignores any
 * parentId child, and keeps the items that did load when a list fails. Copies clone each filter,
 * so the objects are new but the ids are the same.
 */
#include "Modules/App/Model/Layers/ImageLayerSettings.h"

#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Lists/FilterList.h"

#include "App/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Counts the entries between Begin and End for any list type, as a signed value so it compares
// directly with the table counts.
template <typename List>
long Count(List const& list)
{
    return static_cast<long>(std::distance(list.Begin(), list.End()));
}

QUuid const kParent = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000beef}"));

// The LayerSetting fixture holds two filters and one transform; the written text must match it
// when both are compared through Text.
TEST(ImageLayerSettingsTest, WritesParentIdThenFiltersThenTransforms)
{
    ImageLayerSettings settings;
    ASSERT_EQ(Load(settings, LayerSetting(kParent)), TSSuccess);
    EXPECT_EQ(settings.ParentId(), kParent);
    EXPECT_EQ(Count(settings.Filters()), 2);
    EXPECT_EQ(Count(settings.Transforms()), 1);
    TSerr status = TSWriteError;
    EXPECT_EQ(Text(Write(settings, &status)), Text(LayerSetting(kParent)));
    EXPECT_EQ(status, TSSuccess);

    // Children in another order load the same; a null parent is written as the all-zero id.
    ImageLayerSettings reordered;
    // Children are found by name, so a transformList before the filterList and an unknown element
    // still load, and an empty parentId reads as the null id.
    ASSERT_EQ(Load(reordered, QStringLiteral("<layerSetting>%1%2<parentId/><other/></layerSetting>")
                                  .arg(kTransformList, kFilterList)),
              TSSuccess);
    EXPECT_TRUE(reordered.ParentId().isNull());
    EXPECT_EQ(Text(Write(reordered)), Text(LayerSetting(QUuid())));
    EXPECT_TRUE(Write(reordered).contains(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
}

// The parent id loads from CDATA or plain text; empty or unparsable text gives the null id and the
// load still succeeds.
TEST(ImageLayerSettingsTest, ParentIdForms)
{
    struct IdCase {
        char const* name;
        QString parentId;
        QUuid expected;
    };
    std::vector<IdCase> const cases = {
        {"CDATA", "<parentId><![CDATA[" + IdText(kParent) + "]]></parentId>", kParent},
        {"plain text", "<parentId>" + IdText(kParent) + "</parentId>", kParent},
        {"empty", "<parentId></parentId>", QUuid()},
        {"not an id", "<parentId>layer</parentId>", QUuid()},
    };
    for (IdCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayerSettings settings;
        // Starting from a random parent proves that the load overwrote it, including with the null
        // id.
        settings.SetParentId(QUuid::createUuid());
        EXPECT_EQ(Load(settings, "<layerSetting>" + c.parentId + "</layerSetting>"), TSSuccess);
        EXPECT_EQ(settings.ParentId(), c.expected);
    }
}

// A missing parentId fails before any list is read. A transform item inside filterList fails after
// the blur was added and skips the transforms. A filter item inside transformList fails after both
// filters loaded.
TEST(ImageLayerSettingsTest, LoadFailures)
{
    struct LoadCase {
        char const* name;
        QString element;
        TSerr status;
        long filters, transforms;
    };
    std::vector<LoadCase> const cases = {
        {"no parentId", "<layerSetting>" + kFilterList + "</layerSetting>", TSContentError, 0, 0},
        {"failing filters stop before transforms",
         LayerSetting(kParent, "<filterList>" + kBlur + "<fitTransformItem/></filterList>" + kTransformList),
         TSContentError, 1, 0},
        {"failing transforms", LayerSetting(kParent, kFilterList + "<transformList><blurFilterItem/></transformList>"),
         TSContentError, 2, 0},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayerSettings settings;
        EXPECT_EQ(Load(settings, c.element), c.status);
        EXPECT_EQ(Count(settings.Filters()), c.filters);
        EXPECT_EQ(Count(settings.Transforms()), c.transforms);
    }
}

// The parent comes from the layer id argument, and a parentId child in the section is not read. An
// unknown filter drops only that entry, so the blur and the transforms are still kept.
TEST(ImageLayerSettingsTest, BuiltFromASectionIgnoringFailures)
{
    QUuid const layer = QUuid::createUuid();
    struct SectionCase {
        char const* name;
        QString section;
        long filters, transforms;
    };
    std::vector<SectionCase> const cases = {
        {"both lists", "<layerSettings>" + kFilterList + kTransformList + "</layerSettings>", 2, 1},
        {"a parentId in the section is not read",
         "<layerSettings><parentId>" + IdText(kParent) + "</parentId>" + kTransformList + "</layerSettings>", 0, 1},
        {"an unknown filter does not stop the transforms",
         "<layerSettings><filterList>" + kBlur + "<unknownFilterItem/></filterList>" + kTransformList
             + "</layerSettings>",
         1, 1},
    };
    for (SectionCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedXml parsed = Parse(c.section);
        ImageLayerSettings const settings(layer, parsed.root);
        EXPECT_EQ(settings.ParentId(), layer);
        EXPECT_EQ(Count(settings.Filters()), c.filters);
        EXPECT_EQ(Count(settings.Transforms()), c.transforms);
    }

    // A null section gives empty lists, not an error.
    QDomElement null;
    ImageLayerSettings const empty(layer, null);
    EXPECT_EQ(Count(empty.Filters()), 0);
    EXPECT_EQ(Count(empty.Transforms()), 0);
}

// Copy construction and assignment both clone each filter: the pointers differ, but the ids and
// the written text match.
TEST(ImageLayerSettingsTest, CopiesAreDeepAndKeepIds)
{
    ImageLayerSettings source;
    ASSERT_EQ(Load(source, LayerSetting(kParent)), TSSuccess);
    ImageLayerSettings copy(source);
    ImageLayerSettings assigned;
    assigned = source;
    for (ImageLayerSettings const* c : {&copy, &assigned}) {
        EXPECT_EQ(c->ParentId(), kParent);
        EXPECT_EQ(Text(Write(*c)), Text(Write(source)));
        EXPECT_NE(*c->Filters().Begin(), *source.Filters().Begin());
        EXPECT_EQ((*c->Filters().Begin())->Id(), (*source.Filters().Begin())->Id());
    }
    // Changing the radius on the copy's blur leaves the source's text equal to the fixture, so no
    // filter object is shared.
    std::static_pointer_cast<BlurFilterItem>(*copy.Filters().Begin())->SetRadius(40);
    EXPECT_EQ(Text(Write(source)), Text(LayerSetting(kParent)));
}

} // namespace
} // namespace tsr::app
