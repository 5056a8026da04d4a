/*
 * Checks the three handle kinds (corner, one control point, two control points): what the
 * constructors store, how equality treats coordinates, the exact XML each kind writes, and how
 * loading reads it back. Round trips run Write, then Parse, then LoadFromXml, and every load gives
 * the handle a new id. Failures are checked two ways. LoadFromXml reports only a status. The
 * protected ReadXml, reached through the Testable subclasses, raises a status and message that
 * ExpectXmlFailure inspects.
 */
#include "Modules/App/Model/Masks/DualControlMaskHandle.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MonoControlMaskHandle.h"

#include "MaskTextTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace tsr::app {
namespace {

using test::ExpectXmlFailure;
using test::Parse;
using test::Write;

// Re-exports the protected ReadXml so the message tests can call it directly instead of going
// through LoadFromXml.
struct TestableMaskHandle : MaskHandle {
    using MaskHandle::ReadXml;
};
struct TestableDualControlMaskHandle : DualControlMaskHandle {
    using DualControlMaskHandle::ReadXml;
};

// A quiet NaN, used to show that a NaN coordinate makes two handles unequal, even a handle
// compared with itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MaskHandleTest, ConstructorsGiveKindsPositionsOffsetsAndFreshIds)
{
    MaskHandle const corner(QPointF(1, 2));
    MonoControlMaskHandle const mono(QPointF(3, 4), QPointF(5, 6));
    DualControlMaskHandle const dual(QPointF(7, 8), QPointF(9, 10), QPointF(11, 12));
    EXPECT_EQ(corner.Type(), MaskHandleCorner);
    EXPECT_EQ(mono.Type(), MaskHandleMonoControl);
    EXPECT_EQ(dual.Type(), MaskHandleDualControl);
    EXPECT_EQ(corner.Position(), QPointF(1, 2));
    EXPECT_EQ(mono.ControlPosition(), QPointF(5, 6));
    EXPECT_EQ(dual.LeftControlPosition(), QPointF(9, 10));
    EXPECT_EQ(dual.RightControlPosition(), QPointF(11, 12));
    EXPECT_EQ(MaskHandle().Position(), QPointF(0, 0));
    EXPECT_FALSE(corner.Id().isNull());
    // Each construction draws its own id, so two default handles at the same origin still differ
    // in id.
    EXPECT_NE(MaskHandle().Id(), MaskHandle().Id());
}

TEST(MaskHandleTest, EqualityComparesPointsWithinAbsoluteToleranceAndIgnoresIds)
{
    struct Case {
        QPointF a;
        QPointF b;
        bool equal;
    };
    // The tolerance lies between 1e-13 and 1e-11: a shift of 1e-13 compares equal and a shift of
    // 1e-11 does not. A double near 5000 can still hold a 1e-9 step, so that case really tests the
    // comparison.
    Case const cases[] = {
        {{1.0, 2.0}, {1.0, 2.0}, true},
        {{1.0, 2.0}, {1.0 + 1e-13, 2.0}, true},
        {{1.0, 2.0}, {1.0 + 1e-11, 2.0}, false},
        {{1.0, 2.0}, {1.0, 2.0 - 1e-11}, false},
        // The tolerance does not grow with the magnitude.
        {{5000.0, 2.0}, {5000.0 + 1e-9, 2.0}, false},
        {{kNaN, 2.0}, {kNaN, 2.0}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x() << "," << c.a.y() << " vs " << c.b.x() << "," << c.b.y());
        // The same point pair is fed into every place equality checks: the corner position, the
        // single control, and each of the two dual controls.
        EXPECT_EQ(MaskHandle(c.a) == MaskHandle(c.b), c.equal);
        EXPECT_EQ(MaskHandle(c.a) != MaskHandle(c.b), !c.equal);
        EXPECT_EQ(MonoControlMaskHandle({0, 0}, c.a) == MonoControlMaskHandle({0, 0}, c.b), c.equal);
        EXPECT_EQ(DualControlMaskHandle({0, 0}, {0, 0}, c.a) == DualControlMaskHandle({0, 0}, {0, 0}, c.b), c.equal);
        EXPECT_EQ(DualControlMaskHandle({0, 0}, c.a, {0, 0}) == DualControlMaskHandle({0, 0}, c.b, {0, 0}), c.equal);
    }
    MaskHandle const withNaN(QPointF(kNaN, 0));
    // Comparing a handle with itself still runs the coordinate test, so identity alone does not
    // make it equal.
    EXPECT_FALSE(withNaN == withNaN);
}

TEST(MaskHandleTest, WritesChildrenInFixedOrder)
{
    // Status starts as a failure value, so the check after Write proves Write set TSSuccess.
    TSerr status = TSContentError;
    EXPECT_EQ(Write(MaskHandle(QPointF(120.5, 300)), status),
              "<handle><type>0</type><positionX>120.5</positionX><positionY>300</positionY></handle>");
    EXPECT_EQ(status, TSSuccess);

    EXPECT_EQ(Write(MonoControlMaskHandle(QPointF(1, 2), QPointF(-3, 0.25)), status),
              "<handle><type>1</type><positionX>1</positionX><positionY>2</positionY>"
              "<controlPositionX>-3</controlPositionX><controlPositionY>0.25</controlPositionY></handle>");
    EXPECT_EQ(status, TSSuccess);

    // The expected text fixes the number format as well: whole values carry no decimals and 1e-05
    // appears in exponent form.
    EXPECT_EQ(Write(DualControlMaskHandle(QPointF(1, 2), QPointF(3, 4), QPointF(5, 1e-05)), status),
              "<handle><type>2</type><positionX>1</positionX><positionY>2</positionY>"
              "<leftControlPositionX>3</leftControlPositionX><leftControlPositionY>4</leftControlPositionY>"
              "<rightControlPositionX>5</rightControlPositionX><rightControlPositionY>1e-05</rightControlPositionY>"
              "</handle>");
    EXPECT_EQ(status, TSSuccess);
}

TEST(MaskHandleTest, RoundTripKeepsKindAndCoordinatesAndGivesNewId)
{
    // Each value needs many significant digits, so the exact checks below pass only if the written
    // text keeps every bit of each double.
    QPointF const a(1.0 / 3.0, -123456.7890123456);
    QPointF const b(0.1, 1e-7);
    QPointF const c(9.999999999999999e15, -2.5);

    // An ASSERT inside the lambda returns only from the lambda, so the checks after each call
    // still run.
    auto roundTrip = [](auto const& source, auto& target) {
        TSerr status = TSContentError;
        test::ParsedXml parsed = Parse(Write(source, status));
        ASSERT_EQ(status, TSSuccess);
        ASSERT_EQ(target.LoadFromXml(parsed.root), TSSuccess);
        EXPECT_NE(target.Id(), source.Id());
    };

    MaskHandle corner;
    roundTrip(MaskHandle(a), corner);
    EXPECT_EQ(corner.Position().x(), a.x());
    EXPECT_EQ(corner.Position().y(), a.y());

    MonoControlMaskHandle mono;
    roundTrip(MonoControlMaskHandle(b, c), mono);
    EXPECT_TRUE(mono == MonoControlMaskHandle(b, c));

    // The dual handle is both written and read under a locale whose decimal mark is a comma, and
    // its values must still come back exactly.
    test::ScopedGermanLocale german;
    DualControlMaskHandle dual;
    roundTrip(DualControlMaskHandle(c, a, b), dual);
    EXPECT_EQ(dual.Position().x(), c.x());
    EXPECT_EQ(dual.LeftControlPosition().x(), a.x());
    EXPECT_EQ(dual.RightControlPosition().y(), b.y());
}

// The children are shuffled and an unknown <extra> is present. Loading looks each child up by name
// and ignores the rest, so the handle still matches.
TEST(MaskHandleTest, LoadFindsChildrenByNameWhateverTheirOrder)
{
    test::ParsedXml parsed = Parse(
        "<handle><extra>x</extra><rightControlPositionY>8</rightControlPositionY><positionY>2</positionY>"
        "<leftControlPositionX>5</leftControlPositionX><rightControlPositionX>7</rightControlPositionX>"
        "<positionX>1</positionX><leftControlPositionY>6</leftControlPositionY><type>2</type></handle>");
    DualControlMaskHandle handle;
    ASSERT_EQ(handle.LoadFromXml(parsed.root), TSSuccess);
    EXPECT_TRUE(handle == DualControlMaskHandle(QPointF(1, 2), QPointF(5, 6), QPointF(7, 8)));
}

// Coordinates are stored in pairs. A pair is set only when both of its values were read, and pairs
// finished before the fault stay set. A failed load also keeps the old id.
TEST(MaskHandleTest, FailedLoadKeepsPairsNotFullyRead)
{
    {
        test::ParsedXml parsed = Parse("<handle><type>0</type><positionX>5</positionX></handle>");
        MaskHandle handle(QPointF(7, 8));
        QUuid const id = handle.Id();
        EXPECT_EQ(handle.LoadFromXml(parsed.root), TSContentError);
        EXPECT_EQ(handle.Position(), QPointF(7, 8));
        EXPECT_EQ(handle.Id(), id);
    }
    {
        test::ParsedXml parsed = Parse(
            "<handle><type>2</type><positionX>1</positionX><positionY>2</positionY>"
            "<leftControlPositionX>3</leftControlPositionX><leftControlPositionY>4</leftControlPositionY>"
            "<rightControlPositionX>5</rightControlPositionX></handle>");
        // The right control starts at (-1, -1), which shows that the failed load never touched it.
        DualControlMaskHandle handle(QPointF(0, 0), QPointF(0, 0), QPointF(-1, -1));
        EXPECT_EQ(handle.LoadFromXml(parsed.root), TSContentError);
        EXPECT_EQ(handle.Position(), QPointF(1, 2));
        EXPECT_EQ(handle.LeftControlPosition(), QPointF(3, 4));
        EXPECT_EQ(handle.RightControlPosition(), QPointF(-1, -1));
    }
}

// ReadXml is called with no <type> child, so it does not read the type. A missing tag is named in
// the message, and a leading space, empty text or nan all count as corrupted data.
TEST(MaskHandleTest, LoadFailuresCarryTheValueMessages)
{
    struct Case {
        char const* xml;
        char const* message;
    };
    Case const cases[] = {
        {"<handle><positionX>1</positionX></handle>", "positionY Tag is missing"},
        {"<handle><positionX> 1</positionX><positionY>2</positionY></handle>",
         "positionX data is corrupted, lexical cast failure."},
        {"<handle><positionX>1</positionX><positionY></positionY></handle>",
         "positionY data is corrupted, lexical cast failure."},
        {"<handle><positionX>nan</positionX><positionY>2</positionY></handle>",
         "positionX data is corrupted, lexical cast failure."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml);
        test::ParsedXml parsed = Parse(c.xml);
        TestableMaskHandle handle;
        ExpectXmlFailure([&] { handle.ReadXml(parsed.root); }, TSContentError, c.message);
    }
    // Only rightControlPositionY is present and the message names the X tag, so the X of each pair
    // is read before its Y.
    test::ParsedXml parsed = Parse(
        "<handle><positionX>1</positionX><positionY>2</positionY><leftControlPositionX>3</leftControlPositionX>"
        "<leftControlPositionY>4</leftControlPositionY><rightControlPositionY>5</rightControlPositionY></handle>");
    TestableDualControlMaskHandle dual;
    ExpectXmlFailure([&] { dual.ReadXml(parsed.root); }, TSContentError, "rightControlPositionX Tag is missing");
}

// Infinity has no accepted text form, so Write reports TSWriteError. Status starts as TSSuccess to
// prove Write changed it.
TEST(MaskHandleTest, WritingAValueWithoutTextFormFails)
{
    TSerr status = TSSuccess;
    Write(MonoControlMaskHandle(QPointF(1, 2), QPointF(std::numeric_limits<double>::infinity(), 0)), status);
    EXPECT_EQ(status, TSWriteError);
}

} // namespace
} // namespace tsr::app
