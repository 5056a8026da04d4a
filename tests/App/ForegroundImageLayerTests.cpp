/*
 * Tests a foreground image layer, which shares the default foreground settings and layer settings
 * map that a list hands it through SetDefault. SetUnique(true) gives it deep copies with the same
 * ids whose edits stay local, and SetUnique(false) drops them. It also checks that layer settings
 * are removed and created, that the written element carries settings only when the layer is
 * unique, and that loading handles the flags, the type check and the layer's own settings.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"

#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Text/TextList.h"

#include "App/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Fixed ids keep the written XML stable: one for the foreground, two for the parents of layer
// settings.
QUuid const kId = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
QUuid const kLayerA = QUuid::fromString(QStringLiteral("{0000000a-0000-4000-8000-000000000000}"));
QUuid const kLayerB = QUuid::fromString(QStringLiteral("{0000000b-0000-4000-8000-000000000000}"));

// Viewed and batched go in the attributes slot so a case can drop one; type defaults to the
// foreground code, and settings go after the thumbnail name.
QString ForegroundXml(QString const& unique, QString const& settings = QString(),
                      QString const& attributes = QStringLiteral(R"(viewed="1" batched="0")"),
                      QString const& type = QStringLiteral("1"))
{
    return QStringLiteral(R"(<foregroundImageLayer enabled="1" collapsed="0" %1 unique="%2" exported="1">)"
                          R"(<id><![CDATA[%3]]></id><type>%4</type><name><![CDATA[a.jpg]]></name>)"
                          R"(<path><![CDATA[/shots/a.jpg]]></path><dpiX>240</dpiX><dpiY>180</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[t.png]]></thumbnailFilename>%5</foregroundImageLayer>)")
        .arg(attributes, unique, IdText(kId), type, settings);
}

// Own settings in the form a unique foreground writes them: full foreground settings, then a
// layerSettings list.
QString OwnSettings(QString const& layerSettings)
{
    return ForegroundSettings() + "<layerSettings>" + layerSettings + "</layerSettings>";
}

// The defaults a list would hand out: full foreground settings and two layer settings.
struct Defaults {
    // Loads the full foreground settings and layer settings for the two ids, keyed by id as a
    // foreground looks them up.
    Defaults()
    {
        ParsedXml parsed = Parse("<defaults>" + ForegroundSettings() + "</defaults>");
        EXPECT_EQ(foreground->LoadFromXml(parsed.root), TSSuccess);
        for (QUuid const& id : {kLayerA, kLayerB}) {
            auto settings = std::make_shared<ImageLayerSettings>();
            EXPECT_EQ(Load(*settings, LayerSetting(id)), TSSuccess);
            layers[id] = settings;
        }
    }

    std::shared_ptr<ForegroundImageLayerSettings> foreground = std::make_shared<ForegroundImageLayerSettings>();
    LayerSettingsMap layers;
};

// The crop key item of a settings object, used to edit and compare single values.
std::shared_ptr<CropKeyItem> Crop(ForegroundImageLayerSettings& settings)
{
    std::shared_ptr<AbstractKeyItem> key;
    EXPECT_EQ(settings.Keys().GetFilterByType(KeyItemCrop, key), TSSuccess);
    return std::static_pointer_cast<CropKeyItem>(key);
}

// Counts layerSetting opening tags in the written element, that is, the own layer settings
// written.
int LayerSettingCount(ForegroundImageLayer const& foreground)
{
    return static_cast<int>(Write(foreground).count(QStringLiteral("<layerSetting>")));
}

TEST(ForegroundImageLayerTest, SharedForegroundSeesTheDefaultsThemselves)
{
    ForegroundImageLayer foreground(QStringLiteral("a.jpg"), QStringLiteral("/a.jpg"));
    EXPECT_EQ(foreground.Type(), LayerTypeForeground);
    EXPECT_FALSE(foreground.IsUnique() || foreground.IsViewed() || foreground.IsBatched() || foreground.IsExported());
    // Before SetDefault a shared foreground has no settings at all.
    EXPECT_EQ(foreground.ForegroundSettings(), nullptr);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), nullptr);

    Defaults defaults;
    foreground.SetDefault(defaults.foreground, defaults.layers);
    // Shared means the very objects passed in, not copies.
    EXPECT_EQ(foreground.ForegroundSettings(), defaults.foreground);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), defaults.layers[kLayerA]);
    EXPECT_EQ(foreground.LayerSettings(QUuid::createUuid()), nullptr);

    // A new map replaces the copy wholesale.
    LayerSettingsMap fewer = defaults.layers;
    fewer.erase(kLayerA);
    // The new map replaces the earlier one rather than merging, so kLayerA is gone.
    foreground.SetDefault(defaults.foreground, fewer);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), nullptr);
    EXPECT_EQ(foreground.LayerSettings(kLayerB), defaults.layers[kLayerB]);
}

TEST(ForegroundImageLayerTest, MadeUniqueItGetsDeepCopiesWithTheSameIds)
{
    Defaults defaults;
    ForegroundImageLayer unique{QString(), QString()};
    ForegroundImageLayer shared{QString(), QString()};
    unique.SetDefault(defaults.foreground, defaults.layers);
    shared.SetDefault(defaults.foreground, defaults.layers);
    QString const defaultsBefore = Write(*defaults.foreground);

    unique.SetUnique(true);
    // Making the layer unique copies the defaults; the layer settings keep their parent ids and
    // write the same text.
    std::shared_ptr<ForegroundImageLayerSettings> const own = unique.ForegroundSettings();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, defaults.foreground);
    EXPECT_EQ(Text(Write(*own)), Text(defaultsBefore));
    // Different crop objects with equal ids, and likewise for masks and text items.
    EXPECT_NE(Crop(*own), Crop(*defaults.foreground));
    EXPECT_EQ(Crop(*own)->Id(), Crop(*defaults.foreground)->Id());
    EXPECT_EQ((*own->Masks().Begin())->Id(), (*defaults.foreground->Masks().Begin())->Id());
    EXPECT_NE(*own->Masks().Begin(), *defaults.foreground->Masks().Begin());
    EXPECT_EQ((*own->TextItems().Begin())->Id(), (*defaults.foreground->TextItems().Begin())->Id());
    for (QUuid const& id : {kLayerA, kLayerB}) {
        ASSERT_NE(unique.LayerSettings(id), nullptr);
        EXPECT_NE(unique.LayerSettings(id), defaults.layers[id]);
        EXPECT_EQ(unique.LayerSettings(id)->ParentId(), id);
        EXPECT_EQ(Text(Write(*unique.LayerSettings(id))), Text(Write(*defaults.layers[id])));
    }

    // Edits stay local, both ways.
    Crop(*own)->SetLeft(0.9);
    unique.LayerSettings(kLayerA)->Filters().Clear();
    EXPECT_EQ(Text(Write(*defaults.foreground)), Text(defaultsBefore));
    // The defaults hold left 0.1 and right 0.2. After the unique copy's edits, the shared
    // foreground still sees a left of 0.1 and two filters.
    EXPECT_EQ(Crop(*shared.ForegroundSettings())->Left(), 0.1);
    EXPECT_EQ(std::distance(shared.LayerSettings(kLayerA)->Filters().Begin(),
                            shared.LayerSettings(kLayerA)->Filters().End()),
              2);
    // Edits of the defaults don't reach the copy, whose right stays 0.2.
    Crop(*defaults.foreground)->SetRight(0.6);
    EXPECT_EQ(Crop(*unique.ForegroundSettings())->Right(), 0.2);

    // Unique again keeps the edits; shared drops them; unique once more copies the defaults anew.
    unique.SetUnique(true);
    EXPECT_EQ(unique.ForegroundSettings(), own);
    unique.SetUnique(false);
    EXPECT_EQ(unique.ForegroundSettings(), defaults.foreground);
    EXPECT_EQ(unique.LayerSettings(kLayerA), defaults.layers[kLayerA]);
    unique.SetUnique(true);
    // A new copy, which now picks up the defaults' right of 0.6.
    EXPECT_NE(unique.ForegroundSettings(), own);
    EXPECT_EQ(Crop(*unique.ForegroundSettings())->Left(), 0.1);
    EXPECT_EQ(Crop(*unique.ForegroundSettings())->Right(), 0.6);
}

TEST(ForegroundImageLayerTest, UniqueWithoutDefaultsStartsEmpty)
{
    ForegroundImageLayer foreground{QString(), QString()};
    // With no defaults, the own foreground settings start empty and there are no layer settings.
    foreground.SetUnique(true);
    ASSERT_NE(foreground.ForegroundSettings(), nullptr);
    EXPECT_EQ(foreground.ForegroundSettings()->Keys().Begin(), foreground.ForegroundSettings()->Keys().End());
    EXPECT_EQ(foreground.LayerSettings(kLayerA), nullptr);
}

TEST(ForegroundImageLayerTest, LayerSettingsComeAndGoInBothMaps)
{
    Defaults defaults;
    ForegroundImageLayer foreground{QString(), QString()};
    foreground.SetDefault(defaults.foreground, defaults.layers);
    foreground.SetUnique(true);
    // Unique with two copied layer settings, so two are written.
    EXPECT_EQ(LayerSettingCount(foreground), 2);

    // Lookups of unknown ids add nothing.
    EXPECT_EQ(foreground.LayerSettings(QUuid::createUuid()), nullptr);
    EXPECT_EQ(LayerSettingCount(foreground), 2);

    foreground.RemoveLayerSettings(QUuid::createUuid());
    EXPECT_EQ(LayerSettingCount(foreground), 2);
    // Removal clears both the own map and the foreground's copy of the default map.
    foreground.RemoveLayerSettings(kLayerA);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), nullptr);
    EXPECT_EQ(LayerSettingCount(foreground), 1);
    foreground.SetUnique(false);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), nullptr); // gone from the default copy too
    // The other id still resolves to the shared default object.
    EXPECT_EQ(foreground.LayerSettings(kLayerB), defaults.layers[kLayerB]);

    auto const added = std::make_shared<ImageLayerSettings>();
    added->SetParentId(kLayerA);
    // The given object is stored under the id, and a lookup returns that same object.
    foreground.CreateLayerSettings(kLayerA, added);
    EXPECT_EQ(foreground.LayerSettings(kLayerA), added);
}

TEST(ForegroundImageLayerTest, WritesItsElement)
{
    Defaults defaults;
    ForegroundImageLayer foreground(QStringLiteral("a.jpg"), QStringLiteral("/shots/a.jpg"));
    ASSERT_EQ(Load(foreground, ForegroundXml("0")), TSSuccess);
    foreground.SetDefault(defaults.foreground, defaults.layers);
    TSerr status = TSWriteError;
    // A shared foreground writes no settings, so the output equals the element it was loaded from.
    EXPECT_EQ(Text(Write(foreground, &status)), Text(ForegroundXml("0")));
    EXPECT_EQ(status, TSSuccess);

    // Unique with an empty own map: an empty "layerSettings".
    ForegroundImageLayer unique{QString(), QString()};
    ASSERT_EQ(Load(unique, ForegroundXml("0")), TSSuccess);
    // Unique with no defaults: own foreground settings and an empty layer settings map.
    unique.SetUnique(true);
    QString const written = Write(unique);
    EXPECT_TRUE(written.contains(QStringLiteral(R"(unique="1")")));
    EXPECT_TRUE(written.endsWith(QStringLiteral("</foregroundLayerSettings><layerSettings/></foregroundImageLayer>")))
        << Text(written);
}

TEST(ForegroundImageLayerTest, LoadCases)
{
    // Two layer settings with the same parent, one holding filters and one holding transforms.
    QString const twoForA = LayerSetting(kLayerA, kFilterList) + LayerSetting(kLayerA, kTransformList);
    struct LoadCase {
        char const* name;
        QString xml;
        TSerr status;
        bool unique;
        bool exported;
        int ownLayerSettings; // -1: no own settings
    };
    // A shared element's settings are skipped. A unique one needs its foreground settings, but
    // layerSettings may be absent. Exported is optional and becomes false when missing or
    // unreadable, while a missing viewed flag fails the load.
    std::vector<LoadCase> const cases = {
        {"shared", ForegroundXml("0"), TSSuccess, false, true, -1},
        {"shared ignores settings", ForegroundXml("0", OwnSettings(LayerSetting(kLayerA))), TSSuccess, false, true,
         -1},
        {"unique", ForegroundXml("1", OwnSettings(LayerSetting(kLayerA) + LayerSetting(kLayerB))), TSSuccess, true,
         true, 2},
        {"unique without layerSettings", ForegroundXml("1", ForegroundSettings()), TSSuccess, true, true, 0},
        {"same parent twice, the later wins", ForegroundXml("1", OwnSettings(twoForA)), TSSuccess, true, true, 1},
        {"unique without its settings", ForegroundXml("1"), TSContentError, true, true, -1},
        {"failing layer setting", ForegroundXml("1", OwnSettings("<layerSetting/>")), TSContentError, true, true,
         -1},
        {"no exported flag", QString(ForegroundXml("0")).replace(R"( exported="1")", ""), TSSuccess, false, false,
         -1},
        {"unreadable exported flag", QString(ForegroundXml("0")).replace(R"(exported="1")", R"(exported="yes")"),
         TSSuccess, false, false, -1},
        {"no viewed flag", ForegroundXml("0", {}, R"(batched="0")"), TSContentError, false, false, -1},
        // A foreground element must carry the foreground type: any other would send the photograph
        // down another layer's path.
        {"background type refused", ForegroundXml("0", {}, R"(viewed="1" batched="0")", "0"), TSInvalidLayerType,
         false, false, -1},
        {"type 4 refused", ForegroundXml("0", {}, R"(viewed="1" batched="0")", "4"), TSInvalidLayerType, false,
         false, -1},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundImageLayer foreground{QString(), QString()};
        EXPECT_EQ(Load(foreground, c.xml), c.status);
        // The type stays foreground even when the element names another type and is refused.
        EXPECT_EQ(foreground.Type(), LayerTypeForeground);
        EXPECT_EQ(foreground.IsUnique(), c.unique);
        EXPECT_EQ(foreground.IsExported(), c.exported);
        // Own settings are counted only for successful loads that have them.
        if (c.status == TSSuccess && c.ownLayerSettings >= 0) {
            ASSERT_NE(foreground.ForegroundSettings(), nullptr);
            EXPECT_EQ(LayerSettingCount(foreground), c.ownLayerSettings);
        }
        if (c.status == TSSuccess && !c.unique) {
            EXPECT_EQ(foreground.ForegroundSettings(), nullptr); // until the list gives its defaults
        }
    }

    ForegroundImageLayer later{QString(), QString()};
    ASSERT_EQ(Load(later, ForegroundXml("1", OwnSettings(twoForA))), TSSuccess);
    ASSERT_NE(later.LayerSettings(kLayerA), nullptr);
    // The later setting, with only a transform list, replaced the one with filters.
    EXPECT_EQ(later.LayerSettings(kLayerA)->Filters().Begin(), later.LayerSettings(kLayerA)->Filters().End());
}

TEST(ForegroundImageLayerTest, UniqueRoundTrip)
{
    QString const xml = ForegroundXml("1", OwnSettings(LayerSetting(kLayerA) + LayerSetting(kLayerB)));
    ForegroundImageLayer foreground{QString(), QString()};
    ASSERT_EQ(Load(foreground, xml), TSSuccess);
    EXPECT_EQ(foreground.Id(), kId);
    EXPECT_EQ(foreground.Name(), QStringLiteral("a.jpg"));
    EXPECT_EQ(foreground.Path(), QStringLiteral("/shots/a.jpg"));
    EXPECT_EQ(foreground.DpiX(), 240u);
    EXPECT_EQ(foreground.DpiY(), 180u);
    EXPECT_EQ(foreground.ThumbnailFilename(), QStringLiteral("t.png"));
    EXPECT_TRUE(foreground.IsViewed());
    EXPECT_FALSE(foreground.IsBatched());
    EXPECT_TRUE(foreground.IsEnabled());
    EXPECT_FALSE(foreground.IsCollapsed());
    EXPECT_TRUE(foreground.IsValid());
    // Loading sets no dimensions; they stay 0 by 0.
    EXPECT_EQ(foreground.Dimensions(), QSize(0, 0));

    QString const written = Write(foreground);
    // Writing back gives the loaded text, and a reload writes the same text again.
    EXPECT_EQ(Text(written), Text(xml));
    ForegroundImageLayer reloaded{QString(), QString()};
    ASSERT_EQ(Load(reloaded, written), TSSuccess);
    EXPECT_EQ(Text(Write(reloaded)), Text(written));
}

} // namespace
} // namespace tsr::app
