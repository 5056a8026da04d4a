/*
 * Checks TextList, an ordered list of shared TextItem pointers with a selected id and a
 * name-suffix counter. The fixture adds A, B and C, with B disabled. Positions are 1-based. The
 * list writes the selection as the selected item's position, then nameSuffix, then each item;
 * loading maps the position back onto the fresh id of the loaded item. Failure cases check ReadXml
 * through TestableTextList for the message, and LoadFromXml for the status and the items kept.
 */
#include "Modules/App/Model/Text/TextList.h"

#include "MaskTextTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace tsr::app {
namespace {

using test::ExpectXmlFailure;
using test::Parse;
using test::Write;

struct TestableTextList : TextList {
    using TextList::ReadXml;
};

// The parent element the helpers write the list into; loading looks for the textList child of the
// parsed root, as the foregroundLayerSettings wrapper in ListXml shows.
QString const kSettings = QStringLiteral("foregroundLayerSettings");

std::shared_ptr<TextItem> MakeItem(QString const& name, bool enabled = true)
{
    auto item = std::make_shared<TextItem>();
    item->SetTextItemName(name);
    item->SetEnabled(enabled);
    // A font size of 20 lets the deep-copy test tell a change to 99 apart.
    item->SetFontSize(20);
    return item;
}

std::vector<QString> Names(TextList const& list)
{
    std::vector<QString> names;
    for (auto it = list.Begin(); it != list.End(); ++it)
        names.push_back((*it)->TextItemName());
    return names;
}

class TextListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto const& item : {a, b, c})
            ASSERT_EQ(list.Add(item), TSSuccess);
    }

    TSerr RoundTrip(TextList const& source, TextList& target) { return test::RoundTripList(source, target, kSettings); }

    std::shared_ptr<TextItem> a = MakeItem("A");
    std::shared_ptr<TextItem> b = MakeItem("B", false);
    std::shared_ptr<TextItem> c = MakeItem("C");
    TextList list;
};

TEST(TextListNewTest, StartsEmpty)
{
    TextList const list;
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.EnabledCount(), 0u);
    EXPECT_EQ(list.NameSuffix(), 1u);
    EXPECT_TRUE(list.CurrentlySelectedTextItem().isNull());
    QUuid id;
    // Positions start at 1, so even position 1 is out of range on an empty list.
    EXPECT_EQ(list.IndexToID(1, id), TSIndexOutOfList);
}

TEST_F(TextListTest, AddRefusesListedIdsAndLookupsReportUnknownIds)
{
    // A copy of c is a different object with the same id, and it is refused too, so Add checks ids
    // rather than pointers.
    EXPECT_EQ(list.Add(b), TSTextItemExists);
    EXPECT_EQ(list.Add(std::make_shared<TextItem>(*c)), TSTextItemExists);
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.EnabledCount(), 2u);

    std::shared_ptr<TextItem> found;
    EXPECT_EQ(list.Get(c->Id(), found), TSSuccess);
    EXPECT_EQ(found, c);
    QUuid const unknown = QUuid::createUuid();
    // A failed Get leaves the output pointer as it was.
    std::shared_ptr<TextItem> untouched = a;
    EXPECT_EQ(list.Get(unknown, untouched), TSTextItemNotFound);
    EXPECT_EQ(untouched, a);
    EXPECT_EQ(list.Remove(unknown), TSTextItemNotFound);
    EXPECT_EQ(list.MoveUp(unknown), TSTextItemNotFound);
    EXPECT_EQ(list.MoveDown(unknown), TSTextItemNotFound);
    EXPECT_EQ(Names(list), (std::vector<QString> {"A", "B", "C"}));
}

TEST_F(TextListTest, MovesAndPositions)
{
    // Moving the first item up or the last down succeeds and changes nothing; other moves swap
    // with the neighbour. A, B, C becomes B, A, C after A moves down, then B, C, A after C moves
    // up.
    EXPECT_EQ(list.MoveUp(a->Id()), TSSuccess);
    EXPECT_EQ(list.MoveDown(c->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"A", "B", "C"}));
    EXPECT_EQ(list.MoveDown(a->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"B", "A", "C"}));
    EXPECT_EQ(list.MoveUp(c->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"B", "C", "A"}));

    std::vector<QString> reversed;
    for (auto it = list.RBegin(); it != list.REnd(); ++it)
        reversed.push_back((*it)->TextItemName());
    EXPECT_EQ(reversed, (std::vector<QString> {"A", "C", "B"}));

    // C is second in B, C, A and IdToIndex gives 2, so positions run from 1 to Size; 0 and 4 are
    // out of range and leave the id untouched.
    unsigned int index = 0;
    EXPECT_EQ(list.IdToIndex(c->Id(), index), TSSuccess);
    EXPECT_EQ(index, 2u);
    QUuid id;
    EXPECT_EQ(list.IndexToID(2, id), TSSuccess);
    EXPECT_EQ(id, c->Id());
    QUuid const untouched = QUuid::createUuid();
    for (unsigned int const bad : {0u, 4u}) {
        id = untouched;
        EXPECT_EQ(list.IndexToID(bad, id), TSIndexOutOfList);
        EXPECT_EQ(id, untouched);
    }
}

TEST_F(TextListTest, RemoveAndClearLeaveSelectionAndCounter)
{
    // Neither Remove nor Clear resets the selection or the counter: the selected id stays b's
    // though b is gone, and the suffix stays at 2 after one increment from 1.
    list.SetCurrentlySelectedTextItem(b->Id());
    list.IncrementNameSuffix();
    EXPECT_EQ(list.Remove(b->Id()), TSSuccess);
    EXPECT_EQ(list.CurrentlySelectedTextItem(), b->Id());
    unsigned int index = 0;
    EXPECT_EQ(list.IdToIndex(b->Id(), index), TSIndexOutOfList);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.CurrentlySelectedTextItem(), b->Id());
    EXPECT_EQ(list.NameSuffix(), 2u);
}

TEST_F(TextListTest, CopiesAreDeepWithTheSameIds)
{
    list.SetCurrentlySelectedTextItem(b->Id());
    list.SetNameSuffix(6);
    TextList const copy(list);
    ASSERT_EQ(copy.Size(), list.Size());
    // Each entry is a new object equal to its source, so the copy is deep and keeps the ids.
    for (auto it = copy.Begin(), source = list.Begin(); it != copy.End(); ++it, ++source) {
        EXPECT_NE(it->get(), source->get());
        EXPECT_EQ(**it, **source);
    }
    EXPECT_EQ(copy.CurrentlySelectedTextItem(), b->Id());
    EXPECT_EQ(copy.NameSuffix(), 6u);

    std::shared_ptr<TextItem> copied;
    ASSERT_EQ(copy.Get(a->Id(), copied), TSSuccess);
    copied->SetFontSize(99);
    EXPECT_EQ(a->FontSize(), 20);

    TextList assigned;
    assigned.Add(MakeItem("gone"));
    assigned = list;
    EXPECT_EQ(Names(assigned), Names(list));
    // Self-assignment and a DeepCopy from itself must leave the entries in place.
    assigned = *&assigned;
    assigned.DeepCopy(assigned);
    EXPECT_EQ(Names(assigned), Names(list));
}

TEST_F(TextListTest, WritesSelectionPositionCounterAndItems)
{
    list.SetCurrentlySelectedTextItem(c->Id());
    list.SetNameSuffix(4);
    TSerr status = TSContentError;
    QString const xml = Write(list, status);
    EXPECT_EQ(status, TSSuccess);
    // C is third of A, B, C, so the selection is written as 3.
    EXPECT_TRUE(xml.startsWith("<textList><currentSelectedTextIndex>3</currentSelectedTextIndex>"
                               "<nameSuffix>4</nameSuffix><textItem "))
        << xml.toStdString();
    EXPECT_TRUE(xml.endsWith("</textItem></textList>"));
    EXPECT_EQ(xml.count("<textItem "), 3);
}

// B is added first, so its selection is written as 1; the loaded items get new ids, and the
// selection is resolved to the id of the first loaded item.
TEST(TextListSaveTest, SelectionFollowsThePosition)
{
    TextList list;
    auto const b = MakeItem("B");
    auto const a = MakeItem("A");
    list.Add(b);
    list.Add(a);
    list.SetCurrentlySelectedTextItem(b->Id());
    TSerr status = TSContentError;
    test::ParsedXml parsed = Parse(Write(list, status, kSettings));
    ASSERT_EQ(status, TSSuccess);
    EXPECT_EQ(parsed.root.firstChildElement("textList").firstChildElement("currentSelectedTextIndex").text(), "1");

    TextList loaded;
    ASSERT_EQ(loaded.LoadFromXml(parsed.root), TSSuccess);
    EXPECT_EQ(Names(loaded), (std::vector<QString> {"B", "A"}));
    EXPECT_NE(loaded.Begin()->get()->Id(), b->Id());
    EXPECT_EQ(loaded.CurrentlySelectedTextItem(), loaded.Begin()->get()->Id());
}

TEST_F(TextListTest, RemovingOrClearingTheSelectedItemStillSavesALoadableFile)
{
    list.SetCurrentlySelectedTextItem(c->Id());
    ASSERT_EQ(list.Remove(c->Id()), TSSuccess);
    TextList afterRemove;
    // The selected item is gone, yet the written file loads and the loaded list has no selection.
    EXPECT_EQ(RoundTrip(list, afterRemove), TSSuccess);
    EXPECT_EQ(Names(afterRemove), (std::vector<QString> {"A", "B"}));
    EXPECT_TRUE(afterRemove.CurrentlySelectedTextItem().isNull());

    list.Clear();
    TextList afterClear;
    QUuid const kept = QUuid::createUuid();
    afterClear.SetCurrentlySelectedTextItem(kept);
    // With no items, the round trip leaves the target's own selection unchanged.
    EXPECT_EQ(RoundTrip(list, afterClear), TSSuccess);
    EXPECT_EQ(afterClear.Size(), 0u);
    EXPECT_EQ(afterClear.CurrentlySelectedTextItem(), kept);
}

QString TextItemXml()
{
    TSerr status = TSContentError;
    // A default item writes fontSize 72, which the damaged case replaces with an empty element.
    return Write(TextItem(), status);
}

QString ListXml(QString const& index, QString const& items)
{
    return "<foregroundLayerSettings><textList><currentSelectedTextIndex>" + index
        + "</currentSelectedTextIndex><nameSuffix>3</nameSuffix>" + items + "</textList></foregroundLayerSettings>";
}

TEST(TextListLoadTest, SavedPositionOutsideTheListMeansNoSelection)
{
    // Two items make 1 and 2 the only valid positions; 0 and 3 load with no selection, replacing
    // the random id set before.
    for (char const* index : {"0", "3"}) {
        SCOPED_TRACE(index);
        test::ParsedXml parsed = Parse(ListXml(index, TextItemXml() + TextItemXml()));
        TextList list;
        list.SetCurrentlySelectedTextItem(QUuid::createUuid());
        EXPECT_EQ(list.LoadFromXml(parsed.root), TSSuccess);
        EXPECT_EQ(list.Size(), 2u);
        EXPECT_EQ(list.NameSuffix(), 3u);
        EXPECT_TRUE(list.CurrentlySelectedTextItem().isNull());
    }
}

TEST(TextListLoadTest, MissingListChangesNothing)
{
    test::ParsedXml parsed = Parse("<foregroundLayerSettings><maskList/></foregroundLayerSettings>");
    TextList list;
    list.SetNameSuffix(8);
    EXPECT_EQ(list.LoadFromXml(parsed.root), TSSuccess);
    EXPECT_EQ(list.NameSuffix(), 8u);
}

TEST(TextListLoadTest, FailuresGiveStatusAndMessageAndKeepEarlierItems)
{
    QString const item = TextItemXml();
    QString const damaged = QString(item).replace("<fontSize>72</fontSize>", "<fontSize/>");
    ASSERT_NE(damaged, item);
    struct Case {
        QString xml;
        char const* message;
        std::size_t itemsKept;
    };
    // A load stops at the first fault and keeps the items before it. A bad second item keeps one.
    // A note child after two items fails with the item message and keeps both. The index text +1
    // is refused.
    Case const cases[] = {
        {ListXml("1", item).replace("<nameSuffix>3</nameSuffix>", ""), "nameSuffix Tag is missing", 0},
        {ListXml("+1", item), "currentSelectedTextIndex data is corrupted, lexical cast failure.", 0},
        {ListXml("1", item + damaged), "Text item failed to load", 1},
        {ListXml("1", item + item + "<note/>"), "Text item failed to load", 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        test::ParsedXml parsed = Parse(c.xml);
        TestableTextList thrown;
        ExpectXmlFailure([&] { thrown.ReadXml(parsed.root); }, TSContentError, c.message);
        TextList list;
        EXPECT_EQ(list.LoadFromXml(parsed.root), TSContentError);
        EXPECT_EQ(list.Size(), c.itemsKept);
    }
}

TEST_F(TextListTest, ItemThatCannotBeWrittenFailsTheList)
{
    // One item with an infinite angle makes the write of the whole list report TSWriteError.
    c->SetAngle(std::numeric_limits<double>::infinity());
    TSerr status = TSSuccess;
    Write(list, status, kSettings);
    EXPECT_EQ(status, TSWriteError);
}

} // namespace
} // namespace tsr::app
