/*
 * Checks how ImageLayerList loads a layerList element, writes it back, and keeps its layers
 * separate from its composite order. Each test fills a list through the layertest Load and Write
 * helpers, which drive the list's own loader and writer. It then inspects the slot ids, the
 * selection, the suffix, the composite order and the layers keyed by id. The default-project text
 * is built with the Layer helper so that a round trip can be compared as text. Adding, removing
 * and clearing layers never touch the composite order, which only UpdateCompositionOrderList
 * changes.
 */
#include "Modules/App/Model/Layers/ImageLayerList.h"

#include "Modules/App/Model/Layers/ImageLayer.h"

#include "App/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsr::app {
namespace {

using namespace layertest;

// Fixed ids for the foreground slot, the background layer and the overlay layer, so the expected
// XML text can be built before the test and compared after a write.
QUuid const kSlot = QUuid::fromString(QStringLiteral("{873e2647-0674-4972-ad43-9fc32b7d7267}"));
QUuid const kBackground = QUuid::fromString(QStringLiteral("{b42b335f-1c3c-4d23-bbec-fabd0f39ec9e}"));
QUuid const kOverlay = QUuid::fromString(QStringLiteral("{fdcc745d-4ce3-4a2c-8e0e-f7defc7776e9}"));

// Builds one layer element with every child the layer loader needs, an empty path and zero sizes;
// the placeholders take the id text, the numeric type and the name, in that order.
QString Layer(QUuid const& id, int type, QString const& name)
{
    return QStringLiteral(R"(<layer enabled="1" collapsed="1"><id><![CDATA[%1]]></id><type>%2</type>)"
                          R"(<name><![CDATA[%3]]></name><path><![CDATA[]]></path><width>0</width><height>0</height>)"
                          R"(<dpiX>0</dpiX><dpiY>0</dpiY><thumbnailFilename><![CDATA[]]></thumbnailFilename></layer>)")
        .arg(IdText(id))
        .arg(type)
        .arg(name);
}

// The layer list as the built-in default project holds it (layers in id order).
QString const kDefaultLayerList =
    QStringLiteral(R"(<layerList foregroundId="%1" backgroundId="%2" overlayId="%3">)"
                   R"(<currentSelectedLayer><![CDATA[{00000000-0000-0000-0000-000000000000}]]></currentSelectedLayer>)"
                   R"(<layerSuffix>1</layerSuffix><compositeOrder><id>%2</id><id>%1</id></compositeOrder>)")
        .arg(IdText(kSlot), IdText(kBackground), IdText(kOverlay))
    + Layer(kBackground, 0, "Background") + Layer(kOverlay, 2, "Overlay") + "</layerList>";

// Collects the layer ids in the list's iteration order; each iterator entry is a pair whose first
// member is the id, so the result shows both which layers were kept and their order.
std::vector<QUuid> Keys(ImageLayerList const& list)
{
    std::vector<QUuid> ids;
    for (auto it = list.ConstBegin(); it != list.ConstEnd(); ++it)
        ids.push_back(it->first);
    return ids;
}

// A default list has no slot ids, no selection, a suffix of 1, no composite order and no layers,
// and lookups with the null id return null.
TEST(ImageLayerListTest, NewListIsEmpty)
{
    ImageLayerList const list;
    EXPECT_TRUE(list.StaticForegroundId().isNull());
    EXPECT_TRUE(list.CurrentlySelectedLayer().isNull());
    EXPECT_EQ(list.LayerSuffix(), 1u);
    EXPECT_TRUE(list.CompositeOrder().isEmpty());
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.BackgroundLayer(), nullptr);
    EXPECT_EQ(list.OverlayLayer(), nullptr);
    EXPECT_EQ(list.Get(QUuid()), nullptr);
    EXPECT_TRUE(list.IsForegroundId(QUuid())); // the null slot id until a load
}

// Loading sets the slot ids from the attributes and the order from compositeOrder, and finds the
// background and overlay layers by their ids; the background has an empty path, so it exists but
// is not valid.
TEST(ImageLayerListTest, LoadsTheDefaultProjectsListAndWritesItBack)
{
    ImageLayerList list;
    ASSERT_EQ(Load(list, kDefaultLayerList), TSSuccess);
    EXPECT_EQ(list.StaticForegroundId(), kSlot);
    EXPECT_TRUE(list.IsForegroundId(kSlot));
    EXPECT_FALSE(list.IsForegroundId(kBackground));
    EXPECT_TRUE(list.CurrentlySelectedLayer().isNull());
    EXPECT_EQ(list.LayerSuffix(), 1u);
    EXPECT_EQ(list.CompositeOrder(), (QList<QUuid>{kBackground, kSlot}));
    ASSERT_NE(list.BackgroundLayer(), nullptr);
    ASSERT_NE(list.OverlayLayer(), nullptr);
    EXPECT_EQ(list.BackgroundLayer()->Name(), QStringLiteral("Background"));
    EXPECT_FALSE(list.BackgroundLayer()->IsValid());
    EXPECT_EQ(list.SizeByType(LayerTypeOverlay), 1u);

    // The status starts at a failure value, so the check below proves that the writer set it to
    // success.
    TSerr status = TSWriteError;
    EXPECT_EQ(Text(Write(list, &status)), Text(kDefaultLayerList));
    EXPECT_EQ(status, TSSuccess);
}

// Each row gives a layerList element and the status, composite order and layer ids it must leave;
// every row uses a fresh list, so no result carries over.
TEST(ImageLayerListTest, LoadCases)
{
    QUuid const extra = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    // Shared header with all three slot attributes, the background as the selection and a suffix
    // of 4; the rows append an order, layers or nothing.
    QString const head = QStringLiteral(R"(<layerList foregroundId="%1" backgroundId="%2" overlayId="%3">)"
                                        R"(<currentSelectedLayer>%2</currentSelectedLayer><layerSuffix>4</layerSuffix>)")
                             .arg(IdText(kSlot), IdText(kBackground), IdText(kOverlay));
    struct LoadCase {
        char const* name;
        QString xml;
        TSerr status;
        QList<QUuid> order;
        std::vector<QUuid> layers;
    };
    // An empty or unparsable id in compositeOrder is skipped. A repeated layer id keeps the first
    // layer and still succeeds. A bad layer returns TSContentError, even when the layer's own code
    // is more specific, and layers read before it stay stored. A missing layerSuffix or overlayId
    // fails the whole element.
    std::vector<LoadCase> const cases = {
        {"empty and absent ids in the order",
         head + "<compositeOrder><id/><id>" + IdText(extra) + "</id><id>no id</id></compositeOrder></layerList>",
         TSSuccess, {extra}, {}},
        {"no order", head + "</layerList>", TSSuccess, {}, {}},
        {"same id twice keeps the first",
         head + Layer(extra, 3, "first") + Layer(extra, 3, "second") + "</layerList>", TSSuccess, {}, {extra}},
        {"a failing layer stops the load", head + Layer(extra, 3, "") + Layer(kBackground, 5, "") + "</layerList>",
         TSContentError, {}, {extra}},
        {"a layer with a bad id", head + Layer(QUuid(), 3, "") + "</layerList>", TSContentError, {}, {}},
        {"no layerSuffix",
         QStringLiteral(R"(<layerList foregroundId="" backgroundId="" overlayId=""><currentSelectedLayer/></layerList>)"),
         TSContentError, {}, {}},
        {"no overlayId", QStringLiteral(R"(<layerList foregroundId="" backgroundId=""/>)"), TSContentError, {}, {}},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayerList list;
        EXPECT_EQ(Load(list, c.xml), c.status);
        EXPECT_EQ(list.CompositeOrder(), c.order);
        EXPECT_EQ(Keys(list), c.layers);
    }

    // The duplicate case read again to check more than the keys: the stored layer is the one named
    // first, and the header's selection and suffix were read.
    ImageLayerList named;
    ASSERT_EQ(Load(named, head + Layer(extra, 3, "first") + Layer(extra, 3, "second") + "</layerList>"), TSSuccess);
    EXPECT_EQ(named.Get(extra)->Name(), QStringLiteral("first"));
    EXPECT_EQ(named.CurrentlySelectedLayer(), kBackground);
    EXPECT_EQ(named.LayerSuffix(), 4u);

    // An empty slot id reads as the null id; a missing element fails.
    ImageLayerList empty;
    // Empty slot attributes are accepted and read as the null id, and an empty
    // currentSelectedLayer is accepted too.
    ASSERT_EQ(Load(empty, QStringLiteral(R"(<layerList foregroundId="" backgroundId="" overlayId="">)"
                                         R"(<currentSelectedLayer/><layerSuffix>1</layerSuffix></layerList>)")),
              TSSuccess);
    EXPECT_TRUE(empty.IsForegroundId(QUuid()));
    // A null element is rejected with TSContentError instead of being read as an empty list.
    QDomElement null;
    EXPECT_EQ(empty.LoadFromXml(null), TSContentError);
}

// Add, Remove, ClearByType and Clear change only the layers; the composite order changes only
// through UpdateCompositionOrderList, even when it names ids that are no longer present.
TEST(ImageLayerListTest, AddRemoveAndClearLeaveTheOrderAlone)
{
    ImageLayerList list;
    ASSERT_EQ(Load(list, kDefaultLayerList), TSSuccess);
    // Each constructed layer gets a fresh id. Adding the same object again returns TSLayerExists,
    // so the size is 2 loaded plus 3 added, which is 5.
    auto const a = std::make_shared<ImageLayer>(LayerTypeImage, "a", "");
    auto const b = std::make_shared<ImageLayer>(LayerTypeImage, "b", "");
    EXPECT_EQ(list.Add(a), TSSuccess);
    EXPECT_EQ(list.Add(b), TSSuccess);
    EXPECT_EQ(list.Add(std::make_shared<ImageLayer>(LayerTypeImage, "c", "")), TSSuccess);
    EXPECT_EQ(list.Add(a), TSLayerExists);
    EXPECT_EQ(list.Size(), 5u);
    EXPECT_EQ(list.SizeByType(LayerTypeImage), 3u);
    list.UpdateCompositionOrderList({kBackground, kSlot, a->Id(), b->Id()});

    std::vector<QUuid> const keys = Keys(list);
    // Iteration follows ascending id order, not insertion order or composite order.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    EXPECT_EQ(list.Remove(a->Id()), TSSuccess);
    EXPECT_EQ(list.Remove(a->Id()), TSLayerNotFound);
    EXPECT_FALSE(list.Exists(a->Id()));
    // ClearByType removes only image layers, so the background and overlay remain.
    list.ClearByType(LayerTypeImage);
    EXPECT_EQ(list.SizeByType(LayerTypeImage), 0u);
    EXPECT_EQ(list.CompositeOrder(), (QList<QUuid>{kBackground, kSlot, a->Id(), b->Id()}));

    // After the background layer is removed, BackgroundLayer returns null even though the slot id
    // is still set; the overlay lookup is unaffected.
    EXPECT_EQ(list.Remove(kBackground), TSSuccess);
    EXPECT_EQ(list.BackgroundLayer(), nullptr);
    EXPECT_NE(list.OverlayLayer(), nullptr);
    // Clear drops every layer but keeps the slot ids read at load.
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.StaticForegroundId(), kSlot);

    list.UpdateCompositionOrderList({});
    EXPECT_TRUE(list.CompositeOrder().isEmpty());
}

} // namespace
} // namespace tsr::app
