/*
 * Checks ImageLayer's defaults, its loading and writing of the layer element, the checks made by
 * SetType and SetId, and ClearData. Loading reads attributes and children by name and in any
 * order, storing each field as it is read. It marks the layer valid only when the whole element
 * loaded and the path is not empty. The offline flag and the dominant key color are not in the
 * element and keep what the layer held. SetType and SetId throw with the same codes the loader
 * returns for a bad type or id.
 */
#include "Modules/App/Model/Layers/ImageLayer.h"

#include "Modules/App/Model/XmlException.h"

#include "App/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Fixed id, so the loaded id and the written text can be compared with a known value.
QUuid const kId = QUuid::fromString(QStringLiteral("{6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}"));

// Builds a complete layer element with a distinct value in every field, so each field can be
// checked after a load; the id and type text can be replaced to make failure cases.
QString LayerXml(QString const& id = IdText(kId), QString const& type = QStringLiteral("3"))
{
    return QStringLiteral(R"(<layer enabled="0" collapsed="1"><id><![CDATA[%1]]></id><type>%2</type>)"
                          R"(<name><![CDATA[Layer #1]]></name><path><![CDATA[/pictures/a b.png]]></path>)"
                          R"(<width>640</width><height>480</height><dpiX>300</dpiX><dpiY>72</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[0a1b.png]]></thumbnailFilename></layer>)")
        .arg(id, type);
}

// A new layer gets a fresh non-null id and the type, name and path passed in. It starts enabled,
// collapsed, not valid and not offline, with zero size and dpi and a null thumbnail name.
TEST(ImageLayerTest, NewLayerDefaults)
{
    ImageLayer const layer(LayerTypeOverlay, QStringLiteral("Overlay"), QStringLiteral("/o.png"));
    EXPECT_FALSE(layer.Id().isNull());
    EXPECT_EQ(layer.Type(), LayerTypeOverlay);
    EXPECT_EQ(layer.Name(), QStringLiteral("Overlay"));
    EXPECT_EQ(layer.Path(), QStringLiteral("/o.png"));
    EXPECT_FALSE(layer.IsValid());
    EXPECT_FALSE(layer.IsOffline());
    EXPECT_EQ(static_cast<int>(layer.DominantKeyColor()), 1);
    EXPECT_EQ(layer.Dimensions(), QSize(0, 0));
    EXPECT_EQ(layer.DpiX(), 0u);
    EXPECT_TRUE(layer.IsEnabled());
    EXPECT_TRUE(layer.IsCollapsed());
    EXPECT_TRUE(layer.ThumbnailFilename().isNull());

    // The constructor takes any type; only SetType checks.
    EXPECT_EQ(static_cast<int>(ImageLayer(static_cast<LayerType>(9), {}, {}).Type()), 9);
}

// Offline and the key color are set before the load, so the test can show that the load leaves
// them as they were.
TEST(ImageLayerTest, LoadsAndWritesTheLayerElement)
{
    ImageLayer layer(LayerTypeImage, {}, {});
    layer.SetOffline(true);
    layer.SetDominantKeyColor(static_cast<kvn::image::KvKeyColor>(2));
    ASSERT_EQ(Load(layer, LayerXml()), TSSuccess);
    EXPECT_EQ(layer.Id(), kId);
    EXPECT_EQ(layer.Name(), QStringLiteral("Layer #1"));
    EXPECT_EQ(layer.Path(), QStringLiteral("/pictures/a b.png"));
    EXPECT_EQ(layer.Dimensions(), QSize(640, 480));
    EXPECT_EQ(layer.DpiX(), 300u);
    EXPECT_EQ(layer.DpiY(), 72u);
    EXPECT_FALSE(layer.IsEnabled());
    EXPECT_TRUE(layer.IsCollapsed());
    EXPECT_EQ(layer.ThumbnailFilename(), QStringLiteral("0a1b.png"));
    EXPECT_TRUE(layer.IsValid());
    // Runtime values are not in the file and keep what the layer held.
    EXPECT_TRUE(layer.IsOffline());
    EXPECT_EQ(static_cast<int>(layer.DominantKeyColor()), 2);

    TSerr status = TSWriteError;
    // The write must give back the element text exactly, with the attributes written as enabled
    // and then collapsed.
    EXPECT_EQ(Text(Write(layer, &status)), Text(LayerXml()));
    EXPECT_EQ(status, TSSuccess);

    // Children in any order; an empty path loads as a layer without an image.
    ImageLayer empty(LayerTypeImage, {}, {});
    // Validity is set first so the load below can be seen to clear it when the path is empty.
    empty.SetIsValid(true);
    ASSERT_EQ(Load(empty, QStringLiteral(R"(<layer collapsed="0" enabled="1"><thumbnailFilename/><dpiY>1</dpiY>)"
                                         R"(<dpiX>2</dpiX><height>3</height><width>4</width><path/><name/>)"
                                         R"(<type>0</type><id>%1</id><unknown/></layer>)")
                             .arg(IdText(kId))),
              TSSuccess);
    EXPECT_FALSE(empty.IsValid());
    // Type text 0 reads as the background type, and width then height fill the dimensions.
    EXPECT_EQ(empty.Type(), LayerTypeBackground);
    EXPECT_EQ(empty.Dimensions(), QSize(4, 3));
}

// Fields are stored as they are read, so a failure leaves earlier fields filled and later ones at
// their start values. The id is read before the type, and the type before the name. Type 4 returns
// TSInvalidLayerType, while a negative type returns TSContentError. A bad id leaves the id null
// instead of the constructor's fresh id.
TEST(ImageLayerTest, LoadFailuresKeepWhatWasReadBefore)
{
    struct FailureCase {
        char const* name;
        QString xml;
        TSerr status;
        bool idNull;
        LayerType type;
        QString layerName;
    };
    QString const complete = LayerXml();
    std::vector<FailureCase> const cases = {
        {"type 4", LayerXml(IdText(kId), "4"), TSInvalidLayerType, false, LayerTypeOverlay, QString()},
        {"negative type", LayerXml(IdText(kId), "-1"), TSContentError, false, LayerTypeOverlay, QString()},
        {"empty id", LayerXml(QString()), TSInvalidLayerId, true, LayerTypeOverlay, QString()},
        {"id not a uuid", LayerXml("layer"), TSInvalidLayerId, true, LayerTypeOverlay, QString()},
        {"null id", LayerXml(IdText(QUuid())), TSInvalidLayerId, true, LayerTypeOverlay, QString()},
        {"width not a number", QString(complete).replace("<width>640</width>", "<width>6x</width>"), TSContentError,
         false, LayerTypeImage, "Layer #1"},
        {"no enabled attribute", QString(complete).replace(R"(enabled="0" )", ""), TSContentError, false,
         LayerTypeImage, "Layer #1"},
        {"no thumbnail", QString(complete).replace("<thumbnailFilename><![CDATA[0a1b.png]]></thumbnailFilename>", ""),
         TSContentError, false, LayerTypeImage, "Layer #1"},
    };
    for (FailureCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayer layer(LayerTypeOverlay, {}, {});
        EXPECT_EQ(Load(layer, c.xml), c.status);
        EXPECT_EQ(layer.Id().isNull(), c.idNull);
        EXPECT_EQ(layer.Type(), c.type);
        EXPECT_EQ(layer.Name(), c.layerName);
        EXPECT_FALSE(layer.IsValid()); // set only by a complete load
    }

    // A width of 4294967295 still loads, and the dimension holds INT_MAX.
    ImageLayer huge(LayerTypeImage, {}, {});
    ASSERT_EQ(Load(huge, QString(complete).replace("<width>640</width>", "<width>4294967295</width>")), TSSuccess);
    EXPECT_EQ(huge.Dimensions().width(), INT_MAX);
}

// SetType with 7 throws TSInvalidLayerType and keeps the old type. SetId with the null id throws
// TSInvalidLayerId, and afterwards the id reads as null; SetId with valid text then sets it.
TEST(ImageLayerTest, CheckingSettersThrow)
{
    ImageLayer layer(LayerTypeImage, {}, {});
    itemtest::ExpectThrows([&] { layer.SetType(7); }, "Layer has invalid type.", TSInvalidLayerType);
    EXPECT_EQ(layer.Type(), LayerTypeImage);
    itemtest::ExpectThrows([&] { layer.SetId(IdText(QUuid())); }, "Layer has invalid id.", TSInvalidLayerId);
    EXPECT_TRUE(layer.Id().isNull());
    layer.SetId(IdText(kId));
    EXPECT_EQ(layer.Id(), kId);
}

// ClearData returns path, thumbnail, validity, sizes, dpi and the enabled and collapsed flags to
// their defaults, while id, type, name and the offline flag stay.
TEST(ImageLayerTest, ClearDataKeepsIdentityAndOfflineFlag)
{
    ImageLayer layer(LayerTypeBackground, {}, {});
    ASSERT_EQ(Load(layer, LayerXml(IdText(kId), "0")), TSSuccess);
    layer.SetOffline(true);
    layer.ClearData();
    EXPECT_EQ(layer.Id(), kId);
    EXPECT_EQ(layer.Type(), LayerTypeBackground);
    EXPECT_EQ(layer.Name(), QStringLiteral("Layer #1"));
    EXPECT_TRUE(layer.IsOffline());
    EXPECT_TRUE(layer.Path().isNull());
    EXPECT_TRUE(layer.ThumbnailFilename().isNull());
    EXPECT_FALSE(layer.IsValid());
    EXPECT_EQ(layer.Dimensions(), QSize(0, 0));
    EXPECT_EQ(layer.DpiX(), 0u);
    EXPECT_EQ(layer.DpiY(), 0u);
    EXPECT_TRUE(layer.IsEnabled());
    EXPECT_TRUE(layer.IsCollapsed());
}

} // namespace
} // namespace tsr::app
