// The silhouette item's colour element: what it accepts, what a failure leaves, and that the
// colour's alpha is neither saved nor read.

#include "Modules/App/Model/Items/Filters/SilhouetteFilterItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;

// The element's collapsed and enabled attributes are the opposite of the flags each test sets
// before loading, so a load that reads them leaves the item enabled and expanded.
QString Silhouette(QString const& color)
{
    return QStringLiteral(R"(<silhouetteFilterItem collapsed="0" enabled="1">%1</silhouetteFilterItem>)").arg(color);
}

// Every item starts as colour (9, 9, 9), disabled and collapsed. The rows show what a failure
// leaves. A missing element, a missing attribute or a component that is not a number leave the old
// colour. A component outside 0 to 255, such as 256 or -1, leaves an invalid colour. The flags
// change even when the colour fails.
TEST(SilhouetteFilterItem, ColourElementOutcomes)
{
    struct Row {
        std::string name;
        QString color;
        std::string message; // empty: the load succeeds
        bool validAfter;
        QColor held; // when valid
    };
    std::vector<Row> const rows = {
        {"Colour", R"(<color red="255" green="0" blue="17"/>)", "", true, QColor(255, 0, 17)},
        {"ExtraTextAndAttributesIgnored", R"(<color alpha="3" blue="3" green="2" red="1">x</color>)", "", true,
         QColor(1, 2, 3)},
        {"FirstColourCounts", R"(<color red="1" green="2" blue="3"/><color red="4" green="5" blue="6"/>)", "", true,
         QColor(1, 2, 3)},
        {"Missing", "<colour/>", "Silhouette color element is missing", true, QColor(9, 9, 9)},
        {"BlueMissing", R"(<color red="1" green="2"/>)", "blue Attribute is missing", true, QColor(9, 9, 9)},
        {"GreenNotANumber", R"(<color red="1" green="x" blue="3"/>)",
         "green data is corrupted, lexical cast failure.", true, QColor(9, 9, 9)},
        {"Red256", R"(<color red="256" green="2" blue="3"/>)", "Invalid silhouette color", false, QColor()},
        {"RedNegative", R"(<color red="-1" green="2" blue="3"/>)", "Invalid silhouette color", false, QColor()},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        SilhouetteFilterItem item(QColor(9, 9, 9));
        item.SetEnabled(false);
        item.SetCollapsed(true);
        QString const xml = Silhouette(row.color);
        EXPECT_EQ(Load(item, xml), row.message.empty() ? TSSuccess : TSContentError);
        EXPECT_TRUE(item.IsEnabled());
        EXPECT_FALSE(item.IsCollapsed());
        EXPECT_EQ(item.Color().isValid(), row.validAfter);
        if (row.validAfter) {
            EXPECT_EQ(item.Color(), row.held);
        }
        // The row's own item has already been changed by its load, so a fresh item is used to
        // check the exact message.
        if (!row.message.empty()) {
            SilhouetteFilterItem fresh;
            ExpectReadFailure(fresh, xml, row.message);
        }
    }
}

TEST(SilhouetteFilterItem, AlphaIsNeitherSavedNorRead)
{
    // In memory the colour keeps alpha 128, but the written element carries only red, green and
    // blue, so the loaded colour is the opaque (10, 20, 30).
    SilhouetteFilterItem item(QColor(10, 20, 30, 128));
    EXPECT_EQ(item.Color().alpha(), 128);
    QString const xml = Write(item);
    EXPECT_EQ(xml, Silhouette(R"(<color red="10" green="20" blue="30"/>)"));

    SilhouetteFilterItem loaded;
    ASSERT_EQ(Load(loaded, xml), TSSuccess);
    EXPECT_EQ(loaded.Color(), QColor(10, 20, 30));

    // A clone keeps the whole colour, alpha included.
    std::vector<std::shared_ptr<AbstractFilterItem>> items;
    item.CopyToVector(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<SilhouetteFilterItem&>(*items[0]).Color(), QColor(10, 20, 30, 128));
}

} // namespace
} // namespace tsr::app
