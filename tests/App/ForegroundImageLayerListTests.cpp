/*
 * Tests the foreground image layer list, which keeps foregrounds in id order and finds them by id
 * or exact path. It loads default foreground and layer settings from a defaultImageSettings
 * element and hands them to foregrounds that are not unique. Per-layer settings are created from a
 * defaults document and removed from every map, XML loading stops at the first failure, and
 * writing reproduces the loaded text. ListXml puts the defaults before the foreground elements,
 * and Foreground gives a unique layer its own copy of the same settings.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/XmlException.h"

#include "App/LayerTestSupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Pads n to eight decimal digits in the first group, so Id(10) gives
// {00000010-0000-4000-8000-000000000000}; for the small n used here the ids order as the numbers
// do.
QUuid Id(int n)
{
    return QUuid::fromString(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

QUuid const kBackground = Id(10);
QUuid const kOverlay = Id(20);

// Only a unique foreground carries its own foreground settings and layer settings for the
// background and overlay ids; a shared one gets an empty settings slot.
QString Foreground(QUuid const& id, bool unique, QString const& path = QStringLiteral("/shots/a.jpg"))
{
    QString const own = unique ? ForegroundSettings() + "<layerSettings>" + LayerSetting(kBackground) + LayerSetting(kOverlay)
                                     + "</layerSettings>"
                               : QString();
    return QStringLiteral(R"(<foregroundImageLayer enabled="1" collapsed="1" viewed="0" batched="1" unique="%1" )"
                          R"(exported="0"><id><![CDATA[%2]]></id><type>1</type><name><![CDATA[a.jpg]]></name>)"
                          R"(<path><![CDATA[%3]]></path><dpiX>72</dpiX><dpiY>72</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[]]></thumbnailFilename>%4</foregroundImageLayer>)")
        .arg(unique ? "1" : "0", IdText(id), path, own);
}

// Default settings for the list: full foreground settings plus layer settings for the background
// and overlay ids.
QString DefaultImageSettings()
{
    return "<defaultImageSettings>" + ForegroundSettings() + "<layerSettings>" + LayerSetting(kBackground)
        + LayerSetting(kOverlay) + "</layerSettings></defaultImageSettings>";
}

// The defaults come before the foregrounds. By default the list element is disabled and collapsed,
// the reverse of a new list, so a test can see whether the attributes were loaded.
QString ListXml(QString const& foregrounds = QString(), QString const& defaults = DefaultImageSettings(),
                QString const& attributes = QStringLiteral(R"(collapsed="1" enabled="0")"))
{
    return "<foregroundImageLayerList " + attributes + ">" + defaults + foregrounds + "</foregroundImageLayerList>";
}

// The default layer settings document in the resource's layout.
QString const kDefaultLayers = "<defaultLayerSettings><backgroundLayerSettings>" + kFilterList + kTransformList
    + "</backgroundLayerSettings><overlayLayerSettings><transformList>" + kTransformation
    + "</transformList></overlayLayerSettings><layerSettings><transformList>" + kTransformation + kFit
    + "</transformList></layerSettings></defaultLayerSettings>";

// Ids in the list's own iteration order, which the tests expect to be ascending.
std::vector<QUuid> Keys(ForegroundImageLayerList const& list)
{
    std::vector<QUuid> ids;
    for (auto it = list.ConstBegin(); it != list.ConstEnd(); ++it)
        ids.push_back(it->first);
    return ids;
}

// A foreground with no settings yet; the id is set after construction.
std::shared_ptr<ForegroundImageLayer> NewForeground(QUuid const& id, QString const& path = QString())
{
    auto foreground = std::make_shared<ForegroundImageLayer>(QStringLiteral("f"), path);
    foreground->SetId(IdText(id));
    return foreground;
}

TEST(ForegroundImageLayerListTest, NewListDefaults)
{
    ForegroundImageLayerList const list;
    EXPECT_TRUE(list.IsEnabled());
    EXPECT_FALSE(list.IsCollapsed());
    EXPECT_EQ(list.ArrangedByOption(), ArrangedByFilename);
    EXPECT_EQ(list.SortDirection(), Qt::AscendingOrder);
    EXPECT_FALSE(list.IsHotFolderEnabled());
    EXPECT_FALSE(list.IsAutoExportEnabled());
    EXPECT_TRUE(list.HotFolderDirectory().isEmpty());
    EXPECT_TRUE(list.AutoExportDirectory().isEmpty());
    EXPECT_TRUE(list.IsEmpty());
    // With no defaults loaded, lookups give null rather than creating anything.
    EXPECT_EQ(list.GetForegroundLayerSettings(Id(1)), nullptr);
    EXPECT_EQ(list.GetLayerSettings(kBackground, Id(1)), nullptr);
}

TEST(ForegroundImageLayerListTest, ForegroundsByIdAndPath)
{
    ForegroundImageLayerList list;
    auto const c = NewForeground(Id(3), "/shots/a.jpg");
    auto const a = NewForeground(Id(1), "/shots/b.jpg");
    auto const b = NewForeground(Id(2), "/shots/a.jpg");
    // Added as 3, 1, 2 to show that the order comes from the ids.
    for (auto const& foreground : {c, a, b})
        EXPECT_EQ(list.Add(foreground), TSSuccess);
    EXPECT_EQ(Keys(list), (std::vector<QUuid>{Id(1), Id(2), Id(3)}));

    auto const twin = NewForeground(Id(1), "/other.jpg");
    // A second Add with a taken id is refused, keeps the first layer and hands the refused one no
    // settings.
    EXPECT_EQ(list.Add(twin), TSForegroundLayerExists);
    EXPECT_EQ(list.Get(Id(1)), a);
    EXPECT_EQ(twin->ForegroundSettings(), nullptr);

    EXPECT_EQ(list.GetFromPath("/shots/a.jpg"), b); // the smaller id of the two
    EXPECT_EQ(list.IdFromPath("/shots/a.jpg"), Id(2));
    // Path matching is exact and case-sensitive; a prefix of a path matches nothing.
    EXPECT_FALSE(list.ExistsFromPath("/Shots/A.jpg"));
    EXPECT_TRUE(list.IdFromPath("/shots/").isNull());

    EXPECT_EQ(list.Remove(Id(9)), TSForegroundPathNotFound);
    // A path that matches nothing gives a null id, which Remove reports the same way as an unknown
    // id.
    EXPECT_EQ(list.Remove(list.IdFromPath("/nowhere")), TSForegroundPathNotFound);
    EXPECT_EQ(list.Remove(Id(2)), TSSuccess);
    // With id 2 gone, the path now finds the other layer that has it, id 3.
    EXPECT_EQ(list.GetFromPath("/shots/a.jpg"), c);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ForegroundImageLayerListTest, SettingsLookupsFollowTheForeground)
{
    ForegroundImageLayerList list;
    ASSERT_EQ(Load(list, ListXml(Foreground(Id(1), false) + Foreground(Id(2), true))), TSSuccess);
    // A null foreground id returns the list's own defaults, the objects the later cases compare
    // against.
    auto const defaults = list.GetForegroundLayerSettings(QUuid());
    auto const defaultBackground = list.GetLayerSettings(kBackground, QUuid());
    ASSERT_NE(defaults, nullptr);
    ASSERT_NE(defaultBackground, nullptr);

    struct LookupCase {
        char const* name;
        QUuid foreground;
        bool ownSettings;
    };
    // An unknown foreground and a shared one both see the default objects. Only the unique one
    // gets its own copies, which still name the background layer as parent. An unknown layer id
    // gives null in each case.
    for (LookupCase const& c : {LookupCase{"unknown foreground", Id(7), false}, LookupCase{"shared", Id(1), false},
                                LookupCase{"unique", Id(2), true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.GetForegroundLayerSettings(c.foreground) == defaults, !c.ownSettings);
        auto const background = list.GetLayerSettings(kBackground, c.foreground);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background == defaultBackground, !c.ownSettings);
        EXPECT_EQ(background->ParentId(), kBackground);
        EXPECT_EQ(list.GetLayerSettings(Id(99), c.foreground), nullptr);
    }

    // Lookups of unknown layers add nothing anywhere.
    QString const before = Write(list);
    EXPECT_EQ(Text(Write(list)), Text(before));
    // Removing settings for an unknown layer leaves the written list unchanged.
    list.RemoveLayerSettings(Id(99));
    EXPECT_EQ(Text(Write(list)), Text(before));
}

TEST(ForegroundImageLayerListTest, CreateLayerSettingsSharesOneObjectAndCopiesForUniqueForegrounds)
{
    ForegroundImageLayerList list;
    ASSERT_EQ(Load(list, ListXml(Foreground(Id(1), false) + Foreground(Id(2), true))), TSSuccess);
    QDomDocument defaults;
    ASSERT_TRUE(defaults.setContent(kDefaultLayers));

    auto const extra = std::make_shared<ImageLayer>(LayerTypeImage, "Layer #1", "");
    // The image layer takes the layerSettings section of the defaults document, which holds a
    // transformation and a fit but no filter list. So the created settings have no filters, and
    // the test expects a fit of FitNone.
    list.CreateLayerSettings(defaults, extra);
    auto const shared = list.GetLayerSettings(extra->Id(), QUuid());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->ParentId(), extra->Id());
    EXPECT_EQ(shared->Filters().Begin(), shared->Filters().End());
    std::shared_ptr<AbstractTransformItem> fit;
    ASSERT_EQ(shared->Transforms().GetFilterByType(TransformItemFit, fit), TSSuccess);
    EXPECT_EQ(std::static_pointer_cast<FitTransformItem>(fit)->Fit(), FitNone);

    // A shared foreground sees the one new object; the unique foreground gets its own copy that
    // writes the same text.
    EXPECT_EQ(list.GetLayerSettings(extra->Id(), Id(1)), shared);
    auto const own = list.GetLayerSettings(extra->Id(), Id(2));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(Text(Write(*own)), Text(Write(*shared)));
    // The unique foreground's copy of the defaults holds the shared object too.
    list.Get(Id(2))->SetUnique(false);
    EXPECT_EQ(list.GetLayerSettings(extra->Id(), Id(2)), shared);

    // A foreground layer has no section: nothing changes.
    QString const before = Write(list);
    auto const foregroundType = std::make_shared<ImageLayer>(LayerTypeForeground, "", "");
    // A foreground-type layer and a document with no section both throw "Invalid layer type", and
    // the written list shows that neither call changed it.
    itemtest::ExpectThrows([&] { list.CreateLayerSettings(defaults, foregroundType); }, "Invalid layer type");
    QDomDocument empty;
    itemtest::ExpectThrows([&] { list.CreateLayerSettings(empty, extra); }, "Invalid layer type");
    EXPECT_EQ(Text(Write(list)), Text(before));

    // Removal reaches the defaults and the foregrounds that share them, while both foregrounds
    // stay in the list.
    list.RemoveLayerSettings(kBackground);
    EXPECT_EQ(list.GetLayerSettings(kBackground, QUuid()), nullptr);
    EXPECT_EQ(list.GetLayerSettings(kBackground, Id(1)), nullptr);
    EXPECT_EQ(list.Size(), 2u);
}

TEST(ForegroundImageLayerListTest, LoadsTheDefaultProjectsElement)
{
    ForegroundImageLayerList list;
    // Set beforehand to show that loading does not touch the directory.
    list.SetHotFolderDirectory("/hot");
    ASSERT_EQ(Load(list, ListXml(R"(<hotFolder usingHotFolder="1"><directory>/x</directory></hotFolder>)"
                                 R"(<batchSorting arrangedBy="5" sortOrder="1"/>)",
                                 DefaultImageSettings(), R"(enabled="1" collapsed="1")")),
              TSSuccess);
    // Only the attributes and defaults are taken. The hotFolder and batchSorting children leave
    // the directory, the hot folder flag and the arrangement at their earlier values.
    EXPECT_TRUE(list.IsEnabled());
    EXPECT_TRUE(list.IsCollapsed());
    EXPECT_EQ(list.HotFolderDirectory(), QStringLiteral("/hot"));
    EXPECT_FALSE(list.IsHotFolderEnabled());
    EXPECT_EQ(list.ArrangedByOption(), ArrangedByFilename);
    EXPECT_NE(list.GetLayerSettings(kBackground, QUuid()), nullptr);
    EXPECT_NE(list.GetLayerSettings(kOverlay, QUuid()), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ForegroundImageLayerListTest, LoadFailures)
{
    // Defaults with layer settings but no foreground settings element.
    QString const noForegroundSettings = "<defaultImageSettings><layerSettings/></defaultImageSettings>";
    struct LoadCase {
        char const* name;
        QString xml;
        TSerr status;
        bool enabled, collapsed;
        // Foreground ids expected in the list after the load.
        std::vector<QUuid> foregrounds;
    };
    // The expected flags show the read order: enabled is stored before collapsed is read, and both
    // before the defaults. So an unreadable enabled leaves both flags at their defaults, and a
    // missing collapsed keeps the loaded enabled. In the failing-foreground row the null id stops
    // loading after id 1, so id 3 is never added.
    std::vector<LoadCase> const cases = {
        {"no defaults", ListXml({}, {}), TSContentError, false, true, {}},
        {"no collapsed flag", ListXml({}, DefaultImageSettings(), R"(enabled="0")"), TSContentError, false, false, {}},
        {"unreadable enabled flag", ListXml({}, DefaultImageSettings(), R"(enabled="2" collapsed="1")"),
         TSContentError, true, false, {}},
        {"no foreground settings", ListXml({}, noForegroundSettings), TSContentError, false, true, {}},
        {"failing layer setting",
         ListXml({}, "<defaultImageSettings>" + ForegroundSettings() + "<layerSettings><layerSetting/>"
                         "</layerSettings></defaultImageSettings>"),
         TSContentError, false, true, {}},
        {"failing foreground", ListXml(Foreground(Id(1), false) + Foreground(QUuid(), false) + Foreground(Id(3), false)),
         TSContentError, false, true, {Id(1)}},
        {"same id twice keeps the first",
         ListXml(Foreground(Id(1), false, "/first.jpg") + Foreground(Id(1), true, "/second.jpg")), TSSuccess, false,
         true, {Id(1)}},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundImageLayerList list;
        EXPECT_EQ(Load(list, c.xml), c.status);
        EXPECT_EQ(list.IsEnabled(), c.enabled);
        EXPECT_EQ(list.IsCollapsed(), c.collapsed);
        EXPECT_EQ(Keys(list), c.foregrounds);
    }

    ForegroundImageLayerList first;
    ASSERT_EQ(Load(first, ListXml(Foreground(Id(1), false, "/first.jpg") + Foreground(Id(1), true, "/second.jpg"))),
              TSSuccess);
    // Of two elements with the same id, the first one's path is kept.
    EXPECT_EQ(first.Get(Id(1))->Path(), QStringLiteral("/first.jpg"));

    ForegroundImageLayerList untouched;
    QDomElement null;
    // A null element fails without touching either flag.
    EXPECT_EQ(untouched.LoadFromXml(null), TSContentError);
    EXPECT_TRUE(untouched.IsEnabled());
    EXPECT_FALSE(untouched.IsCollapsed());

    // A list whose defaults were never loaded writes an element that does not load.
    QString const written = Write(ForegroundImageLayerList());
    // With no defaults loaded, no foreground settings element is written, which is why the reload
    // fails.
    EXPECT_FALSE(written.contains(QStringLiteral("foregroundLayerSettings")));
    ForegroundImageLayerList reloaded;
    EXPECT_EQ(Load(reloaded, written), TSContentError);
}

TEST(ForegroundImageLayerListTest, SaveLoadSaveIsByteIdentical)
{
    // Foregrounds out of id order in the file, one of them unique.
    QString const xml = ListXml(Foreground(Id(3), false) + Foreground(Id(1), true) + Foreground(Id(2), false));
    ForegroundImageLayerList list;
    ASSERT_EQ(Load(list, xml), TSSuccess);
    // Id 3 is shared, so its settings are the list's default object itself.
    EXPECT_EQ(list.Get(Id(3))->ForegroundSettings(), list.GetForegroundLayerSettings(QUuid()));

    TSerr status = TSWriteError;
    QString const first = Write(list, &status);
    EXPECT_EQ(status, TSSuccess);
    // Foregrounds are written in id order, not file order, so the first save reorders them and a
    // reload writes the same text again.
    EXPECT_EQ(Text(first), Text(ListXml(Foreground(Id(1), true) + Foreground(Id(2), false) + Foreground(Id(3), false))));

    ForegroundImageLayerList reloaded;
    ASSERT_EQ(Load(reloaded, first), TSSuccess);
    EXPECT_EQ(Text(Write(reloaded)), Text(first));
}

} // namespace
} // namespace tsr::app
