/*
 * Checks that loading a fit transform item accepts only the fit codes in the table. Any other
 * code, or unreadable text, gives a content error with a fixed message and leaves the fit as
 * constructed. A missing enabled attribute fails before any field is stored.
 */
#include "Modules/App/Model/Items/FitTransformItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace itemtest;

TEST(FitTransformItem, FitModeIsChecked)
{
    struct Row {
        QString fit;
        std::string message;
        FitTo held;
    };
    // Each row holds the fit text, the expected error message (empty for success) and the fit
    // afterwards. Failing rows expect FitToBackground because that is the value the item is built
    // with.
    Row const rows[] = {
        {"0", "", FitToCanvas},
        {"2", "", FitToForeground},
        {"3", "", FitNone},
        {"4", "m_fit is invalid", FitToBackground},
        {"-1", "m_fit is invalid", FitToBackground},
        {"", "fit data is corrupted, lexical cast failure.", FitToBackground},
    };
    for (Row const& row : rows) {
        QString const xml =
            QStringLiteral(R"(<fitTransformItem enabled="0" collapsed="1"><fit>%1</fit></fitTransformItem>)")
                .arg(row.fit);
        FitTransformItem item(FitToBackground);
        EXPECT_EQ(Load(item, xml), row.message.empty() ? TSSuccess : TSContentError) << row.fit.toStdString();
        EXPECT_EQ(item.Fit(), row.held) << row.fit.toStdString();
        // Enabled and collapsed are checked in every row, so the attributes are stored even when
        // the fit is then rejected.
        EXPECT_FALSE(item.IsEnabled());
        EXPECT_TRUE(item.IsCollapsed());
        if (!row.message.empty()) {
            FitTransformItem fresh;
            ExpectReadFailure(fresh, xml, row.message);
        }
    }
}

TEST(FitTransformItem, MissingEnabledFailsBeforeAnythingIsStored)
{
    FitTransformItem item;
    ExpectReadFailure(item, R"(<fitTransformItem collapsed="1"><fit>0</fit></fitTransformItem>)",
                      "enabled Attribute is missing");
    // All three stay at a default item's values: enabled, not collapsed, FitNone.
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_FALSE(item.IsCollapsed());
    EXPECT_EQ(item.Fit(), FitNone);
}

} // namespace
} // namespace tsr::app
