/*
 * Tests LayerManager against a hand-built project element: a current foreground id, a layer list
 * holding a background and an overlay, and a foreground list of three foregrounds, of which only
 * the second is unique. The fixture loads this with the unique foreground current, and tests then
 * move the current id to check which settings object each lookup returns. Writes go through
 * WriteProject. Comparing its text before and after a call shows whether a failed call changed
 * anything, and reloading the text shows that a save, load and save gives the same text.
 */
#include "Modules/App/Model/Layers/LayerManager.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Lists/FilterList.h"

#include "App/LayerTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// The first group is n as eight zero-padded decimal digits, so Id(5) gives
// {00000005-0000-4000-8000-000000000000}. The rest of the text is fixed, so a larger n gives a
// larger id.
QUuid Id(int n)
{
    return QUuid::fromString(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

// Written as the layer list's foregroundId and placed in the composite order between the real
// layers.
QUuid const kSlot = Id(5);
QUuid const kBackground = Id(10);
QUuid const kOverlay = Id(20);

// LayerList passes 0 for the background and 2 for the overlay. Every layer gets the same name,
// path, size and thumbnail, so layers differ only by id and type.
QString Layer(QUuid const& id, int type)
{
    return QStringLiteral(R"(<layer enabled="1" collapsed="1"><id><![CDATA[%1]]></id><type>%2</type>)"
                          R"(<name><![CDATA[L]]></name><path><![CDATA[/p/l.png]]></path><width>8</width>)"
                          R"(<height>6</height><dpiX>72</dpiX><dpiY>72</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[l.png]]></thumbnailFilename></layer>)")
        .arg(IdText(id))
        .arg(type);
}

// A unique foreground carries its own foreground settings plus layer settings for the background
// and the overlay. A shared one carries none of these, so it falls back on the list's defaults.
QString Foreground(QUuid const& id, bool unique, QString const& path)
{
    QString const own = unique ? ForegroundSettings() + "<layerSettings>" + LayerSetting(kBackground)
                                     + LayerSetting(kOverlay) + "</layerSettings>"
                               : QString();
    return QStringLiteral(R"(<foregroundImageLayer enabled="1" collapsed="1" viewed="0" batched="0" unique="%1" )"
                          R"(exported="0"><id><![CDATA[%2]]></id><type>1</type><name><![CDATA[f]]></name>)"
                          R"(<path><![CDATA[%3]]></path><dpiX>72</dpiX><dpiY>72</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[]]></thumbnailFilename>%4</foregroundImageLayer>)")
        .arg(unique ? "1" : "0", IdText(id), path, own);
}

// The composite order names only the background and the slot. The overlay is listed as a layer but
// is not part of the order.
QString LayerList()
{
    return QStringLiteral(R"(<layerList foregroundId="%1" backgroundId="%2" overlayId="%3">)"
                          R"(<currentSelectedLayer><![CDATA[%4]]></currentSelectedLayer><layerSuffix>1</layerSuffix>)"
                          R"(<compositeOrder><id>%2</id><id>%1</id></compositeOrder>)")
               .arg(IdText(kSlot), IdText(kBackground), IdText(kOverlay), IdText(QUuid()))
        + Layer(kBackground, 0) + Layer(kOverlay, 2) + "</layerList>";
}

// Foreground 1 shared, 2 unique, 3 shared, 1 and 3 with the same path.
QString ForegroundList()
{
    // The defaults are written once in defaultImageSettings. Shared foregrounds, unknown ids and
    // the null id all resolve to them.
    return R"(<foregroundImageLayerList collapsed="0" enabled="1"><defaultImageSettings>)" + ForegroundSettings()
        + "<layerSettings>" + LayerSetting(kBackground) + LayerSetting(kOverlay)
        + "</layerSettings></defaultImageSettings>" + Foreground(Id(1), false, "/shots/same.jpg")
        + Foreground(Id(2), true, "/shots/two.jpg") + Foreground(Id(3), false, "/shots/same.jpg")
        + "</foregroundImageLayerList>";
}

// Passing an empty QString for layers or foregrounds leaves that element out, which the load cases
// use to test missing children.
QString Project(QUuid const& current, QString const& layers = LayerList(), QString const& foregrounds = ForegroundList())
{
    return "<project><currentForegroundId><![CDATA[" + IdText(current) + "]]></currentForegroundId>" + layers
        + foregrounds + "</project>";
}

// The manager's part of a project element as it writes it.
QString WriteProject(LayerManager const& manager, TSerr* status = nullptr)
{
    // The wrapper element makes the output the same shape as Project, so it can be compared with
    // Project's text or loaded again.
    return Write(manager, status, QStringLiteral("project"));
}

class LayerManagerTest : public ::testing::Test {
protected:
    // Id(2) is the unique foreground, so every fixture test starts with foreground-specific
    // settings current.
    void SetUp() override { ASSERT_EQ(Load(manager, Project(Id(2))), TSSuccess); }

    LayerManager manager;
};

// Before any load there is no current id, every count is zero and every lookup gives null. The two
// list objects already exist.
TEST(LayerManagerFreshTest, EmptyUntilLoaded)
{
    LayerManager const manager;
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());
    for (LayerType type : {LayerTypeBackground, LayerTypeForeground, LayerTypeOverlay, LayerTypeImage})
        EXPECT_EQ(manager.Count(type), 0u);
    EXPECT_EQ(manager.GetBackground(), nullptr);
    EXPECT_EQ(manager.GetOverlay(), nullptr);
    EXPECT_EQ(manager.GetForegroundSettings(), nullptr);
    EXPECT_EQ(manager.GetLayerSettings(LayerTypeBackground), nullptr);
    EXPECT_EQ(manager.GetLayerSettings(Id(1)), nullptr);
    EXPECT_FALSE(manager.IsCurrentForegroundUnique());
    EXPECT_NE(manager.LayerList(), nullptr);
    EXPECT_NE(manager.ForegroundLayerList(), nullptr);
}

TEST_F(LayerManagerTest, LooksUpLayersAndSettingsByTheCurrentForeground)
{
    EXPECT_EQ(manager.CurrentForegroundId(), Id(2));
    EXPECT_TRUE(manager.IsCurrentForegroundUnique());
    EXPECT_EQ(manager.Count(LayerTypeForeground), 3u);
    EXPECT_EQ(manager.Count(LayerTypeBackground), 1u);
    EXPECT_EQ(manager.Count(LayerTypeImage), 0u);
    EXPECT_TRUE(manager.Exists(LayerTypeForeground, Id(1)));
    EXPECT_FALSE(manager.Exists(LayerTypeForeground, kBackground));
    EXPECT_TRUE(manager.Exists(LayerTypeImage, kBackground)); // the list is asked, whatever the layer's type
    EXPECT_EQ(manager.GetLayer(Id(1)), nullptr);               // foregrounds are not layers here
    EXPECT_EQ(manager.GetForeground(Id(1))->Id(), Id(1));

    // The list's settings for the null id are the defaults that every non-unique case below must
    // return.
    auto const defaults = manager.ForegroundLayerList()->GetForegroundLayerSettings(QUuid());
    auto const defaultBackground = manager.GetLayerSettings(kBackground, QUuid());
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(defaultBackground, nullptr);

    // The unique current foreground sees its own settings.
    EXPECT_EQ(manager.GetForegroundSettings(), manager.GetForeground(Id(2))->ForegroundSettings());
    EXPECT_NE(manager.GetForegroundSettings(), defaults);
    EXPECT_NE(manager.GetLayerSettings(LayerTypeBackground), defaultBackground);
    EXPECT_EQ(manager.GetLayerSettings(LayerTypeBackground)->ParentId(), kBackground);
    // For the overlay, looking up by type and looking up by id give the same object.
    EXPECT_EQ(manager.GetLayerSettings(LayerTypeOverlay), manager.GetLayerSettings(kOverlay));

    struct CurrentCase {
        char const* name;
        QUuid current;
    };
    // Three routes to the defaults: a shared foreground, an id that names no foreground, and the
    // null id.
    for (CurrentCase const& c : {CurrentCase{"shared", Id(1)}, CurrentCase{"names no foreground", Id(77)},
                                 CurrentCase{"null", QUuid()}}) {
        SCOPED_TRACE(c.name);
        manager.SetCurrentForegroundId(c.current);
        EXPECT_FALSE(manager.IsCurrentForegroundUnique());
        EXPECT_EQ(manager.GetForegroundSettings(), defaults);
        EXPECT_EQ(manager.GetLayerSettings(kBackground), defaultBackground);
        EXPECT_EQ(manager.GetLayerSettings(LayerTypeBackground), defaultBackground);
        // Foreground and extra-image layers have no single settings object by type, so a lookup by
        // type gives null even with defaults in force.
        EXPECT_EQ(manager.GetLayerSettings(LayerTypeForeground), nullptr);
        EXPECT_EQ(manager.GetLayerSettings(LayerTypeImage), nullptr);
        EXPECT_EQ(manager.GetLayerSettings(Id(99)), nullptr);
    }
    // The loop left the current id null, so this shows that the overload taking an explicit
    // foreground id ignores the current one.
    EXPECT_EQ(manager.GetForegroundSettings(Id(2)), manager.GetForeground(Id(2))->ForegroundSettings());
}

TEST_F(LayerManagerTest, NewLayersGetTheBuiltInDefaultSettings)
{
    // New layer settings come from this Qt resource, so a missing resource fails here, before any
    // comparison.
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/xml/default-layers-TS.xml")));

    struct AddCase {
        char const* name;
        LayerType type;
        std::vector<FilterItemType> filters;
        // The enum value is compared as an int.
        int fit; // -1: no fit item
    };
    std::vector<AddCase> const cases = {
        {"background", LayerTypeBackground,
         {FilterItemBrightness, FilterItemContrast, FilterItemSaturation, FilterItemSuperContrast,
          FilterItemColorTemperature, FilterItemColorBalance, FilterItemHueColorize, FilterItemBlur},
         -1},
        {"overlay", LayerTypeOverlay, {}, FitToCanvas},
        {"extra layer", LayerTypeImage, {}, FitNone},
    };
    for (AddCase const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const layer = std::make_shared<ImageLayer>(c.type, "new", "");
        ASSERT_EQ(manager.AddLayer(layer), TSSuccess);
        EXPECT_EQ(manager.GetLayer(layer->Id()), layer);

        // Id(1) is shared, so this is the defaults object, the same one the null id gives on the
        // next line.
        auto const shared = manager.GetLayerSettings(layer->Id(), Id(1));
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared, manager.GetLayerSettings(layer->Id(), QUuid()));
        EXPECT_EQ(shared->ParentId(), layer->Id());
        std::vector<FilterItemType> filters;
        for (auto it = shared->Filters().Begin(); it != shared->Filters().End(); ++it) {
            filters.push_back((*it)->Type());
            // Every filter taken from the built-in defaults starts disabled.
            EXPECT_FALSE((*it)->IsEnabled());
        }
        EXPECT_EQ(filters, c.filters);

        std::shared_ptr<AbstractTransformItem> item;
        ASSERT_EQ(shared->Transforms().GetFilterByType(TransformItemTransformation, item), TSSuccess);
        auto const transformation = std::static_pointer_cast<TransformationTransformItem>(item);
        // The default transformation is the identity: scale 1, no rotation, no translation.
        EXPECT_EQ(transformation->ScaleX(), 1.0);
        EXPECT_EQ(transformation->Rotation(), 0.0);
        EXPECT_EQ(transformation->TranslateX(), 0.0);
        if (c.fit < 0) {
            EXPECT_EQ(shared->Transforms().GetFilterByType(TransformItemFit, item), TSTransformItemNotFound);
        } else {
            ASSERT_EQ(shared->Transforms().GetFilterByType(TransformItemFit, item), TSSuccess);
            EXPECT_EQ(static_cast<int>(std::static_pointer_cast<FitTransformItem>(item)->Fit()), c.fit);
        }

        // The unique foreground has its own object with the same content.
        auto const own = manager.GetLayerSettings(layer->Id(), Id(2));
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, shared);
        // The two objects differ, so equal content is checked through their written text.
        EXPECT_EQ(Text(Write(*own)), Text(Write(*shared)));
    }
}

TEST_F(LayerManagerTest, FailedAddsLeaveNoLayerWithoutSettings)
{
    auto const extra = std::make_shared<ImageLayer>(LayerTypeImage, "extra", "");
    ASSERT_EQ(manager.AddLayer(extra), TSSuccess);
    auto const settings = manager.GetLayerSettings(extra->Id());
    // Snapshot taken after the one successful add. A refused add that created settings or layers
    // would change this text.
    QString const before = WriteProject(manager);

    EXPECT_EQ(manager.AddLayer(extra), TSLayerExists);
    EXPECT_EQ(manager.GetLayerSettings(extra->Id()), settings); // no second settings object

    struct RefusedCase {
        char const* name;
        std::shared_ptr<ImageLayer> layer;
    };
    // A foreground type, a type value of 4 that is outside the handled types, a
    // ForegroundImageLayer passed as an ImageLayer, and null are all refused with TSContentError.
    for (RefusedCase const& c :
         {RefusedCase{"foreground type", std::make_shared<ImageLayer>(LayerTypeForeground, "f", "")},
          RefusedCase{"unknown type", std::make_shared<ImageLayer>(static_cast<LayerType>(4), "x", "")},
          RefusedCase{"foreground object", std::make_shared<ForegroundImageLayer>("f", "")},
          RefusedCase{"null", nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.AddLayer(c.layer), TSContentError);
        if (c.layer) {
            EXPECT_FALSE(manager.Exists(LayerTypeImage, c.layer->Id()));
        }
    }
    // Equal text shows that no refused add left a layer or settings behind.
    EXPECT_EQ(Text(WriteProject(manager)), Text(before));

    // A foreground already in the list is refused with its own code, distinct from TSLayerExists.
    EXPECT_EQ(manager.AddForegroundLayer(manager.GetForeground(Id(1))), TSForegroundLayerExists);
    EXPECT_EQ(manager.AddForegroundLayer(nullptr), TSContentError);
    EXPECT_EQ(Text(WriteProject(manager)), Text(before));
}

TEST_F(LayerManagerTest, RemovingLayersByType)
{
    auto const extra = std::make_shared<ImageLayer>(LayerTypeImage, "extra", "");
    ASSERT_EQ(manager.AddLayer(extra), TSSuccess);
    // The order includes the extra layer, so the removal below can show the order is not pruned.
    manager.UpdateCompositionOrderList({kBackground, kSlot, extra->Id()});
    auto const backgroundSettings = manager.GetLayerSettings(LayerTypeBackground);

    // An unknown id changes nothing.
    QString const before = WriteProject(manager);
    // Removing an unknown id still reports success.
    EXPECT_EQ(manager.RemoveLayer(Id(99)), TSSuccess);
    EXPECT_EQ(Text(WriteProject(manager)), Text(before));

    // The background is emptied, never removed, and keeps its settings.
    EXPECT_EQ(manager.RemoveLayer(kBackground), TSSuccess);
    ASSERT_NE(manager.GetBackground(), nullptr);
    EXPECT_TRUE(manager.GetBackground()->Path().isEmpty());
    EXPECT_FALSE(manager.GetBackground()->IsValid());
    EXPECT_EQ(manager.GetLayerSettings(LayerTypeBackground), backgroundSettings);

    // An extra layer goes with its settings, for every foreground; its id stays in the order.
    EXPECT_EQ(manager.RemoveLayer(extra->Id()), TSSuccess);
    EXPECT_EQ(manager.GetLayer(extra->Id()), nullptr);
    for (QUuid const& foreground : {QUuid(), Id(1), Id(2), Id(3)})
        EXPECT_EQ(manager.GetLayerSettings(extra->Id(), foreground), nullptr);
    EXPECT_EQ(manager.LayerList()->CompositeOrder(), (QList<QUuid>{kBackground, kSlot, extra->Id()}));

    // Clearing the backgrounds takes the layer out; its id and settings lookups then give null.
    manager.Clear(LayerTypeBackground);
    EXPECT_EQ(manager.GetBackground(), nullptr);
    EXPECT_EQ(manager.GetLayerSettings(LayerTypeBackground), nullptr);
    EXPECT_NE(manager.GetOverlay(), nullptr);
}

TEST_F(LayerManagerTest, RemovingForegroundsClearsTheCurrentId)
{
    // Two foregrounds share a path: the smaller id goes first.
    manager.SetCurrentForegroundId(Id(3));
    // Id(1) and Id(3) share this path, and the smaller id is found and removed first.
    EXPECT_EQ(manager.GetForegroundFromPath("/shots/same.jpg")->Id(), Id(1));
    EXPECT_EQ(manager.RemoveForegroundLayerFromPath("/shots/same.jpg"), TSSuccess);
    // The current id survives because only Id(1) was removed.
    EXPECT_EQ(manager.CurrentForegroundId(), Id(3));
    EXPECT_EQ(manager.RemoveForegroundLayerFromPath("/shots/same.jpg"), TSSuccess);
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());
    EXPECT_FALSE(manager.ForegroundExistsFromPath("/shots/same.jpg"));

    manager.SetCurrentForegroundId(Id(2));
    // Once no foreground has the path, removal by path fails and leaves the current id alone.
    EXPECT_EQ(manager.RemoveForegroundLayerFromPath("/shots/same.jpg"), TSForegroundPathNotFound);
    EXPECT_EQ(manager.CurrentForegroundId(), Id(2));

    // An id that names no foreground is still cleared when it is the current one.
    manager.SetCurrentForegroundId(Id(77));
    // Removal fails, yet the current id is cleared because it matched the requested id.
    EXPECT_EQ(manager.RemoveForegroundLayer(Id(77)), TSForegroundPathNotFound);
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());

    manager.SetCurrentForegroundId(Id(2));
    manager.Clear(LayerTypeForeground);
    EXPECT_EQ(manager.Count(LayerTypeForeground), 0u);
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());
    EXPECT_NE(manager.GetForegroundSettings(), nullptr); // the defaults stay
    // Clear on an already empty list still clears the current id.
    manager.SetCurrentForegroundId(Id(2));
    manager.Clear(LayerTypeForeground);
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());

    auto const added = std::make_shared<ForegroundImageLayer>("n", "/n.jpg");
    // Adding a foreground does not make it current.
    EXPECT_EQ(manager.AddForegroundLayer(added), TSSuccess);
    EXPECT_TRUE(manager.CurrentForegroundId().isNull());
    // A newly added foreground shares the default settings object that the null current id
    // resolves to.
    EXPECT_EQ(added->ForegroundSettings(), manager.GetForegroundSettings());
}

TEST_F(LayerManagerTest, SaveLoadSaveIsByteIdentical)
{
    auto const extra = std::make_shared<ImageLayer>(LayerTypeImage, "extra", "");
    ASSERT_EQ(manager.AddLayer(extra), TSSuccess);
    // The status starts as an error value, so the success check proves WriteToXml set it.
    TSerr status = TSWriteError;
    QString const first = WriteProject(manager, &status);
    EXPECT_EQ(status, TSSuccess);
    // The three children of the project element in the written order.
    EXPECT_TRUE(first.startsWith("<project><currentForegroundId><![CDATA[" + IdText(Id(2)) + "]]></currentForegroundId>"
                                 "<layerList "));
    EXPECT_LT(first.indexOf("</layerList>"), first.indexOf("<foregroundImageLayerList "));

    LayerManager reloaded;
    // Loading the written text and writing it again must give the same text.
    ASSERT_EQ(Load(reloaded, first), TSSuccess);
    EXPECT_EQ(Text(WriteProject(reloaded)), Text(first));
    // After reload, the unique foreground still has its own settings object for the added layer.
    EXPECT_NE(reloaded.GetLayerSettings(extra->Id(), Id(2)), reloaded.GetLayerSettings(extra->Id(), Id(1)));
}

TEST(LayerManagerLoadTest, LoadCases)
{
    struct LoadCase {
        char const* name;
        QString project;
        TSerr status;
        QUuid current;
        std::size_t backgrounds, foregrounds;
    };
    // Children may come in any order, and an empty currentForegroundId reads as null. Without the
    // current id nothing else is loaded. Without the layer list the current id is kept but no
    // foregrounds are loaded. Without the foreground list the layers stay loaded, and the status
    // still reports an error.
    std::vector<LoadCase> const cases = {
        {"null current id", Project(QUuid()), TSSuccess, QUuid(), 1, 3},
        {"empty current id",
         "<project><currentForegroundId/>" + LayerList() + ForegroundList() + "</project>", TSSuccess, QUuid(), 1, 3},
        {"any order", "<project>" + ForegroundList() + LayerList() + "<currentForegroundId>" + IdText(Id(3))
                          + "</currentForegroundId></project>",
         TSSuccess, Id(3), 1, 3},
        {"no current id", "<project>" + LayerList() + ForegroundList() + "</project>", TSContentError, QUuid(), 0, 0},
        {"no layer list", Project(Id(1), QString()), TSContentError, Id(1), 0, 0},
        {"no foreground list", Project(Id(1), LayerList(), QString()), TSContentError, Id(1), 1, 0},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        LayerManager manager;
        EXPECT_EQ(Load(manager, c.project), c.status);
        EXPECT_EQ(manager.CurrentForegroundId(), c.current);
        EXPECT_EQ(manager.Count(LayerTypeBackground), c.backgrounds);
        EXPECT_EQ(manager.Count(LayerTypeForeground), c.foregrounds);
    }

    // A null current id is written as the null UUID's text, not as an empty element.
    LayerManager nullCurrent;
    ASSERT_EQ(Load(nullCurrent, Project(QUuid())), TSSuccess);
    EXPECT_TRUE(WriteProject(nullCurrent).startsWith(
        "<project><currentForegroundId><![CDATA[{00000000-0000-0000-0000-000000000000}]]></currentForegroundId>"));
}

} // namespace
} // namespace tsr::app
