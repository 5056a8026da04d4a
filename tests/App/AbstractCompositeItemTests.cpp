// Effect items: their loader checks, and how each queues its effect on a real processor.

#include "Modules/App/Model/Items/BleachBypassCompositeItem.h"
#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/SoftFocusCompositeItem.h"
#include "Modules/App/Model/Items/ThreeStripColorCompositeItem.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"
#include "Modules/App/Model/Items/VignetteCompositeItem.h"

#include "App/RenderItemTestSupport.h"

#include "KvMaths/KvRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;

// Loader checks: the status, the message, and what the item holds afterwards (written out, so
// that every saved field is compared).
struct LoadCase {
    std::string name;
    std::function<std::shared_ptr<AbstractCompositeItem>()> make;
    QString xml;
    std::string message; // empty: the load succeeds
    QString heldAfter;
};

template <typename T>
std::function<std::shared_ptr<AbstractCompositeItem>()> Make()
{
    return [] { return std::make_shared<T>(); };
}

QString Vignette(QString const& color, QString const& type, QString const& shape = "1 1 0.4 1 1")
{
    QStringList const s = shape.split(' ');
    return QStringLiteral(R"(<vignetteCompositeItem collapsed="0" enabled="1">%1<type>%2</type>)"
                          R"(<horizontalStretch>%3</horizontalStretch><verticalStretch>%4</verticalStretch>)"
                          R"(<softness>%5</softness><curvature>%6</curvature><opacity>%7</opacity>)"
                          R"(</vignetteCompositeItem>)")
        .arg(color, type, s[0], s[1], s[2], s[3], s[4]);
}

QString Tint(QString const& type, QString const& strength)
{
    return QStringLiteral(R"(<tintCompositeItem collapsed="0" enabled="1"><type>%1</type><strength>%2</strength>)"
                          R"(</tintCompositeItem>)")
        .arg(type, strength);
}

QString SoftFocus(QString const& children)
{
    return QStringLiteral(R"(<softFocusCompositeItem collapsed="0" enabled="0">%1</softFocusCompositeItem>)")
        .arg(children);
}

QString DepthOfField(QString const& type, QString const& origin, QString const& angle = "<angle>45</angle>")
{
    return QStringLiteral(R"(<depthOfFieldCompositeItem collapsed="0" enabled="1">%1%2%3<blur>8</blur>)"
                          R"(<spread>0.1</spread><range>0.2</range><transparency>0.3</transparency>)"
                          R"(</depthOfFieldCompositeItem>)")
        .arg(type, origin, angle);
}

std::function<std::shared_ptr<AbstractCompositeItem>()> RadialDepthOfField()
{
    return [] {
        auto item = std::make_shared<DepthOfFieldCompositeItem>();
        item->SetDOFType(static_cast<kvn::image::KvDepthOfFieldType>(1));
        return item;
    };
}

QString const kBlack = R"(<color red="0" green="0" blue="0"/>)";
QString const kTeal = R"(<color red="10" green="200" blue="255"/>)";
QString const kOrigin = "<origin><x>-0.25</x><y>0.125</y></origin>";
QString const kDefaultOrigin = "<origin><x>0.5</x><y>0.5</y></origin>";

std::vector<LoadCase> LoadCases()
{
    // Flags from the file, the shape and origin given, everything later at its default.
    QString const defaultDepthOfField =
        R"(<depthOfFieldCompositeItem collapsed="0" enabled="1"><type>%1</type>%2)"
        R"(<angle>90</angle><blur>20</blur><spread>0</spread><range>0.5</range>)"
        R"(<transparency>0</transparency></depthOfFieldCompositeItem>)";
    return {
        {"VignetteColorMissing", Make<VignetteCompositeItem>(), Vignette("", "2", "2 2 2 2 0.5"),
         "Vignette color element is missing", Vignette(kBlack, "1")},
        {"VignetteRed256", Make<VignetteCompositeItem>(), Vignette(R"(<color red="256" green="1" blue="2"/>)", "2"),
         "Invalid vignette color", Vignette(kBlack, "1")},
        {"VignetteRedNegative", Make<VignetteCompositeItem>(),
         Vignette(R"(<color red="-1" green="1" blue="2"/>)", "2"), "Invalid vignette color", Vignette(kBlack, "1")},
        {"VignetteBlueMissing", Make<VignetteCompositeItem>(), Vignette(R"(<color red="1" green="1"/>)", "2"),
         "blue Attribute is missing", Vignette(kBlack, "1")},
        {"VignetteGreenUnreadable", Make<VignetteCompositeItem>(),
         Vignette(R"(<color red="1" green="x" blue="2"/>)", "2"), "green data is corrupted, lexical cast failure.",
         Vignette(kBlack, "1")},
        {"VignetteType3", Make<VignetteCompositeItem>(), Vignette(kTeal, "3", "2 2 2 2 0.5"),
         "Vignette type is invalid", Vignette(kTeal, "1")},
        {"VignetteType0", Make<VignetteCompositeItem>(), Vignette(kTeal, "0", "2.5 0 1 2 0.5"), "",
         Vignette(kTeal, "0", "2.5 0 1 2 0.5")},
        // Every tint kind the engine knows reads back; beyond the tone tables the file is refused.
        {"TintType2", Make<TintCompositeItem>(), Tint("2", "0.5"), "", Tint("2", "0.5")},
        {"TintType10", Make<TintCompositeItem>(), Tint("10", "0.5"), "", Tint("10", "0.5")},
        {"TintType11", Make<TintCompositeItem>(), Tint("11", "0.5"), "Tint type is invalid", Tint("1", "1")},
        {"TintTypeNegative", Make<TintCompositeItem>(), Tint("-1", "0.5"), "Tint type is invalid", Tint("1", "1")},
        {"SoftFocusBlendMode13", Make<SoftFocusCompositeItem>(),
         SoftFocus("<blendMode>13</blendMode><blur>12</blur><opacity>3</opacity>"), "blendmode is invalid",
         SoftFocus("<blendMode>7</blendMode><blur>12</blur><opacity>3</opacity>")},
        {"SoftFocusBlendModeNegative", Make<SoftFocusCompositeItem>(),
         SoftFocus("<blendMode>-1</blendMode><blur>12</blur><opacity>0.25</opacity>"), "blendmode is invalid",
         SoftFocus("<blendMode>7</blendMode><blur>12</blur><opacity>0.25</opacity>")},
        {"SoftFocusOpacityMissingToo", Make<SoftFocusCompositeItem>(),
         SoftFocus("<blendMode>13</blendMode><blur>12</blur>"), "opacity Tag is missing",
         SoftFocus("<blendMode>7</blendMode><blur>12</blur><opacity>0.5</opacity>")},
        {"SoftFocusBlendMode12", Make<SoftFocusCompositeItem>(),
         SoftFocus("<blendMode>12</blendMode><blur>0</blur><opacity>0</opacity>"), "",
         SoftFocus("<blendMode>12</blendMode><blur>0</blur><opacity>0</opacity>")},
        // The depth-of-field shape may be missing or unreadable: it then reads as the focus line.
        {"DepthOfFieldTypeMissing", RadialDepthOfField(), DepthOfField("", kOrigin), "",
         DepthOfField("<type>0</type>", kOrigin)},
        {"DepthOfFieldTypeUnreadable", RadialDepthOfField(), DepthOfField("<type>abc</type>", kOrigin), "",
         DepthOfField("<type>0</type>", kOrigin)},
        {"DepthOfFieldType7", RadialDepthOfField(), DepthOfField("<type>7</type>", kOrigin), "",
         DepthOfField("<type>7</type>", kOrigin)},
        {"DepthOfFieldOriginMissing", RadialDepthOfField(), DepthOfField("", ""),
         "Depth of Field origin element is missing", defaultDepthOfField.arg("0", kDefaultOrigin)},
        {"DepthOfFieldOriginWithoutY", RadialDepthOfField(),
         DepthOfField("<type>1</type>", "<origin><x>0.1</x></origin>"), "y Tag is missing",
         defaultDepthOfField.arg("1", kDefaultOrigin)},
        {"DepthOfFieldAngleMissing", RadialDepthOfField(), DepthOfField("<type>0</type>", kOrigin, ""),
         "angle Tag is missing", defaultDepthOfField.arg("0", kOrigin)},
    };
}

class CompositeItemLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CompositeItemLoadTest, ChecksAndPartialState)
{
    LoadCase const& c = GetParam();
    std::shared_ptr<AbstractCompositeItem> item = c.make();
    EXPECT_EQ(Load(*item, c.xml), c.message.empty() ? TSSuccess : TSContentError);
    EXPECT_EQ(Write(*item), c.heldAfter);
    EXPECT_TRUE(item->IsActive());

    if (!c.message.empty()) {
        ParsedXml parsed = Parse(c.xml);
        std::shared_ptr<AbstractCompositeItem> fresh = c.make();
        ExpectThrows([&] { dynamic_cast<RenderItemCommon<AbstractCompositeItem>&>(*fresh).ReadXml(parsed.root); },
                     c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(CompositeItems, CompositeItemLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](::testing::TestParamInfo<LoadCase> const& info) { return info.param.name; });

TEST(CompositeItemQueue, DepthOfFieldIsLeftToItsOwnStep)
{
    DepthOfFieldCompositeItem item(static_cast<kvn::image::KvDepthOfFieldType>(1), QPointF(0, 0), 30, 10, 0.1, 0.2,
                                   0.3);
    ProcessorRun run;
    item.AddToImageProcessor(*run, kvn::maths::KvRect(kvn::maths::KvPoint2(0, 0), 13, 9), 1.0);
    EXPECT_EQ(run->RenderQueueCount(), 0);
}

} // namespace
} // namespace tsr::app
