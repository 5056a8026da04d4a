// Behaviour every render item shares: element frame, flags, round trip, ids, clones.

#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/BleachBypassCompositeItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/ErodeKeyItem.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/SoftFocusCompositeItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Items/ThreeStripColorCompositeItem.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Items/VignetteCompositeItem.h"
#include "Modules/App/Model/Items/YuvBlurKeyItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using kvn::image::KvBlendMode;

// One row per item class: what a default object looks like, and a way to give it values that
// differ from every default.
struct ItemCase {
    // Used by the INSTANTIATE_TEST_SUITE_P name generator as each test's suffix, so it must be
    // unique across rows and contain only letters and digits.
    std::string name;
    // The value Type() returns, as an int; key, transform and composite items are numbered
    // separately, so rows of different families share values such as 0.
    int type;
    bool enabled;
    bool collapsed;
    // True when LoadFromXml reads the enabled attribute before collapsed; the missing-attribute
    // test removes the one read second and expects the first to be stored already.
    bool enabledReadFirst;
    // A child element whose removal makes loading fail with the message "<name> Tag is missing".
    QString requiredChild;
    // Exact text of a default item's WriteToXml, compared as a string, so attribute order and
    // number formatting such as "0.4" are part of it.
    QString defaultXml;
    std::function<std::shared_ptr<AbstractRenderItem>()> make;
    // Gives every parameter a value that differs from the one in defaultXml.
    std::function<void(AbstractRenderItem&)> edit;
    std::function<std::shared_ptr<AbstractRenderItem>(AbstractRenderItem const&)> clone;
    std::function<int(AbstractRenderItem const&)> typeOf;
    // Calls ReadXml directly, which reports failure by throwing rather than by returning a status.
    std::function<void(AbstractRenderItem&, QDomElement const&)> read;
};

// T is the concrete item and Family the abstract base whose shared_ptr vector T's CopyToVector
// fills. Each lambda static_casts its AbstractRenderItem to T, so it may only be given an item
// made by the same row's make.
template <typename T, typename Family>
ItemCase Case(std::string name, int type, bool enabled, bool collapsed, bool enabledReadFirst, QString requiredChild,
              QString defaultXml, std::function<void(T&)> edit)
{
    ItemCase c;
    c.name = std::move(name);
    c.type = type;
    c.enabled = enabled;
    c.collapsed = collapsed;
    c.enabledReadFirst = enabledReadFirst;
    c.requiredChild = std::move(requiredChild);
    c.defaultXml = std::move(defaultXml);
    c.make = [] { return std::make_shared<T>(); };
    // The typed edit is captured by value, so the stored function outlives the argument.
    c.edit = [edit](AbstractRenderItem& item) { edit(static_cast<T&>(item)); };
    c.clone = [](AbstractRenderItem const& item) -> std::shared_ptr<AbstractRenderItem> {
        std::vector<std::shared_ptr<Family>> items;
        // CopyToVector appends the copy to the vector, which starts empty here.
        static_cast<T const&>(item).CopyToVector(items);
        // at(0) throws std::out_of_range if CopyToVector appended nothing, rather than reading
        // past the end.
        return items.at(0);
    };
    // Converts the enum to int so that rows of every family compare through the one type field.
    c.typeOf = [](AbstractRenderItem const& item) { return static_cast<int>(static_cast<T const&>(item).Type()); };
    c.read = [](AbstractRenderItem& item, QDomElement const& element) { static_cast<T&>(item).ReadXml(element); };
    return c;
}

// Several edits pick values outside the usual range on purpose, and the round-trip test requires
// even these to write and read back unchanged.
std::vector<ItemCase> AllItems()
{
    using kvn::image::KvDepthOfFieldType;
    using kvn::image::KvKeyColor;
    using kvn::image::KvTintType;
    return {
        Case<YuvBlurKeyItem, AbstractKeyItem>(
            "YuvBlur", 0, true, false, false, "blurType",
            R"(<yuvBlurKeyItem collapsed="0" enabled="1"><blur>0</blur><blurType>3</blurType></yuvBlurKeyItem>)",
            [](YuvBlurKeyItem& i) {
                // Differs from the default blur of 0 in defaultXml.
                i.SetRadius(2.7);
                i.SetBlurType(static_cast<kvn::image::KvYUVBlurType>(1));
            }),
        Case<AutoColorDifferenceKeyItem, AbstractKeyItem>(
            "AutoColorDifference", 1, true, false, true, "autoKeyColor",
            R"(<autoColorDifferenceKeyItem collapsed="0" enabled="1"><keyColor>1</keyColor><keyDetail>0</keyDetail>)"
            R"(<greyDetail>0</greyDetail><greyThreshold>0</greyThreshold><autoKeyColor>1</autoKeyColor>)"
            R"(</autoColorDifferenceKeyItem>)",
            [](AutoColorDifferenceKeyItem& i) {
                // Default key colour is 1 and default autoKeyColor is 1; both are moved here.
                i.SetKeyColor(static_cast<KvKeyColor>(0));
                i.SetKeyDetail(1);
                i.SetGreyDetail(0.1);
                i.SetGreyThreshold(0.33);
                i.SetAutoKeyColor(static_cast<KvKeyColor>(2));
            }),
        Case<SpillSuppressionKeyItem, AbstractKeyItem>(
            "SpillSuppression", 2, true, false, true, "transparency",
            R"(<spillSuppressionKeyItem collapsed="0" enabled="1"><applyMethod>0</applyMethod>)"
            R"(<spillType>1</spillType><transparency>0</transparency><redStrength>0</redStrength>)"
            R"(<greenStrength>0</greenStrength><blueStrength>0</blueStrength><advancedBias>0</advancedBias>)"
            R"(</spillSuppressionKeyItem>)",
            [](SpillSuppressionKeyItem& i) {
                // SpillAfterMasks must differ from applyMethod 0 for the edited text to differ
                // from the default.
                i.SetApplyMethod(SpillAfterMasks);
                i.SetSpillType(static_cast<kvn::image::KvSpillType>(2));
                i.SetOpacity(0.75);
                i.SetRedStrength(0.2);
                // Negative strength, with 1.25 below, shows values beyond 0 to 1 are not clamped
                // on the way through the file.
                i.SetGreenStrength(-0.5);
                i.SetBlueStrength(1.25);
                i.SetAdvancedBias(0.9);
            }),
        Case<CropKeyItem, AbstractKeyItem>(
            "Crop", 3, true, false, false, "top",
            R"(<cropKeyItem collapsed="0" enabled="1"><left>0</left><right>0</right><bottom>0</bottom><top>0</top>)"
            R"(</cropKeyItem>)",
            [](CropKeyItem& i) {
                i.SetLeft(0.1);
                i.SetRight(0.2);
                i.SetBottom(0.3);
                // A margin above 1 still round-trips; only the render step refuses it.
                i.SetTop(1.5);
            }),
        Case<LightSpillKeyItem, AbstractKeyItem>(
            "LightSpill", 4, true, false, false, "blendMode",
            R"(<lightSpillKeyItem collapsed="0" enabled="1"><blur>10</blur><blendMode>7</blendMode></lightSpillKeyItem>)",
            [](LightSpillKeyItem& i) {
                i.SetBlur(12.5);
                i.SetBlendMode(kvn::image::BlendSoftLight);
            }),
        Case<AlphaSuperContrastKeyItem, AbstractKeyItem>(
            "AlphaSuperContrast", 6, true, false, false, "whiteLevel",
            R"(<alphaSuperContrastKeyItem collapsed="0" enabled="1"><blackLevel>0</blackLevel>)"
            R"(<whiteLevel>1</whiteLevel></alphaSuperContrastKeyItem>)",
            [](AlphaSuperContrastKeyItem& i) {
                i.SetBlackLevel(0.25);
                i.SetWhiteLevel(0.8);
            }),
        Case<AlphaBlurKeyItem, AbstractKeyItem>(
            "AlphaBlur", 7, true, false, false, "blur",
            R"(<alphaBlurKeyItem collapsed="0" enabled="1"><blur>0</blur></alphaBlurKeyItem>)",
            [](AlphaBlurKeyItem& i) { i.SetRadius(0.00001); }),
        Case<ErodeKeyItem, AbstractKeyItem>(
            "Erode", 8, true, false, false, "distance",
            R"(<erodeKeyItem collapsed="0" enabled="1"><direction>0</direction><distance>0</distance></erodeKeyItem>)",
            [](ErodeKeyItem& i) {
                i.SetErodeDirection(static_cast<kvn::image::KvWhiteErodeDirection>(2));
                // A negative distance must round-trip as written.
                i.SetDistance(-5);
            }),
        Case<TransformationTransformItem, AbstractTransformItem>(
            "Transformation", 0, true, false, true, "rotation",
            R"(<transformationTransformItem collapsed="0" enabled="1"><translateX>0</translateX>)"
            R"(<translateY>0</translateY><scaleX>1</scaleX><scaleY>1</scaleY><rotation>0</rotation>)"
            R"(</transformationTransformItem>)",
            [](TransformationTransformItem& i) {
                i.SetTranslateX(0.5);
                i.SetTranslateY(-1);
                i.SetScaleX(-2);
                // Only part of these digits survives writing, so the round trip compares text
                // written twice rather than the stored double.
                i.SetScaleY(0.3333333333333333);
                // 400 degrees, beyond a full turn, is kept and not wrapped.
                i.SetRotation(400);
            }),
        Case<FitTransformItem, AbstractTransformItem>(
            "Fit", 1, true, false, true, "fit",
            R"(<fitTransformItem collapsed="0" enabled="1"><fit>3</fit></fitTransformItem>)",
            [](FitTransformItem& i) { i.SetFit(FitToForeground); }),
        Case<TintCompositeItem, AbstractCompositeItem>(
            "Tint", 0, false, true, false, "strength",
            R"(<tintCompositeItem collapsed="1" enabled="0"><type>1</type><strength>1</strength></tintCompositeItem>)",
            [](TintCompositeItem& i) {
                i.SetTintType(static_cast<KvTintType>(7));
                i.SetStrength(0.45);
            }),
        Case<VignetteCompositeItem, AbstractCompositeItem>(
            "Vignette", 1, false, true, false, "opacity",
            R"(<vignetteCompositeItem collapsed="1" enabled="0"><color red="0" green="0" blue="0"/><type>1</type>)"
            R"(<horizontalStretch>1</horizontalStretch><verticalStretch>1</verticalStretch><softness>0.4</softness>)"
            R"(<curvature>1</curvature><opacity>1</opacity></vignetteCompositeItem>)",
            [](VignetteCompositeItem& i) {
                // Default colour is black, written as three attributes on an empty color element.
                i.SetColor(QColor(10, 200, 255));
                i.SetVignetteType(VignetteBold);
                i.SetHorizontalStretch(2.5);
                i.SetVerticalStretch(0.5);
                i.SetSoftness(1.1);
                i.SetCurvature(0);
                i.SetOpacity(0.8);
            }),
        Case<DepthOfFieldCompositeItem, AbstractCompositeItem>(
            "DepthOfField", 2, false, true, false, "transparency",
            R"(<depthOfFieldCompositeItem collapsed="1" enabled="0"><type>0</type><origin><x>0.5</x><y>0.5</y>)"
            R"(</origin><angle>90</angle><blur>20</blur><spread>0</spread><range>0.5</range>)"
            R"(<transparency>0</transparency></depthOfFieldCompositeItem>)",
            [](DepthOfFieldCompositeItem& i) {
                i.SetDOFType(static_cast<KvDepthOfFieldType>(7));
                // Negative and fractional coordinates test both nested children x and y under
                // origin.
                i.SetOrigin(QPointF(-0.25, 0.125));
                i.SetAngle(33.5);
                // 4000000000 exceeds the signed 32-bit range, so the written and read blur must
                // keep unsigned values above it.
                i.SetBlur(4000000000u);
                i.SetSpread(0.1);
                i.SetRange(0.2);
                i.SetTransparency(0.3);
            }),
        Case<SoftFocusCompositeItem, AbstractCompositeItem>(
            "SoftFocus", 3, true, true, false, "opacity",
            R"(<softFocusCompositeItem collapsed="1" enabled="1"><blendMode>7</blendMode><blur>30</blur>)"
            R"(<opacity>0.5</opacity></softFocusCompositeItem>)",
            [](SoftFocusCompositeItem& i) {
                i.SetBlendMode(kvn::image::BlendScreen);
                i.SetBlur(7);
                // Opacity 3 lies above 1 and must still round-trip.
                i.SetOpacity(3);
            }),
        Case<ThreeStripColorCompositeItem, AbstractCompositeItem>(
            "ThreeStripColor", 4, true, true, false, "blueStrength",
            R"(<threeStripColorCompositeItem collapsed="1" enabled="1"><redStrength>0.5</redStrength>)"
            R"(<greenStrength>0.5</greenStrength><blueStrength>0.5</blueStrength></threeStripColorCompositeItem>)",
            [](ThreeStripColorCompositeItem& i) {
                i.SetRedStrength(0.1);
                i.SetGreenStrength(0.2);
                i.SetBlueStrength(0.3);
            }),
        Case<BleachBypassCompositeItem, AbstractCompositeItem>(
            "BleachBypass", 5, true, true, false, "strength",
            R"(<bleachBypassCompositeItem collapsed="1" enabled="1"><contrast>1.5</contrast>)"
            R"(<saturation>0.8</saturation><strength>0.6</strength></bleachBypassCompositeItem>)",
            [](BleachBypassCompositeItem& i) {
                // Negative contrast must round-trip.
                i.SetContrast(-1);
                i.SetSaturation(2);
                i.SetStrength(0.05);
            }),
    };
}

// An edited item with both flags the other way round from the defaults and active cleared.
std::shared_ptr<AbstractRenderItem> Edited(ItemCase const& c)
{
    std::shared_ptr<AbstractRenderItem> item = c.make();
    c.edit(*item);
    // Both flags are the opposite of the row's defaults, so a flag that is not written or read
    // shows in the tests.
    item->SetEnabled(!c.enabled);
    item->SetCollapsed(!c.collapsed);
    // Cleared so the round trip can show that loading makes an item active again rather than
    // copying the flag.
    item->SetActive(false);
    return item;
}

// Empty fixture; every test takes its row through GetParam.
class RenderItemCommonTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(RenderItemCommonTest, DefaultItemHasItsTypeFlagsAndElement)
{
    ItemCase const& c = GetParam();
    std::shared_ptr<AbstractRenderItem> item = c.make();
    EXPECT_EQ(c.typeOf(*item), c.type);
    EXPECT_EQ(item->IsEnabled(), c.enabled);
    EXPECT_EQ(item->IsCollapsed(), c.collapsed);
    EXPECT_TRUE(item->IsActive());
    // Two default items built one after the other must get different ids.
    EXPECT_FALSE(item->Id().isNull());
    EXPECT_NE(item->Id(), c.make()->Id());

    // Write assigns whatever WriteToXml returns, so this start value is always replaced.
    TSerr status = TSWriteError;
    // Exact text comparison: for AlphaBlur this is collapsed="0" enabled="1" followed by
    // <blur>0</blur>.
    EXPECT_EQ(Write(*item, &status), c.defaultXml);
    EXPECT_EQ(status, TSSuccess);
}

TEST_P(RenderItemCommonTest, WrittenValuesReadBackWithANewIdAndActive)
{
    ItemCase const& c = GetParam();
    std::shared_ptr<AbstractRenderItem> const original = Edited(c);
    QString const xml = Write(*original);
    // Guards the test itself: if the edit left the text equal to the default, the round trip below
    // would pass without proving anything.
    ASSERT_NE(xml, c.defaultXml);

    std::shared_ptr<AbstractRenderItem> loaded = c.make();
    ASSERT_EQ(Load(*loaded, xml), TSSuccess);
    // Writing the loaded item reproduces the same text, so each written value was read back.
    EXPECT_EQ(Write(*loaded), xml);
    EXPECT_EQ(loaded->IsEnabled(), original->IsEnabled());
    EXPECT_EQ(loaded->IsCollapsed(), original->IsCollapsed());
    // The original was cleared by Edited, so active is not stored in the element and loading sets
    // it.
    EXPECT_TRUE(loaded->IsActive());
    // Ids are not read from the element; each load makes a new one.
    EXPECT_NE(loaded->Id(), original->Id());

    // Loading the same element twice never yields the same id.
    std::shared_ptr<AbstractRenderItem> again = c.make();
    ASSERT_EQ(Load(*again, xml), TSSuccess);
    EXPECT_NE(again->Id(), loaded->Id());
}

TEST_P(RenderItemCommonTest, CloneKeepsIdFlagsAndValuesButSharesNothing)
{
    ItemCase const& c = GetParam();
    std::shared_ptr<AbstractRenderItem> const original = Edited(c);
    std::shared_ptr<AbstractRenderItem> const clone = c.clone(*original);

    // Different objects, not two pointers to one.
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->Id(), original->Id());
    // Matches the original's active flag, which Edited cleared.
    EXPECT_FALSE(clone->IsActive());
    EXPECT_EQ(Write(*clone), Write(*original));

    // Changing the clone must not show through the original, so the clone holds its own state.
    clone->SetEnabled(!clone->IsEnabled());
    EXPECT_NE(clone->IsEnabled(), original->IsEnabled());
}

TEST_P(RenderItemCommonTest, MissingSecondAttributeFailsAfterTheFirstIsStored)
{
    ItemCase const& c = GetParam();
    // For Tint, enabledReadFirst is false, so collapsed is read first and enabled is removed.
    QString const first = c.enabledReadFirst ? "enabled" : "collapsed";
    QString const second = c.enabledReadFirst ? "collapsed" : "enabled";

    ParsedXml parsed = Parse(Write(*Edited(c)));
    parsed.root.removeAttribute(second);
    std::shared_ptr<AbstractRenderItem> item = c.make();
    // Loading returns TSContentError instead of throwing.
    EXPECT_EQ(item->LoadFromXml(parsed.root), TSContentError);
    if (c.enabledReadFirst) {
        EXPECT_EQ(item->IsEnabled(), !c.enabled);
        EXPECT_EQ(item->IsCollapsed(), c.collapsed);
    } else {
        // Tint example: collapsed was written as 0, the flip of its default 1, and is stored as
        // false, while enabled keeps its default false.
        EXPECT_EQ(item->IsCollapsed(), !c.collapsed);
        EXPECT_EQ(item->IsEnabled(), c.enabled);
    }
    // A failed load leaves active as it was on the new item.
    EXPECT_TRUE(item->IsActive());
}

TEST_P(RenderItemCommonTest, MissingParameterFailsWithItsNameAfterTheFlagsAreStored)
{
    ItemCase const& c = GetParam();
    ParsedXml parsed = Parse(Write(*Edited(c)));
    // firstChildElement returns a null element when no child has that name.
    QDomElement const child = parsed.root.firstChildElement(c.requiredChild);
    // Stops the test if the row's requiredChild does not name an element the item writes.
    ASSERT_FALSE(child.isNull());
    parsed.root.removeChild(child);

    std::shared_ptr<AbstractRenderItem> item = c.make();
    EXPECT_EQ(item->LoadFromXml(parsed.root), TSContentError);
    // Both flags already hold the flipped values from the text, so the attributes are stored
    // before any parameter is read.
    EXPECT_EQ(item->IsEnabled(), !c.enabled);
    EXPECT_EQ(item->IsCollapsed(), !c.collapsed);

    // A fresh item reads the same element through ReadXml, which throws; for YuvBlur the message
    // is "blurType Tag is missing".
    ExpectThrows([&] { c.read(*c.make(), parsed.root); }, c.requiredChild.toStdString() + " Tag is missing");
}

TEST_P(RenderItemCommonTest, WritingIsTheSameUnderADecimalCommaLocale)
{
    ItemCase const& c = GetParam();
    std::shared_ptr<AbstractRenderItem> const item = Edited(c);
    QString const plain = Write(*item);

    // Copied into a string because the pointer setlocale returns may be overwritten by the later
    // setlocale calls.
    std::string const previous = std::setlocale(LC_ALL, nullptr);
    // The skip comes before any change to the C++ global locale, and a failed setlocale leaves the
    // C locale unchanged.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // The C++ global locale is switched as well, since streams format through it and not through
    // the C locale.
    std::locale const previousGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    QString const german = Write(*item);
    std::shared_ptr<AbstractRenderItem> loaded = c.make();
    TSerr const status = Load(*loaded, german);
    // Both locales are restored before any expectation runs, so a failure cannot leave later tests
    // under the comma locale.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());

    // The text matches the one written under the previous locale, so no decimal comma enters the
    // file.
    EXPECT_EQ(german, plain);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(Write(*loaded), plain);
}

// The lambda names each instance by the row's name, for example
// AllItems/RenderItemCommonTest.DefaultItemHasItsTypeFlagsAndElement/YuvBlur.
INSTANTIATE_TEST_SUITE_P(AllItems, RenderItemCommonTest, ::testing::ValuesIn(AllItems()),
                         [](::testing::TestParamInfo<ItemCase> const& info) { return info.param.name; });

// The flag attributes read as booleans of the file format.
TEST(RenderItemCommonFlags, AttributeTexts)
{
    struct Row {
        QString enabled;
        TSerr status;
        // The enabled value expected after Load; failing rows expect true, the AlphaBlur default,
        // which a failed read leaves in place.
        bool value;
        std::string message;
    };
    Row const rows[] = {
        {"1", TSSuccess, true, ""},
        {"0", TSSuccess, false, ""},
        {"01", TSSuccess, true, ""},
        {"", TSContentError, true, "enabled data is corrupted, lexical cast failure."},
        {"true", TSContentError, true, "enabled data is corrupted, lexical cast failure."},
        {"2", TSContentError, true, "enabled data is corrupted, lexical cast failure."},
        {" 1", TSContentError, true, "enabled data is corrupted, lexical cast failure."},
    };
    for (Row const& row : rows) {
        QString const xml =
            QStringLiteral(R"(<alphaBlurKeyItem collapsed="1" enabled="%1"><blur>3</blur></alphaBlurKeyItem>)")
                .arg(row.enabled);
        AlphaBlurKeyItem item;
        EXPECT_EQ(Load(item, xml), row.status) << row.enabled.toStdString();
        EXPECT_EQ(item.IsEnabled(), row.value) << row.enabled.toStdString();
        // AlphaBlur reads collapsed before enabled, so collapsed="1" is stored even when enabled
        // fails.
        EXPECT_TRUE(item.IsCollapsed());
        if (row.status != TSSuccess) {
            AlphaBlurKeyItem fresh;
            // A fresh item is used because ReadXml on the item already loaded would start from its
            // changed state.
            ExpectReadFailure(fresh, xml, row.message);
        }
    }

    AlphaBlurKeyItem item;
    // A missing attribute gives a different message from one that fails to convert.
    ExpectReadFailure(item, R"(<alphaBlurKeyItem collapsed="1"><blur>3</blur></alphaBlurKeyItem>)",
                      "enabled Attribute is missing");
}

// Double parameters in the text form of the file: what reads, and how it is written again.
TEST(RenderItemCommonDoubles, TextForms)
{
    struct Row {
        QString child;
        bool reads;
        double value;
        // The text a write of the read value produces; digits can be lost, so 0.30000000000000004
        // is written as 0.3.
        QString written;
    };
    Row const rows[] = {
        {"<blur>1.0</blur>", true, 1.0, "1"},
        {"<blur>0.33</blur>", true, 0.33, "0.33"},
        {"<blur>0.00001</blur>", true, 0.00001, "1e-05"},
        {"<blur>0.0001</blur>", true, 0.0001, "0.0001"},
        {"<blur>5000.0</blur>", true, 5000.0, "5000"},
        {"<blur>-0</blur>", true, -0.0, "-0"},
        {"<blur>0.30000000000000004</blur>", true, 0.30000000000000004, "0.3"},
        {"<blur>2.5E+1</blur>", true, 25.0, "25"},
        {"<blur><![CDATA[7.25]]></blur>", true, 7.25, "7.25"},
        {"<blur> 1</blur>", false, 0, ""},
        {"<blur>1 </blur>", false, 0, ""},
        {"<blur>1,5</blur>", false, 0, ""},
        {"<blur>inf</blur>", false, 0, ""},
        {"<blur>nan</blur>", false, 0, ""},
        {"<blur></blur>", false, 0, ""},
    };
    for (Row const& row : rows) {
        QString const xml =
            QStringLiteral(R"(<alphaBlurKeyItem collapsed="0" enabled="1">%1</alphaBlurKeyItem>)").arg(row.child);
        AlphaBlurKeyItem item;
        // 99 is not a value of any row, so the failing rows can show the radius was left
        // untouched.
        item.SetRadius(99);
        if (row.reads) {
            ASSERT_EQ(Load(item, xml), TSSuccess) << row.child.toStdString();
            // Exact double comparison; each row's text parses to precisely its value.
            EXPECT_EQ(item.Radius(), row.value) << row.child.toStdString();
            EXPECT_EQ(Write(item), QStringLiteral(R"(<alphaBlurKeyItem collapsed="0" enabled="1"><blur>%1</blur>)"
                                                  R"(</alphaBlurKeyItem>)")
                                       .arg(row.written));
        } else {
            // An empty child fails as a value that does not convert: items read with the
            // required flag clear.
            ExpectReadFailure(item, xml, "blur data is corrupted, lexical cast failure.");
            EXPECT_EQ(item.Radius(), 99);
        }
    }
}

// Only the first blur child is read, so the later "oops" never reaches conversion; the unknown
// attribute, the unknown note child and enabled written before collapsed are all accepted.
TEST(RenderItemCommonDoubles, LaterChildrenOfTheSameNameAndUnknownOnesAreIgnored)
{
    AlphaBlurKeyItem item;
    ASSERT_EQ(Load(item, R"(<alphaBlurKeyItem other="x" enabled="1" collapsed="0"><note>hi</note>)"
                         R"(<blur>4</blur><blur>oops</blur></alphaBlurKeyItem>)"),
              TSSuccess);
    EXPECT_EQ(item.Radius(), 4);
}

// A value without a text form ends the item's write with 17; the element is closed so the
// document around it stays well-formed and later siblings stay outside it.
TEST(RenderItemCommonWrite, UnwritableValueReturns17AndLeavesWellFormedXml)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();

    // Each item holds a value with no text form in a different place: a direct child, a nested
    // child and a later child.
    AlphaBlurKeyItem blur;
    blur.SetRadius(nan);
    DepthOfFieldCompositeItem dof;
    dof.SetOrigin(QPointF(inf, 0));
    CropKeyItem crop;
    crop.SetBottom(-inf);

    struct Row {
        AbstractRenderItem const* item;
        QString written;
    };
    Row const rows[] = {
        {&blur, R"(<alphaBlurKeyItem collapsed="0" enabled="1"/>)"},
        {&dof, R"(<depthOfFieldCompositeItem collapsed="1" enabled="0"><type>0</type><origin/>)"
               R"(</depthOfFieldCompositeItem>)"},
        {&crop, R"(<cropKeyItem collapsed="0" enabled="1"><left>0</left><right>0</right></cropKeyItem>)"},
    };
    for (Row const& row : rows) {
        QString text;
        QXmlStreamWriter writer(&text);
        // The item is written inside an open element so the test can see that its element is
        // closed and the writer stays at the right depth.
        writer.writeStartElement("list");
        EXPECT_EQ(row.item->WriteToXml(writer), TSWriteError);
        // Must land after the item's closing tag; it would end up inside the item if the write
        // left the element open.
        writer.writeEmptyElement("next");
        writer.writeEndElement();
        EXPECT_EQ(text, "<list>" + row.written + "<next/></list>");
    }
}

} // namespace
} // namespace tsr::app
