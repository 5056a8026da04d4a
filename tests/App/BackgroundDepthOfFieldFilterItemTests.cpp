// The background depth-of-field item's own element: the forgiving type, the origin element read
// whole or not at all, and what a failed load leaves behind.

#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;

QString DepthOfField(QString const& children)
{
    return QStringLiteral(R"(<backgroundDepthOfFieldFilterItem collapsed="0" enabled="1">%1)"
                          R"(</backgroundDepthOfFieldFilterItem>)")
        .arg(children);
}

QString const kOrigin = "<origin><x>-0.25</x><y>0.125</y></origin>";
QString const kDefaultOrigin = "<origin><x>0.5</x><y>0.5</y></origin>";
QString const kRest =
    "<angle>12.5</angle><blur>40</blur><spread>0.1</spread><range>0.2</range><transparency>0.3</transparency>";
QString const kDefaultRest =
    "<angle>90</angle><blur>20</blur><spread>0</spread><range>0.5</range><transparency>0</transparency>";

TEST(BackgroundDepthOfFieldFilterItem, LoadOutcomes)
{
    struct Row {
        std::string name;
        QString children;
        std::string message; // empty: the load succeeds
        QString heldAfter;   // children held afterwards
    };
    std::vector<Row> const rows = {
        {"Everything", "<type>1</type>" + kOrigin + kRest, "", "<type>1</type>" + kOrigin + kRest},
        {"TypeMissing", kOrigin + kRest, "", "<type>0</type>" + kOrigin + kRest},
        {"TypeNotANumber", "<type>abc</type>" + kOrigin + kRest, "", "<type>0</type>" + kOrigin + kRest},
        {"TypeUnknownKept", "<type>7</type>" + kOrigin + kRest, "", "<type>7</type>" + kOrigin + kRest},
        {"OriginMissing", "<type>1</type>" + kRest, "Depth of Field origin element is missing",
         "<type>1</type>" + kDefaultOrigin + kDefaultRest},
        {"OriginWithoutY", "<type>1</type><origin><x>0.1</x></origin>" + kRest, "y Tag is missing",
         "<type>1</type>" + kDefaultOrigin + kDefaultRest},
        {"BlurMissing", "<type>1</type>" + kOrigin + "<angle>12.5</angle><spread>0.1</spread>",
         "blur Tag is missing",
         "<type>1</type>" + kOrigin +
             "<angle>12.5</angle><blur>20</blur><spread>0</spread><range>0.5</range><transparency>0</transparency>"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QString const xml = DepthOfField(row.children);
        BackgroundDepthOfFieldFilterItem item;
        EXPECT_EQ(Load(item, xml), row.message.empty() ? TSSuccess : TSContentError);
        EXPECT_EQ(Write(item), DepthOfField(row.heldAfter));
        if (!row.message.empty()) {
            BackgroundDepthOfFieldFilterItem fresh;
            ExpectReadFailure(fresh, xml, row.message);
        }
    }
}

TEST(BackgroundDepthOfFieldFilterItem, CloneOwnsItsOrigin)
{
    BackgroundDepthOfFieldFilterItem item;
    item.SetOrigin(QPointF(0.1, 0.2));
    std::vector<std::shared_ptr<AbstractFilterItem>> items;
    item.CopyToVector(items);
    ASSERT_EQ(items.size(), 1u);
    auto& clone = static_cast<BackgroundDepthOfFieldFilterItem&>(*items[0]);
    EXPECT_EQ(clone.Id(), item.Id());
    EXPECT_EQ(clone.Origin(), QPointF(0.1, 0.2));
    clone.SetOrigin(QPointF(0.3, 0.4));
    EXPECT_EQ(item.Origin(), QPointF(0.1, 0.2));
}

} // namespace
} // namespace tsr::app
