// The shadow cast item's own element: the quadrilateral first, the forgiving shape, the colour
// element, and what a failed load leaves behind.

#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using kvn::maths::KvPoint2F;
using kvn::maths::KvQuadF;

// Corner coordinates appear in the order the item writes them, top left, top right, bottom right
// and bottom left, each as x then y.
QString const kQuad = R"(<shadowQuad><topLeftX>10</topLeftX><topLeftY>20</topLeftY><topRightX>300</topRightX>)"
                      R"(<topRightY>20</topRightY><bottomRightX>310</bottomRightX><bottomRightY>400</bottomRightY>)"
                      R"(<bottomLeftX>0</bottomLeftX><bottomLeftY>410</bottomLeftY></shadowQuad>)";
// A null quadrilateral writes all eight coordinates as zero.
QString const kDefaultQuad =
    R"(<shadowQuad><topLeftX>0</topLeftX><topLeftY>0</topLeftY><topRightX>0</topRightX><topRightY>0</topRightY>)"
    R"(<bottomRightX>0</bottomRightX><bottomRightY>0</bottomRightY><bottomLeftX>0</bottomLeftX>)"
    R"(<bottomLeftY>0</bottomLeftY></shadowQuad>)";

// Wraps child elements in the item's own element with the given attributes; the default flags mean
// enabled and not collapsed.
QString Shadow(QString const& children, QString const& flags = R"(collapsed="0" enabled="1")")
{
    return QStringLiteral("<shadowCastFilterItem %1>%2</shadowCastFilterItem>").arg(flags, children);
}

QString Rest(QString const& shape, QString const& color = R"(<color red="1" green="2" blue="3"/>)")
{
    // Builds every child that follows the quadrilateral, in saved order; an empty shape or colour
    // argument leaves that element out.
    return shape + "<blur>7</blur><transparency>0.25</transparency><blendMode>42</blendMode>" + color;
}

TEST(ShadowCastFilterItem, Defaults)
{
    ShadowCastFilterItem const item;
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_TRUE(item.IsCollapsed());
    EXPECT_EQ(item.Shape(), ShadowCastRight);
    EXPECT_EQ(item.Blur(), 20u);
    EXPECT_EQ(item.Transparency(), 0.0);
    EXPECT_EQ(item.Color(), QColor(0, 0, 0));
    EXPECT_EQ(item.BlendMode(), kvn::image::BlendNormal);
    EXPECT_TRUE(item.ShadowQuad().IsNull());
}

TEST(ShadowCastFilterItem, CornersAreWrittenInOrderAndReadBackInPlace)
{
    ShadowCastFilterItem item;
    item.SetEnabled(true);
    item.SetCollapsed(false);
    item.SetShadowQuad(KvQuadF(KvPoint2F(10, 20), KvPoint2F(300, 20), KvPoint2F(310, 400), KvPoint2F(0, 410)));
    item.SetShape(ShadowCastDrop);
    item.SetBlur(7);
    item.SetTransparency(0.25);
    item.SetBlendMode(static_cast<kvn::image::KvBlendMode>(42));
    // The colour's alpha of 128 is not part of the saved element, which holds only red, green and
    // blue.
    item.SetColor(QColor(1, 2, 3, 128));

    // Shape 2 is what ShadowCastDrop writes.
    QString const xml = Shadow(kQuad + Rest("<shape>2</shape>"));
    EXPECT_EQ(Write(item), xml);

    ShadowCastFilterItem loaded;
    ASSERT_EQ(Load(loaded, xml), TSSuccess);
    EXPECT_EQ(loaded.ShadowQuad(), item.ShadowQuad());
    EXPECT_EQ(loaded.ShadowQuad().BottomLeft(), KvPoint2F(0, 410));
    EXPECT_EQ(loaded.Color(), QColor(1, 2, 3));
    // The loaded colour is opaque because no alpha was saved.
    EXPECT_EQ(loaded.Color().alpha(), 255);
    EXPECT_EQ(loaded.BlendMode(), 42);
    // Writing the loaded item reproduces the same text exactly, so no value is lost or reordered.
    EXPECT_EQ(Write(loaded), xml);
}

// Loader outcomes: the status, the message, and what the item holds afterwards (written out so
// that every saved field is compared). The item starts from the default constructor.
TEST(ShadowCastFilterItem, LoadOutcomes)
{
    QString const flags = R"(collapsed="0" enabled="1")";
    QString const color = R"(<color red="1" green="2" blue="3"/>)";
    // Every value after the flags is at its default: this is what the item holds when loading
    // fails at the quadrilateral.
    QString const defaultsAfterFlags =
        kDefaultQuad + R"(<shape>0</shape><blur>20</blur><transparency>0</transparency><blendMode>9</blendMode>)"
                       R"(<color red="0" green="0" blue="0"/>)";
    QString quadWithoutLast = kQuad;
    quadWithoutLast.replace("<bottomLeftY>410</bottomLeftY>", "");

    struct Row {
        std::string name;
        QString children;
        std::string message; // empty: the load succeeds
        QString heldAfter;   // children held afterwards
    };
    // Shape is read leniently: a missing, empty or non-numeric shape gives 0 with success, and an
    // unknown 9 is kept as is. The other failures return TSContentError; the item keeps the values
    // read before the failing element and holds defaults for the rest.
    std::vector<Row> const rows = {
        {"ShapeMissing", kQuad + Rest(""), "", kQuad + Rest("<shape>0</shape>")},
        {"ShapeNotANumber", kQuad + Rest("<shape>abc</shape>"), "", kQuad + Rest("<shape>0</shape>")},
        {"ShapeEmpty", kQuad + Rest("<shape></shape>"), "", kQuad + Rest("<shape>0</shape>")},
        {"ShapeUnknownKept", kQuad + Rest("<shape>9</shape>"), "", kQuad + Rest("<shape>9</shape>")},
        {"QuadMissing", Rest("<shape>1</shape>"), "Shadow Cast quad element is missing", defaultsAfterFlags},
        {"QuadCornerMissing", quadWithoutLast + Rest("<shape>1</shape>"), "bottomLeftY Tag is missing",
         defaultsAfterFlags},
        {"ColorMissing", kQuad + Rest("<shape>1</shape>", ""), "Shadow Cast color element is missing",
         kQuad + Rest("<shape>1</shape>", R"(<color red="0" green="0" blue="0"/>)")},
        {"BlueMissing", kQuad + Rest("<shape>1</shape>", R"(<color red="1" green="2"/>)"),
         "blue Attribute is missing", kQuad + Rest("<shape>1</shape>", R"(<color red="0" green="0" blue="0"/>)")},
        {"BlurNegative", kQuad + "<shape>1</shape><blur>-1</blur>" + color,
         "blur data is corrupted, lexical cast failure.",
         kQuad + R"(<shape>1</shape><blur>20</blur><transparency>0</transparency><blendMode>9</blendMode>)"
                 R"(<color red="0" green="0" blue="0"/>)"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QString const xml = Shadow(row.children, flags);
        ShadowCastFilterItem item;
        // The expected status depends only on whether the row names a message.
        EXPECT_EQ(Load(item, xml), row.message.empty() ? TSSuccess : TSContentError);
        EXPECT_EQ(Write(item), Shadow(row.heldAfter, flags));
        // A second, untouched item checks the reported message, so the state left by the first
        // load cannot affect it.
        if (!row.message.empty()) {
            ShadowCastFilterItem fresh;
            ExpectReadFailure(fresh, xml, row.message);
        }
    }
}

// A component out of range leaves the invalid colour behind once every other value is stored.
TEST(ShadowCastFilterItem, ColourOutOfRangeLeavesTheInvalidColour)
{
    // 256 lies above and -1 below the range from 0 to 255 of a colour component.
    for (QString const red : {"256", "-1"}) {
        SCOPED_TRACE(red.toStdString());
        QString const xml =
            Shadow(kQuad + Rest("<shape>3</shape>", QStringLiteral(R"(<color red="%1" green="2" blue="3"/>)")
                                                        .arg(red)));
        ShadowCastFilterItem item;
        item.SetColor(QColor(9, 9, 9));
        EXPECT_EQ(Load(item, xml), TSContentError);
        // The preset 9, 9, 9 is replaced by an invalid colour rather than kept, while shape 3
        // (ShadowCastForward), blend mode 42 and the corners were all stored before the error.
        EXPECT_FALSE(item.Color().isValid());
        EXPECT_EQ(item.Shape(), ShadowCastForward);
        EXPECT_EQ(item.BlendMode(), 42);
        EXPECT_EQ(item.ShadowQuad().TopRight(), KvPoint2F(300, 20));

        ShadowCastFilterItem fresh;
        ExpectReadFailure(fresh, xml, "Invalid shadow cast color");
    }
}

TEST(ShadowCastFilterItem, CloneOwnsItsQuadrilateral)
{
    ShadowCastFilterItem item;
    item.SetShadowQuad(KvQuadF(KvPoint2F(1, 2), KvPoint2F(3, 4), KvPoint2F(5, 6), KvPoint2F(7, 8)));
    item.SetColor(QColor(10, 20, 30, 40));
    std::vector<std::shared_ptr<AbstractFilterItem>> items;
    // CopyToVector appends a clone of the item, and the clone keeps the same Id.
    item.CopyToVector(items);
    ASSERT_EQ(items.size(), 1u);
    auto& clone = static_cast<ShadowCastFilterItem&>(*items[0]);
    EXPECT_EQ(clone.Id(), item.Id());
    EXPECT_EQ(clone.ShadowQuad(), item.ShadowQuad());
    // The clone keeps the alpha of 40, which saving would drop.
    EXPECT_EQ(clone.Color(), QColor(10, 20, 30, 40));

    clone.SetShadowQuad(KvQuadF(KvPoint2F(0, 0), KvPoint2F(3, 4), KvPoint2F(5, 6), KvPoint2F(7, 8)));
    // Changing the clone's corner leaves the original's at (1, 2), so the two do not share one
    // quadrilateral.
    EXPECT_EQ(item.ShadowQuad().TopLeft(), KvPoint2F(1, 2));
}

} // namespace
} // namespace tsr::app
