/*
 * Checks a single mask and its ordered path of handles. Copying keeps the mask and handle ids but
 * builds new handle objects and leaves the target's scale as it was. Equality looks at the mask id
 * and every setting except scale, and compares handles by kind and position but not by id. Path
 * edits find handles by id. The tests also fix the exact XML a mask writes, show that a round trip
 * keeps values to float text precision and gives new ids, and show which fields survive a failed
 * load. Failure messages come from the protected ReadXml through TestableMask.
 */
#include "Modules/App/Model/Masks/DualControlMaskHandle.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"

#include "MaskTextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tsr::app {
namespace {

using test::ExpectXmlFailure;
using test::Parse;
using test::Write;

// Re-exports the protected ReadXml so the tests can check the thrown message.
struct TestableMask : Mask {
    using Mask::ReadXml;
};

// A closed mask with one handle of each kind.
Mask MakeMask()
{
    // By the constructor's order: not removing, inverted, closed, enabled, feather 12, scale 0.5
    // and zoom 2.
    Mask mask(QStringLiteral("Mask #1"), false, true, true, true, 12, 0.5f, 2.0f);
    mask.Add(std::make_shared<MaskHandle>(QPointF(10, 20)));
    mask.Add(std::make_shared<MonoControlMaskHandle>(QPointF(30.25, 40), QPointF(1, -1)));
    // 1.0 / 3.0 has no exact decimal form, which tests how precisely coordinates are written and
    // compared.
    mask.Add(std::make_shared<DualControlMaskHandle>(QPointF(1.0 / 3.0, 60), QPointF(2, 3), QPointF(-4, 5)));
    return mask;
}

std::vector<QUuid> HandleIds(Mask const& mask)
{
    std::vector<QUuid> ids;
    for (auto it = mask.Begin(); it != mask.End(); ++it)
        ids.push_back((*it)->Id());
    return ids;
}

TEST(MaskTest, ConstructorsGiveDefaultsOrTheGivenValues)
{
    Mask const mask;
    EXPECT_TRUE(mask.MaskName().isEmpty());
    // Defaults: removing, not inverted, open, enabled, no feather, and scale and zoom 1.
    EXPECT_TRUE(mask.IsRemove());
    EXPECT_FALSE(mask.IsInverted());
    EXPECT_FALSE(mask.IsClosed());
    EXPECT_TRUE(mask.IsEnabled());
    EXPECT_EQ(mask.Feather(), 0);
    EXPECT_EQ(mask.Scale(), 1.0f);
    EXPECT_EQ(mask.Zoom(), 1.0f);
    EXPECT_EQ(mask.Size(), 0u);
    EXPECT_FALSE(mask.Id().isNull());
    // Two default masks differ only in id, so equality does compare the mask id.
    EXPECT_NE(Mask(), Mask()); // fresh ids

    Mask const full(QStringLiteral("a"), false, true, true, false, 7, 0.5f, 2.0f);
    EXPECT_EQ(full.MaskName(), "a");
    EXPECT_FALSE(full.IsRemove());
    EXPECT_TRUE(full.IsInverted());
    EXPECT_TRUE(full.IsClosed());
    EXPECT_FALSE(full.IsEnabled());
    EXPECT_EQ(full.Feather(), 7);
    EXPECT_EQ(full.Scale(), 0.5f);
    EXPECT_EQ(full.Zoom(), 2.0f);
}

TEST(MaskTest, CopiesKeepIdsOwnTheirHandlesAndLeaveScaleAlone)
{
    Mask const source = MakeMask();
    Mask const copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(HandleIds(copy), HandleIds(source));
    // The copy constructor does not carry the source's 0.5 scale; the copy has 1.0.
    EXPECT_EQ(copy.Scale(), 1.0f);
    for (auto a = copy.Begin(), b = source.Begin(); a != copy.End(); ++a, ++b)
        EXPECT_NE(a->get(), b->get());

    // Changing a handle of the copy does not reach the source.
    copy.Begin()->get()->SetPosition(QPointF(-1, -1));
    EXPECT_EQ(source.Begin()->get()->Position(), QPointF(10, 20));

    // A scale of 3 and one handle mark the target. After assignment the target has the source's id
    // and three handles but still scale 3.
    Mask target(QStringLiteral("t"), true, false, false, true, 0, 3.0f, 1.0f);
    target.Add(std::make_shared<MaskHandle>());
    target = source;
    EXPECT_EQ(target.Scale(), 3.0f);
    EXPECT_EQ(target.Id(), source.Id());
    EXPECT_EQ(target.Size(), 3u);
    EXPECT_EQ(HandleIds(target), HandleIds(source));

    // Copying onto itself keeps the path.
    Mask self = MakeMask();
    std::vector<QUuid> const ids = HandleIds(self);
    // Self-assignment through *& and a DeepCopy from itself must not drop the handles before
    // copying them.
    self = *&self;
    self.DeepCopy(self);
    EXPECT_EQ(HandleIds(self), ids);
}

TEST(MaskTest, EqualityComparesAllButScale)
{
    struct Case {
        char const* name;
        std::function<void(Mask&)> change;
        bool equal;
    };
    // Rebuilding the same handles gives them new ids and still compares equal. A zoom step of
    // 2.0001f, a change of letter case in the name, or a position shift of 1e-11 each break
    // equality.
    Case const cases[] = {
        {"scale", [](Mask& m) { m.SetScale(0.25f); }, true},
        {"handle ids", [](Mask& m) {
             m.Clear();
             m.Add(std::make_shared<MaskHandle>(QPointF(10, 20)));
             m.Add(std::make_shared<MonoControlMaskHandle>(QPointF(30.25, 40), QPointF(1, -1)));
             m.Add(std::make_shared<DualControlMaskHandle>(QPointF(1.0 / 3.0, 60), QPointF(2, 3), QPointF(-4, 5)));
         }, true},
        {"zoom", [](Mask& m) { m.SetZoom(2.0001f); }, false},
        {"name case", [](Mask& m) { m.SetMaskName("mask #1"); }, false},
        {"remove", [](Mask& m) { m.SetRemove(true); }, false},
        {"inverted", [](Mask& m) { m.SetInverted(false); }, false},
        {"closed", [](Mask& m) { m.SetClosed(false); }, false},
        {"enabled", [](Mask& m) { m.SetEnabled(false); }, false},
        {"feather", [](Mask& m) { m.SetFeather(13); }, false},
        {"handle position", [](Mask& m) { m.Begin()->get()->SetPosition(QPointF(10 + 1e-11, 20)); }, false},
        {"handle count", [](Mask& m) { m.Add(std::make_shared<MaskHandle>()); }, false},
        {"handle kind", [](Mask& m) {
             QUuid const first = m.Begin()->get()->Id();
             // Swaps the first corner for a dual handle at the same position, so only the handle
             // kind differs.
             m.AddBefore(std::make_shared<DualControlMaskHandle>(QPointF(10, 20), QPointF(), QPointF()), first);
             m.RemoveHandle(first);
         }, false},
    };
    Mask const source = MakeMask();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Mask changed(source);
        c.change(changed);
        EXPECT_EQ(changed == source, c.equal);
        EXPECT_EQ(changed != source, !c.equal);
    }
    Mask nanZoom(source);
    nanZoom.SetZoom(std::numeric_limits<float>::quiet_NaN());
    // A NaN zoom makes the mask unequal to itself.
    EXPECT_FALSE(nanZoom == nanZoom);
}

TEST(MaskTest, PathOperationsFindHandlesById)
{
    Mask mask;
    auto const a = std::make_shared<MaskHandle>(QPointF(1, 1));
    auto const b = std::make_shared<MaskHandle>(QPointF(2, 2));
    // AddBefore needs the anchor handle to be in the path; with an unknown anchor nothing is
    // added.
    EXPECT_EQ(mask.AddBefore(b, a->Id()), TSMaskHandleBeforeNotFound);
    EXPECT_EQ(mask.Size(), 0u);

    EXPECT_EQ(mask.Add(a), TSSuccess);
    EXPECT_EQ(mask.AddBefore(b, a->Id()), TSSuccess);
    EXPECT_EQ(HandleIds(mask), (std::vector<QUuid> {b->Id(), a->Id()}));

    Mask::HandlePointer found;
    EXPECT_EQ(mask.GetHandle(a->Id(), found), TSSuccess);
    EXPECT_EQ(found, a);

    // Preloaded with b, so the check below shows that a failed lookup leaves the output pointer
    // alone.
    Mask::HandlePointer untouched = b;
    QUuid const unknown = QUuid::createUuid();
    EXPECT_EQ(mask.GetHandle(unknown, untouched), TSMaskHandleNotFound);
    EXPECT_EQ(untouched, b);
    EXPECT_EQ(mask.RemoveHandle(unknown), TSMaskHandleNotFound);
    EXPECT_EQ(mask.Size(), 2u);

    EXPECT_EQ(mask.RemoveHandle(b->Id()), TSSuccess);
    EXPECT_EQ(HandleIds(mask), (std::vector<QUuid> {a->Id()}));
    mask.SetFeather(5);
    // Clear removes only the handles; the feather stays at 5.
    mask.Clear();
    EXPECT_EQ(mask.Size(), 0u);
    EXPECT_EQ(mask.Feather(), 5);
}

TEST(MaskTest, WritesAttributesAndChildrenInFixedOrder)
{
    Mask mask(QStringLiteral("Mask <1>"), false, true, true, true, 12, 0.5f, 2.0f);
    mask.Add(std::make_shared<MaskHandle>(QPointF(120.5, 300)));
    TSerr status = TSContentError;
    // The name goes in a CDATA section, so its '<' stays literal. Flags are written as 0 or 1, in
    // a fixed order of attributes and then children.
    EXPECT_EQ(Write(mask, status),
              "<mask isRemove=\"0\" isInverted=\"1\" isClosed=\"1\" isEnabled=\"1\">"
              "<maskName><![CDATA[Mask <1>]]></maskName><feather>12</feather><scale>0.5</scale><zoom>2</zoom>"
              "<handleList><handle><type>0</type><positionX>120.5</positionX><positionY>300</positionY></handle>"
              "</handleList></mask>");
    EXPECT_EQ(status, TSSuccess);
}

TEST(MaskTest, RoundTripKeepsValuesAndGivesNewIds)
{
    Mask source = MakeMask();
    // Scale and zoom come back with 7 significant digits: 0.123456789f loads as 0.1234568f and 1/3
    // as 0.3333333f.
    source.SetScale(0.123456789f);
    source.SetZoom(1.0f / 3.0f);

    test::ScopedGermanLocale german;
    TSerr status = TSContentError;
    test::ParsedXml parsed = Parse(Write(source, status));
    ASSERT_EQ(status, TSSuccess);
    Mask loaded;
    ASSERT_EQ(loaded.LoadFromXml(parsed.root), TSSuccess);

    // The mask id is compared, so the loaded mask with its new id is unequal even though the
    // values match.
    EXPECT_NE(loaded, source); // new ids
    EXPECT_NE(loaded.Id(), source.Id());
    EXPECT_EQ(loaded.MaskName(), source.MaskName());
    EXPECT_EQ(loaded.IsRemove(), source.IsRemove());
    EXPECT_EQ(loaded.IsInverted(), source.IsInverted());
    EXPECT_EQ(loaded.IsClosed(), source.IsClosed());
    EXPECT_EQ(loaded.IsEnabled(), source.IsEnabled());
    EXPECT_EQ(loaded.Feather(), source.Feather());
    EXPECT_EQ(loaded.Scale(), 0.1234568f);
    EXPECT_EQ(loaded.Zoom(), 0.3333333f);
    ASSERT_EQ(loaded.Size(), source.Size());
    for (auto a = loaded.Begin(), b = source.Begin(); a != loaded.End(); ++a, ++b) {
        EXPECT_EQ((*a)->Type(), (*b)->Type());
        EXPECT_NE((*a)->Id(), (*b)->Id());
    }
    // Apart from the ids (and the 7-digit zoom) the paths are equal.
    Mask sameIds(source);
    sameIds.Clear();
    for (auto it = loaded.Begin(); it != loaded.End(); ++it)
        sameIds.Add(*it);
    sameIds.SetZoom(loaded.Zoom());
    Mask expected(source);
    expected.SetZoom(loaded.Zoom());
    EXPECT_EQ(sameIds, expected);
}

TEST(MaskTest, PathlessMasksLoad)
{
    TSerr status = TSContentError;
    test::ParsedXml written = Parse(Write(Mask(), status));
    Mask fromEmptyList;
    EXPECT_EQ(fromEmptyList.LoadFromXml(written.root), TSSuccess);
    EXPECT_EQ(fromEmptyList.Size(), 0u);

    // No handleList, with the children in reverse order, still loads with an empty path and an
    // empty name.
    test::ParsedXml noList = Parse(
        "<mask isRemove=\"1\" isInverted=\"0\" isClosed=\"0\" isEnabled=\"1\">"
        "<zoom>1</zoom><scale>1</scale><feather>0</feather><maskName/></mask>");
    Mask fromNoList;
    EXPECT_EQ(fromNoList.LoadFromXml(noList.root), TSSuccess);
    EXPECT_EQ(fromNoList.Size(), 0u);
    EXPECT_TRUE(fromNoList.MaskName().isEmpty());
}

QString MaskXml(QString const& attributes, QString const& children, QString const& handles)
{
    return "<mask " + attributes + ">" + children + "<handleList>" + handles + "</handleList></mask>";
}

TEST(MaskTest, LoadFailuresGiveStatusAndMessage)
{
    QString const attributes = "isRemove=\"1\" isInverted=\"0\" isClosed=\"1\" isEnabled=\"1\"";
    QString const children = "<maskName><![CDATA[m]]></maskName><feather>3</feather><scale>1</scale><zoom>1</zoom>";
    QString const corner = "<handle><type>0</type><positionX>1</positionX><positionY>2</positionY></handle>";
    struct Case {
        QString xml;
        char const* message;
    };
    // Flags must be numeric, so "true" and empty text fail. A handle with no type, an out-of-range
    // type, and a handle that lacks a coordinate each give their own message. For the handle with
    // a missing coordinate, the message is a general mask message, not the handle's own.
    Case const cases[] = {
        {MaskXml("isRemove=\"1\" isInverted=\"0\" isEnabled=\"1\"", children, corner), "isClosed Attribute is missing"},
        {MaskXml("isRemove=\"true\" isInverted=\"0\" isClosed=\"1\" isEnabled=\"1\"", children, corner),
         "isRemove data is corrupted, lexical cast failure."},
        {MaskXml("isRemove=\"1\" isInverted=\"\" isClosed=\"1\" isEnabled=\"1\"", children, corner),
         "isInverted data is corrupted, lexical cast failure."},
        {MaskXml(attributes, "<feather>3</feather><scale>1</scale><zoom>1</zoom>", corner), "maskName Tag is missing"},
        {MaskXml(attributes, "<maskName/><feather> 3</feather><scale>1</scale><zoom>1</zoom>", corner),
         "feather data is corrupted, lexical cast failure."},
        {MaskXml(attributes, "<maskName/><feather>3</feather><scale>1</scale>", corner), "zoom Tag is missing"},
        {MaskXml(attributes, "<maskName/><feather>3</feather><scale></scale><zoom>1</zoom>", corner),
         "scale data is corrupted, lexical cast failure."},
        {MaskXml(attributes, children, "<handle><positionX>1</positionX><positionY>2</positionY></handle>"),
         "type Tag is missing"},
        {MaskXml(attributes, children,
                 "<handle><type>3</type><positionX>1</positionX><positionY>2</positionY></handle>"),
         "Mask handle type is invalid"},
        {MaskXml(attributes, children, corner + "<handle><type>1</type><positionX>1</positionX><positionY>2</positionY>"
                                                "<controlPositionX>0</controlPositionX></handle>"),
         "Cannot load mask handle"},
        // Everything after the first handle is read as a handle.
        {MaskXml(attributes, children, corner + "<note/>"), "type Tag is missing"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        test::ParsedXml parsed = Parse(c.xml);
        TestableMask mask;
        ExpectXmlFailure([&] { mask.ReadXml(parsed.root); }, TSContentError, c.message);
        Mask viaStatus;
        // Every case also makes LoadFromXml return TSContentError.
        EXPECT_EQ(viaStatus.LoadFromXml(parsed.root), TSContentError);
    }
}

TEST(MaskTest, FailedLoadKeepsWhatWasReadBeforeTheFault)
{
    test::ParsedXml parsed = Parse(
        "<mask isRemove=\"0\" isInverted=\"1\" isClosed=\"1\" isEnabled=\"0\">"
        "<maskName>kept</maskName><feather>4</feather><scale>2</scale><zoom>3</zoom><handleList>"
        "<skipped/><handle><type>0</type><positionX>1</positionX><positionY>2</positionY></handle>"
        "<handle><type>7</type></handle></handleList></mask>");
    Mask mask;
    // Attributes, children and handles read before the bad type 7 stay set. The <skipped/> element
    // before the first handle is ignored, which leaves exactly one handle.
    EXPECT_EQ(mask.LoadFromXml(parsed.root), TSContentError);
    EXPECT_EQ(mask.MaskName(), "kept");
    EXPECT_FALSE(mask.IsRemove());
    EXPECT_EQ(mask.Zoom(), 3.0f);
    ASSERT_EQ(mask.Size(), 1u);
    EXPECT_EQ(mask.Begin()->get()->Position(), QPointF(1, 2));
}

TEST(MaskTest, HandleThatCannotBeWrittenFailsTheMask)
{
    Mask mask = MakeMask();
    // A NaN coordinate cannot be written, so the whole mask reports TSWriteError.
    mask.Add(std::make_shared<MaskHandle>(QPointF(std::numeric_limits<double>::quiet_NaN(), 0)));
    TSerr status = TSSuccess;
    Write(mask, status);
    EXPECT_EQ(status, TSWriteError);
}

} // namespace
} // namespace tsr::app
