/*
 * Checks the ordered mask list. The fixture holds masks A, B (disabled) and C at positions 1 to 3.
 * The tests cover adding and looking up masks by id, neighbour moves, and translation between
 * one-based positions and ids. They also show that Remove and Clear leave the selection, name
 * suffix and mode alone, and they cover copy and assignment. The XML tests write the selection as
 * a position, not an id, so a round trip gives the masks new ids and reselects by that position.
 * Loading reads the list from inside a settings element, which RoundTrip and ListXml supply.
 */
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MaskList.h"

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

// Re-exports the protected ReadXml so the failure tests can see the thrown message as well as the
// status.
struct TestableMaskList : MaskList {
    using MaskList::ReadXml;
};

// Name of the element that wraps the list; LoadFromXml is given this element and looks for
// maskList inside it.
QString const kSettings = QStringLiteral("foregroundLayerSettings");

std::shared_ptr<Mask> MakeMask(QString const& name, bool enabled = true)
{
    // By the Mask constructor's order: removing, not inverted, closed, the given enabled flag,
    // feather 2, scale 0.5 and zoom 1.5. The one corner handle gives each mask a non-empty path to
    // write.
    auto mask = std::make_shared<Mask>(name, true, false, true, enabled, 2, 0.5f, 1.5f);
    mask->Add(std::make_shared<MaskHandle>(QPointF(1, 2)));
    return mask;
}

std::vector<QUuid> Ids(MaskList const& list)
{
    // Collects ids in iteration order, so the tests can compare ordering as well as content.
    std::vector<QUuid> ids;
    for (auto it = list.Begin(); it != list.End(); ++it)
        ids.push_back((*it)->Id());
    return ids;
}

std::vector<QString> Names(MaskList const& list)
{
    std::vector<QString> names;
    for (auto it = list.Begin(); it != list.End(); ++it)
        names.push_back((*it)->MaskName());
    return names;
}

class MaskListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test if any Add fails. The order A, B, C fixes the positions
        // 1, 2, 3 that later checks rely on.
        for (auto const& mask : {a, b, c})
            ASSERT_EQ(list.Add(mask), TSSuccess);
    }

    // Writes the list inside a settings element and loads it into `target`.
    TSerr RoundTrip(MaskList const& source, MaskList& target) { return test::RoundTripList(source, target, kSettings); }

    std::shared_ptr<Mask> a = MakeMask("A");
    // B is disabled, so EnabledCount counts 2 of the 3 masks.
    std::shared_ptr<Mask> b = MakeMask("B", false);
    std::shared_ptr<Mask> c = MakeMask("C");
    MaskList list;
};

TEST(MaskListNewTest, StartsEmpty)
{
    MaskList const list;
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.EnabledCount(), 0u);
    EXPECT_TRUE(list.CurrentlySelectedMask().isNull());
    // A new list starts its name suffix at 1 and draws handles. Position 1 is already out of range
    // on an empty list.
    EXPECT_EQ(list.NameSuffix(), 1u);
    EXPECT_EQ(list.CurrentMaskMode(), MaskModeDrawHandles);
    QUuid id;
    EXPECT_EQ(list.IndexToID(1, id), TSIndexOutOfList);
}

TEST_F(MaskListTest, AddRefusesListedIdsAndLookupsReportUnknownIds)
{
    EXPECT_EQ(list.Add(a), TSMaskExists);
    // A copied Mask keeps the id, so Add refuses it even though it is a different object:
    // duplicates are found by id.
    EXPECT_EQ(list.Add(std::make_shared<Mask>(*b)), TSMaskExists); // a copy keeps the id
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.EnabledCount(), 2u);

    std::shared_ptr<Mask> found;
    EXPECT_EQ(list.Get(b->Id(), found), TSSuccess);
    EXPECT_EQ(found, b);

    QUuid const unknown = QUuid::createUuid();
    // Preloaded with a, so the check below shows that a failed Get leaves the output pointer
    // alone.
    std::shared_ptr<Mask> untouched = a;
    EXPECT_EQ(list.Get(unknown, untouched), TSMaskNotFound);
    EXPECT_EQ(untouched, a);
    EXPECT_EQ(list.Remove(unknown), TSMaskNotFound);
    EXPECT_EQ(list.MoveUp(unknown), TSMaskNotFound);
    EXPECT_EQ(list.MoveDown(unknown), TSMaskNotFound);
    EXPECT_EQ(Ids(list), (std::vector<QUuid> {a->Id(), b->Id(), c->Id()}));
}

TEST_F(MaskListTest, MovesSwapNeighboursAndStopAtTheEnds)
{
    // Moving the first mask up or the last mask down succeeds but changes nothing.
    EXPECT_EQ(list.MoveUp(a->Id()), TSSuccess);
    EXPECT_EQ(list.MoveDown(c->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"A", "B", "C"}));
    // MoveDown swaps a mask with the one after it: A, B, C becomes B, A, C.
    EXPECT_EQ(list.MoveDown(a->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"B", "A", "C"}));
    EXPECT_EQ(list.MoveUp(c->Id()), TSSuccess);
    EXPECT_EQ(Names(list), (std::vector<QString> {"B", "C", "A"}));
}

TEST_F(MaskListTest, TranslatesOneBasedPositions)
{
    QUuid id;
    EXPECT_EQ(list.IndexToID(1, id), TSSuccess);
    EXPECT_EQ(id, a->Id());
    unsigned int index = 0;
    EXPECT_EQ(list.IdToIndex(c->Id(), index), TSSuccess);
    EXPECT_EQ(index, 3u);

    QUuid const untouched = QUuid::createUuid();
    // Positions run from 1 to Size(); 0 and 4 are both rejected, and the output id is left as it
    // was.
    for (unsigned int const bad : {0u, 4u}) {
        id = untouched;
        EXPECT_EQ(list.IndexToID(bad, id), TSIndexOutOfList);
        EXPECT_EQ(id, untouched);
    }
    index = 77;
    // A null id is not in the list, so the index is left at 77.
    EXPECT_EQ(list.IdToIndex(QUuid(), index), TSIndexOutOfList);
    EXPECT_EQ(index, 77u);
}

TEST_F(MaskListTest, RemoveAndClearLeaveSelectionSuffixAndMode)
{
    list.SetCurrentlySelectedMask(b->Id());
    list.SetNameSuffix(4);
    list.SetCurrentMaskMode(MaskModeSelectHandles);
    EXPECT_EQ(list.Remove(b->Id()), TSSuccess);
    // The selection can keep the id of a mask that is no longer in the list.
    EXPECT_EQ(list.CurrentlySelectedMask(), b->Id());
    unsigned int index = 0;
    EXPECT_EQ(list.IdToIndex(b->Id(), index), TSIndexOutOfList);

    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.CurrentlySelectedMask(), b->Id());
    EXPECT_EQ(list.NameSuffix(), 4u);
    EXPECT_EQ(list.CurrentMaskMode(), MaskModeSelectHandles);
}

TEST_F(MaskListTest, CopiesHoldNewMasksWithTheSameIdsButNotTheMode)
{
    a->SetScale(0.25f);
    list.SetCurrentlySelectedMask(c->Id());
    list.SetNameSuffix(9);
    list.SetCurrentMaskMode(MaskModeSelectHandles);

    // The copy constructor makes new Mask objects with the same ids and keeps the selection and
    // suffix. The mode falls back to drawing handles.
    MaskList const copy(list);
    EXPECT_EQ(Ids(copy), Ids(list));
    EXPECT_EQ(copy.CurrentlySelectedMask(), c->Id());
    EXPECT_EQ(copy.NameSuffix(), 9u);
    EXPECT_EQ(copy.CurrentMaskMode(), MaskModeDrawHandles);
    for (auto it = copy.Begin(), source = list.Begin(); it != copy.End(); ++it, ++source) {
        EXPECT_NE(it->get(), source->get());
        EXPECT_EQ(**it, **source);
        // Copies of masks start with scale 1.0. Mask a had scale 0.25 and every mask was built
        // with 0.5, but none of that is copied.
        EXPECT_EQ((*it)->Scale(), 1.0f);
    }

    MaskList assigned;
    assigned.SetCurrentMaskMode(MaskModeSelectHandles);
    assigned.Add(MakeMask("gone"));
    list.SetCurrentMaskMode(MaskModeDrawHandles);
    // Assignment replaces the target's masks, but the target keeps its own mode even though the
    // source draws handles.
    assigned = list;
    EXPECT_EQ(Ids(assigned), Ids(list));
    EXPECT_EQ(assigned.CurrentMaskMode(), MaskModeSelectHandles);

    // Self-assignment and a DeepCopy of itself must leave the three masks in place.
    assigned = *&assigned;
    assigned.DeepCopy(assigned);
    EXPECT_EQ(Ids(assigned), Ids(list));
}

TEST_F(MaskListTest, WritesSelectionPositionSettingsAndMasksInOrder)
{
    list.SetCurrentlySelectedMask(b->Id());
    list.SetNameSuffix(3);
    list.SetCurrentMaskMode(MaskModeSelectHandles);
    TSerr status = TSContentError;
    QString const xml = Write(list, status);
    EXPECT_EQ(status, TSSuccess);
    // B is selected and is written as its position 2. The selection index, suffix and mode come
    // before the first mask.
    EXPECT_TRUE(xml.startsWith("<maskList><currentSelectedMaskIndex>2</currentSelectedMaskIndex>"
                               "<nameSuffix>3</nameSuffix><currentMaskMode>1</currentMaskMode><mask "))
        << xml.toStdString();
    EXPECT_TRUE(xml.endsWith("</mask></maskList>"));
    // Counts opening tags with an attribute list, so each of the three masks is written once.
    EXPECT_EQ(xml.count("<mask "), 3);
}

TEST_F(MaskListTest, RoundTripGivesNewIdsInOrderAndSelectsBySavedPosition)
{
    list.SetCurrentlySelectedMask(b->Id());
    list.SetNameSuffix(5);
    list.SetCurrentMaskMode(MaskModeSelectHandles);
    MaskList loaded;
    ASSERT_EQ(RoundTrip(list, loaded), TSSuccess);
    EXPECT_EQ(Names(loaded), Names(list));
    ASSERT_EQ(loaded.Size(), 3u);
    // Loading creates masks with new ids, so none match the source.
    EXPECT_NE(loaded.Begin()->get()->Id(), a->Id());
    QUuid second;
    loaded.IndexToID(2, second);
    // The saved position 2 is turned back into the id that the second loaded mask now has.
    EXPECT_EQ(loaded.CurrentlySelectedMask(), second);
    EXPECT_EQ(loaded.NameSuffix(), 5u);
    EXPECT_EQ(loaded.CurrentMaskMode(), MaskModeSelectHandles);
    // The enabled flags survive, so B is still the only disabled mask.
    EXPECT_EQ(loaded.EnabledCount(), 2u);
}

TEST_F(MaskListTest, RemovingOrClearingTheSelectedMaskStillSavesALoadableFile)
{
    list.SetCurrentlySelectedMask(b->Id());
    ASSERT_EQ(list.Remove(b->Id()), TSSuccess);
    MaskList afterRemove;
    // The removed mask's id is no longer in the list. The file still loads, and with two masks
    // present it gives no selection.
    EXPECT_EQ(RoundTrip(list, afterRemove), TSSuccess);
    EXPECT_EQ(Names(afterRemove), (std::vector<QString> {"A", "C"}));
    EXPECT_TRUE(afterRemove.CurrentlySelectedMask().isNull());

    list.Clear();
    MaskList afterClear;
    QUuid const kept = QUuid::createUuid();
    afterClear.SetCurrentlySelectedMask(kept);
    // With no masks written, loading leaves the target's existing selection in place. An
    // out-of-range position in a non-empty list would clear it.
    EXPECT_EQ(RoundTrip(list, afterClear), TSSuccess);
    EXPECT_EQ(afterClear.Size(), 0u);
    EXPECT_EQ(afterClear.CurrentlySelectedMask(), kept);
}

// A minimal valid mask: all four attributes, an empty name and an empty handle list.
QString const kMask = "<mask isRemove=\"1\" isInverted=\"0\" isClosed=\"1\" isEnabled=\"1\"><maskName/>"
                      "<feather>0</feather><scale>1</scale><zoom>1</zoom><handleList/></mask>";

QString ListXml(QString const& index, QString const& masks)
{
    // Wraps the given selection text and masks with suffix 2 and mode 0 inside the settings
    // element.
    return "<foregroundLayerSettings><maskList><currentSelectedMaskIndex>" + index
        + "</currentSelectedMaskIndex><nameSuffix>2</nameSuffix><currentMaskMode>0</currentMaskMode>" + masks
        + "</maskList></foregroundLayerSettings>";
}

TEST(MaskListLoadTest, SavedPositionOutsideTheListMeansNoSelection)
{
    // The values are zero, one past the two masks, and the largest 32-bit unsigned value. Each
    // loads both masks and clears the selection to null.
    for (char const* index : {"0", "3", "4294967295"}) {
        SCOPED_TRACE(index);
        test::ParsedXml parsed = Parse(ListXml(index, kMask + kMask));
        MaskList list;
        list.SetCurrentlySelectedMask(QUuid::createUuid());
        EXPECT_EQ(list.LoadFromXml(parsed.root), TSSuccess);
        EXPECT_EQ(list.Size(), 2u);
        EXPECT_TRUE(list.CurrentlySelectedMask().isNull());
    }
}

TEST(MaskListLoadTest, MissingListChangesNothing)
{
    // A settings element without a maskList loads as success and leaves the list and suffix
    // unchanged.
    test::ParsedXml parsed = Parse("<foregroundLayerSettings><textList/></foregroundLayerSettings>");
    MaskList list;
    list.SetNameSuffix(7);
    EXPECT_EQ(list.LoadFromXml(parsed.root), TSSuccess);
    EXPECT_EQ(list.NameSuffix(), 7u);
    EXPECT_EQ(list.Size(), 0u);
}

TEST(MaskListLoadTest, FailuresGiveStatusAndMessageAndKeepEarlierMasks)
{
    // Drops the isEnabled attribute, so this mask fails to load.
    QString const damaged = QString(kMask).replace("isEnabled=\"1\"", "");
    struct Case {
        QString xml;
        char const* message;
        std::size_t masksKept;
    };
    // Elements before the first mask are skipped, but anything after a mask is read as a mask.
    // That is why a leading <other/> is harmless and a trailing one fails after one mask loaded. A
    // value of -1 is rejected by the unsigned read.
    Case const cases[] = {
        {"<foregroundLayerSettings><maskList><nameSuffix>2</nameSuffix><currentMaskMode>0</currentMaskMode>"
         "</maskList></foregroundLayerSettings>",
         "currentSelectedMaskIndex Tag is missing", 0},
        {ListXml("-1", kMask), "currentSelectedMaskIndex data is corrupted, lexical cast failure.", 0},
        {ListXml("1", kMask).replace("<nameSuffix>2</nameSuffix>", "<nameSuffix/>"),
         "nameSuffix data is corrupted, lexical cast failure.", 0},
        {ListXml("1", kMask).replace("<currentMaskMode>0</currentMaskMode>", ""), "currentMaskMode Tag is missing", 0},
        {ListXml("1", kMask + damaged + kMask), "Mask failed to load", 1},
        {ListXml("1", "<other/>" + kMask + "<other/>"), "Mask failed to load", 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        test::ParsedXml parsed = Parse(c.xml);
        TestableMaskList thrown;
        ExpectXmlFailure([&] { thrown.ReadXml(parsed.root); }, TSContentError, c.message);
        MaskList list;
        // A fresh list is used for the status check. Masks loaded before the fault stay in it, as
        // masksKept records.
        EXPECT_EQ(list.LoadFromXml(parsed.root), TSContentError);
        EXPECT_EQ(list.Size(), c.masksKept);
    }
}

TEST_F(MaskListTest, MaskThatCannotBeWrittenFailsTheList)
{
    // An infinite coordinate in one handle of B makes writing the whole list fail with
    // TSWriteError.
    b->Add(std::make_shared<MaskHandle>(QPointF(0, std::numeric_limits<double>::infinity())));
    TSerr status = TSSuccess;
    Write(list, status, kSettings);
    EXPECT_EQ(status, TSWriteError);
}

} // namespace
} // namespace tsr::app
