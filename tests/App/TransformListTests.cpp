/*
 * Checks TransformList, an ordered list of shared transform items, using Transformation and Fit
 * items. Lookups, moves and removals by id or by type act on the first matching entry, and moves
 * swap an entry with its neighbour. Loading reads only the first transformList inside the settings
 * element. It appends after entries already held and stops at the first bad child, keeping what
 * came before. Copies hold clones with the same ids, and writing goes on past an entry that fails
 * but reports the failure.
 */
#include "Modules/App/Model/Items/TransformList.h"

#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using ItemPointer = std::shared_ptr<AbstractTransformItem>;

std::vector<ItemPointer> Entries(TransformList const& list)
{
    return std::vector<ItemPointer>(list.Begin(), list.End());
}

ItemPointer Transformation(double translateX = 0)
{
    // The first argument is the translate X value, as the copy test reads back through TranslateX;
    // only it varies here.
    return std::make_shared<TransformationTransformItem>(translateX, 0, 1, 1, 0);
}

ItemPointer Fit(FitTo fit = FitToCanvas)
{
    return std::make_shared<FitTransformItem>(fit);
}

// Wraps the list in a layerSetting element, the parent the tests load it from, and hands back the
// list's own write status when asked.
QString WriteInSettings(TransformList const& list, TSerr* status = nullptr)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement("layerSetting");
    TSerr const result = list.WriteToXml(writer);
    if (status)
        *status = result;
    writer.writeEndElement();
    return text;
}

TEST(TransformList, EmptyListFindsNothing)
{
    TransformList list;
    ItemPointer const marker = Fit();
    // The output starts as a marker so the test can see that failed lookups leave it alone.
    ItemPointer out = marker;
    QUuid const id = QUuid::createUuid();
    EXPECT_EQ(list.Get(id, out), TSTransformItemNotFound);
    EXPECT_EQ(list.GetFilterByType(TransformItemTransformation, out), TSTransformItemNotFound);
    EXPECT_EQ(out, marker);
    EXPECT_EQ(list.Remove(id), TSTransformItemNotFound);
    EXPECT_EQ(list.MoveUp(id), TSTransformItemNotFound);
    EXPECT_EQ(list.MoveDown(id), TSTransformItemNotFound);
    EXPECT_EQ(list.EnabledCount(), 0);
    EXPECT_EQ(list.ActiveCount(), 0);
    EXPECT_EQ(WriteInSettings(list), "<layerSetting><transformList/></layerSetting>");
}

TEST(TransformList, MovesExchangeWithTheNeighbourOnly)
{
    ItemPointer const a = Transformation(1), b = Fit(), c = Transformation(3);
    TransformList list;
    list.Add(a);
    list.Add(b);
    list.Add(c);

    struct Step {
        bool up;
        ItemPointer item;
        std::vector<ItemPointer> after;
    };
    // Starting from a, b, c, the first two steps are no-ops at the ends. Then b up gives b, a, c;
    // b down restores a, b, c; a down gives b, a, c; and c up gives b, c, a.
    std::vector<Step> const steps = {
        {true, a, {a, b, c}},  // first stays first
        {false, c, {a, b, c}}, // last stays last
        {true, b, {b, a, c}},
        {false, b, {a, b, c}},
        {false, a, {b, a, c}},
        {true, c, {b, c, a}},
    };
    for (Step const& step : steps) {
        TSerr const status = step.up ? list.MoveUp(step.item->Id()) : list.MoveDown(step.item->Id());
        EXPECT_EQ(status, TSSuccess);
        EXPECT_EQ(Entries(list), step.after);
    }
    EXPECT_EQ(list.MoveUp(QUuid::createUuid()), TSTransformItemNotFound);
    EXPECT_EQ(Entries(list), (std::vector<ItemPointer>{b, c, a}));
}

TEST(TransformList, LookupsActOnTheFirstMatch)
{
    ItemPointer const first = Transformation(1);
    first->SetEnabled(false);
    first->SetActive(false);
    std::vector<ItemPointer> clones;
    first->CopyToVector(clones);
    ItemPointer const clone = clones.at(0);
    ItemPointer const fit = Fit();

    // The list holds fit, first, clone and first again; clone shares first's id.
    TransformList list;
    list.Add(fit);
    list.Add(first);
    list.Add(clone);
    list.Add(first); // the same object twice

    ItemPointer out;
    ASSERT_EQ(list.Get(first->Id(), out), TSSuccess);
    EXPECT_EQ(out, first);
    ASSERT_EQ(list.GetFilterByType(TransformItemTransformation, out), TSSuccess);
    EXPECT_EQ(out, first); // disabled and inactive, but the first of its type
    ASSERT_EQ(list.GetFilterByType(TransformItemFit, out), TSSuccess);
    EXPECT_EQ(out, fit);

    // MoveUp moves the entry at index 1, not the repeat at the end.
    ASSERT_EQ(list.MoveUp(first->Id()), TSSuccess);
    EXPECT_EQ(Entries(list), (std::vector<ItemPointer>{first, fit, clone, first}));
    ASSERT_EQ(list.MoveDown(clone->Id()), TSSuccess); // same id as first: the first entry moves
    EXPECT_EQ(Entries(list), (std::vector<ItemPointer>{fit, first, clone, first}));
    // Only the first entry with the id is removed; the later copy of the same object stays.
    ASSERT_EQ(list.Remove(first->Id()), TSSuccess);
    EXPECT_EQ(Entries(list), (std::vector<ItemPointer>{fit, clone, first}));

    list.Clear();
    EXPECT_TRUE(Entries(list).empty());
}

TEST(TransformList, CountsLookAtOneFlagEach)
{
    ItemPointer const enabledOnly = Transformation();
    enabledOnly->SetActive(false);
    ItemPointer const activeOnly = Fit();
    activeOnly->SetEnabled(false);
    ItemPointer const both = Transformation();

    TransformList list;
    list.Add(enabledOnly);
    list.Add(activeOnly);
    list.Add(both);
    // Each item has one or both flags, so each count reaches 2 of 3.
    EXPECT_EQ(list.EnabledCount(), 2);
    EXPECT_EQ(list.ActiveCount(), 2);
}

// Non-default values, disabled and collapsed, so a lost field shows in the rewritten text.
QString const kTransformation = R"(<transformationTransformItem collapsed="1" enabled="0"><translateX>0.5</translateX>)"
                                R"(<translateY>-1</translateY><scaleX>-2</scaleX><scaleY>1</scaleY>)"
                                R"(<rotation>90</rotation></transformationTransformItem>)";
QString const kFit = R"(<fitTransformItem collapsed="0" enabled="1"><fit>1</fit></fitTransformItem>)";

TEST(TransformList, LoadsWhatItWrote)
{
    QString const xml = "<layerSetting><transformList>" + kTransformation + kFit + "</transformList></layerSetting>";
    TransformList list;
    ASSERT_EQ(Load(list, xml), TSSuccess);
    ASSERT_EQ(Entries(list).size(), 2u);
    // The rewritten text matches character for character, and every loaded item is active though
    // the XML holds no active flag.
    EXPECT_EQ(WriteInSettings(list), xml);
    for (ItemPointer const& item : Entries(list))
        EXPECT_TRUE(item->IsActive());

    TransformList again;
    ASSERT_EQ(Load(again, xml), TSSuccess);
    // Each load makes new ids.
    EXPECT_NE(Entries(again).at(0)->Id(), Entries(list).at(0)->Id());
}

TEST(TransformList, LoadFailuresKeepWhatCameBefore)
{
    struct Row {
        QString settings;
        TSerr status;
        std::string message;
        int entries;
    };
    // Element names are matched exactly, so blurFilterItem and FitTransformItem are refused by
    // name. A known item that fails its own load gives the failed to load message. The entry
    // counts show that loading stops at the fault, dropping any item after it.
    Row const rows[] = {
        {"<layerSetting/>", TSSuccess, "", 0},
        {"<layerSetting><transformList/></layerSetting>", TSSuccess, "", 0},
        {"<layerSetting><transformList>" + kTransformation + "<blurFilterItem/>" + kFit +
             "</transformList></layerSetting>",
         TSContentError, "blurFilterItem is not a valid transform", 1},
        {"<layerSetting><transformList>" + kTransformation + "<FitTransformItem/></transformList></layerSetting>",
         TSContentError, "FitTransformItem is not a valid transform", 1},
        {"<layerSetting><transformList>" + kFit + R"(<fitTransformItem collapsed="0" enabled="1"/>)" + kFit +
             "</transformList></layerSetting>",
         TSContentError, "fitTransformItem failed to load", 1},
        // Only the first list counts; text and comments between items are skipped.
        {"<layerSetting><transformList> <!-- note -->" + kFit + "</transformList><transformList>" + kFit +
             kFit + "</transformList></layerSetting>",
         TSSuccess, "", 1},
    };
    for (Row const& row : rows) {
        TransformList list;
        EXPECT_EQ(Load(list, row.settings), row.status) << row.settings.toStdString();
        EXPECT_EQ(static_cast<int>(Entries(list).size()), row.entries) << row.settings.toStdString();
        if (!row.message.empty()) {
            TransformList fresh;
            // A fresh list checks the message, since the first list already holds entries.
            ExpectReadFailure(fresh, row.settings, row.message);
        }
    }
}

TEST(TransformList, LoadingAppendsAfterTheEntriesHeld)
{
    ItemPointer const held = Fit(FitToForeground);
    TransformList list;
    list.Add(held);
    // Loading appends: the held Fit stays first and the loaded item follows.
    ASSERT_EQ(Load(list, "<layerSetting><transformList>" + kTransformation + "</transformList></layerSetting>"),
              TSSuccess);
    std::vector<ItemPointer> const entries = Entries(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], held);
    EXPECT_EQ(entries[1]->Type(), TransformItemTransformation);
}

TEST(TransformList, CopiesHoldClonesWithTheSameIds)
{
    TransformList source;
    source.Add(Transformation(0.25));
    source.Add(Fit(FitToBackground));

    TransformList copy(source);
    TransformList assigned;
    assigned.Add(Fit());
    assigned = source;
    for (TransformList const* target : {&copy, &assigned}) {
        std::vector<ItemPointer> const from = Entries(source), to = Entries(*target);
        ASSERT_EQ(to.size(), from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            // Different objects with the same ids and the same written text: the copies are
            // clones, not shared pointers.
            EXPECT_NE(to[i], from[i]);
            EXPECT_EQ(to[i]->Id(), from[i]->Id());
        }
        EXPECT_EQ(WriteInSettings(*target), WriteInSettings(source));
    }

    // An edit to the copy leaves the source at 0.25.
    static_cast<TransformationTransformItem&>(*Entries(copy)[0]).SetTranslateX(9);
    EXPECT_EQ(static_cast<TransformationTransformItem&>(*Entries(source)[0]).TranslateX(), 0.25);

    std::vector<ItemPointer> const before = Entries(source);
    TransformList& same = source;
    // Self-assignment keeps the same objects, not fresh clones.
    source = same;
    EXPECT_EQ(Entries(source), before);
}

// An entry that cannot be written does not stop the others, and the failure is not hidden.
TEST(TransformList, WriteGoesOnAfterAFailedEntryAndReportsIt)
{
    TransformList list;
    // A NaN translation makes that entry fail. It is written as an empty element with only its
    // attributes, the Fit entry is still written after it, and the status reports TSWriteError.
    list.Add(Transformation(std::numeric_limits<double>::quiet_NaN()));
    list.Add(Fit(FitToCanvas));
    TSerr status = TSSuccess;
    QString const xml = WriteInSettings(list, &status);
    EXPECT_EQ(status, TSWriteError);
    EXPECT_EQ(xml, R"(<layerSetting><transformList><transformationTransformItem collapsed="0" enabled="1"/>)"
                   R"(<fitTransformItem collapsed="0" enabled="1"><fit>0</fit></fitTransformItem>)"
                   R"(</transformList></layerSetting>)");
}

} // namespace
} // namespace tsr::app
