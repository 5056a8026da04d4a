// What every filter item does with its element, flags, id and clones, over one table of all the
// filter classes; and the channel-selection check of the two items that carry one.

#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Items/Filters/BrightnessFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorBalanceFilterItem.h"
#include "Modules/App/Model/Items/Filters/ColorTemperatureFilterItem.h"
#include "Modules/App/Model/Items/Filters/ContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/DefocusFilterItem.h"
#include "Modules/App/Model/Items/Filters/DiffuseFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueColorizeFilterItem.h"
#include "Modules/App/Model/Items/Filters/HueShiftFilterItem.h"
#include "Modules/App/Model/Items/Filters/MirrorFilterItem.h"
#include "Modules/App/Model/Items/Filters/SaturationFilterItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/SharpenFilterItem.h"
#include "Modules/App/Model/Items/Filters/SilhouetteFilterItem.h"
#include "Modules/App/Model/Items/Filters/SuperContrastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"

#include "App/RenderItemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <locale>
#include <memory>
#include <ostream>
#include <numeric>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using kvn::image::KvChannelsToProcess;
using kvn::maths::KvPoint2F;
using kvn::maths::KvQuadF;

// One row of the parameterised table: what a new item of one filter class must show, and three
// callbacks that reach the concrete class through the abstract base, so every TEST_P below runs
// unchanged for each class.
struct FilterCase {
    std::string name;
    FilterItemType type;
    // enabled and collapsed are the flags of a default-constructed item; Edited sets both to the
    // opposite, so a test can tell a stored flag from one left at its default.
    bool enabled;
    bool collapsed;
    // True when the class reads the enabled attribute before collapsed. It picks which attribute
    // the missing-attribute test removes first and which flag it then expects stored; AllFilters
    // sets it true only for Mirror.
    bool enabledReadFirst;
    // A child whose absence fails the load, and the message it fails with.
    QString requiredChild;
    std::string missingMessage;
    // Exact text Write gives for a new item; the clone test also loads it to reset a clone.
    QString defaultXml;
    // Each call builds a new item, and two calls must give different ids.
    std::function<std::shared_ptr<AbstractFilterItem>()> make;
    // Sets values unlike the defaults, so the written XML of an edited item differs from
    // defaultXml, which the round-trip test asserts.
    std::function<void(AbstractFilterItem&)> edit;
    // Calls the class's own ReadXml, which throws on bad input where LoadFromXml returns a status;
    // the failure tests use it to check the message text.
    std::function<void(AbstractFilterItem&, QDomElement const&)> read;
};

// Builds a row for class T. The callbacks static_cast the base reference to T, which holds only
// for items made by this row's own make. Without a missingMessage, the expected text is the child
// name plus " Tag is missing", e.g. "colorOrAlpha Tag is missing" for Brightness.
template <typename T>
FilterCase Case(std::string name, FilterItemType type, bool enabled, bool collapsed, QString requiredChild,
                QString defaultXml, std::function<void(T&)> edit, std::string missingMessage = "")
{
    FilterCase c;
    c.name = std::move(name);
    c.type = type;
    c.enabled = enabled;
    c.collapsed = collapsed;
    c.enabledReadFirst = false;
    // Must run before requiredChild is moved on the next line, or the message would be built from
    // a moved-from string.
    c.missingMessage = missingMessage.empty() ? requiredChild.toStdString() + " Tag is missing" : missingMessage;
    c.requiredChild = std::move(requiredChild);
    c.defaultXml = std::move(defaultXml);
    c.make = [] { return std::make_shared<T>(); };
    // edit is captured by value, so the row keeps its own copy after Case returns.
    c.edit = [edit](AbstractFilterItem& item) { edit(static_cast<T&>(item)); };
    c.read = [](AbstractFilterItem& item, QDomElement const& element) { static_cast<T&>(item).ReadXml(element); };
    return c;
}

// Casts any int to the enum with no range check, so tests can also build selections the loader
// refuses, such as 2 or 6.
KvChannelsToProcess Channels(int value)
{
    return static_cast<KvChannelsToProcess>(value);
}

// Test names and failures show the case's name rather than its bytes.
void PrintTo(FilterCase const& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a new table on each call, once for the parameterised suite and once for the table check.
std::vector<FilterCase> AllFilters()
{
    std::vector<FilterCase> cases = {
        Case<BrightnessFilterItem>(
            "Brightness", FilterItemBrightness, true, false, "colorOrAlpha",
            R"(<brightnessFilterItem collapsed="0" enabled="1"><brightness>0</brightness>)"
            R"(<colorOrAlpha>4</colorOrAlpha></brightnessFilterItem>)",
            [](BrightnessFilterItem& i) {
                // Brightness's default selection is 4, as its defaultXml shows; 3 is another
                // selection the channel-selection test accepts.
                i.SetBrightness(1.5);
                i.SetColorOrAlpha(Channels(3));
            }),
        Case<ContrastFilterItem>("Contrast", FilterItemContrast, true, false, "contrast",
                                 R"(<contrastFilterItem collapsed="0" enabled="1"><contrast>1</contrast>)"
                                 R"(</contrastFilterItem>)",
                                 [](ContrastFilterItem& i) { i.SetContrast(0.33); }),
        Case<SaturationFilterItem>("Saturation", FilterItemSaturation, true, false, "saturation",
                                   R"(<saturationFilterItem collapsed="0" enabled="1"><saturation>0</saturation>)"
                                   R"(</saturationFilterItem>)",
                                   [](SaturationFilterItem& i) { i.SetSaturation(-0.25); }),
        Case<SuperContrastFilterItem>(
            "SuperContrast", FilterItemSuperContrast, true, false, "whiteLevel",
            R"(<superContrastFilterItem collapsed="0" enabled="1"><blackLevel>0</blackLevel>)"
            R"(<whiteLevel>1</whiteLevel><colorOrAlpha>4</colorOrAlpha></superContrastFilterItem>)",
            [](SuperContrastFilterItem& i) {
                i.SetBlackLevel(0.125);
                i.SetWhiteLevel(0.875);
                i.SetColorOrAlpha(Channels(5));
            }),
        Case<ColorTemperatureFilterItem>(
            "ColorTemperature", FilterItemColorTemperature, true, false, "temperatureShift",
            R"(<colorTemperatureFilterItem collapsed="0" enabled="1"><temperatureShift>6500</temperatureShift>)"
            R"(</colorTemperatureFilterItem>)",
            [](ColorTemperatureFilterItem& i) { i.SetTemperatureShift(5000); }),
        Case<ColorBalanceFilterItem>(
            "ColorBalance", FilterItemColorBalance, true, false, "green",
            R"(<colorBalanceFilterItem collapsed="0" enabled="1"><red>0</red><green>0</green><blue>0</blue>)"
            R"(</colorBalanceFilterItem>)",
            [](ColorBalanceFilterItem& i) {
                i.SetRed(1);
                i.SetGreen(0.5);
                i.SetBlue(1.75);
            }),
        Case<HueColorizeFilterItem>("HueColorize", FilterItemHueColorize, true, false, "strength",
                                    R"(<hueColorizeFilterItem collapsed="0" enabled="1"><hue>0</hue>)"
                                    R"(<strength>0</strength></hueColorizeFilterItem>)",
                                    [](HueColorizeFilterItem& i) {
                                        i.SetHue(210.5);
                                        i.SetStrength(0.6);
                                    }),
        Case<HueShiftFilterItem>("HueShift", FilterItemHueShift, true, false, "hue",
                                 R"(<hueShiftFilterItem collapsed="0" enabled="1"><hue>0</hue>)"
                                 R"(<strength>0</strength></hueShiftFilterItem>)",
                                 [](HueShiftFilterItem& i) {
                                     // A hue above 360 and a tiny strength; the round-trip tests
                                     // need both written and read back to the same text.
                                     i.SetHue(400);
                                     i.SetStrength(0.00001);
                                 }),
        Case<TransparencyFilterItem>("Transparency", FilterItemTransparency, true, false, "transparency",
                                     R"(<transparencyFilterItem collapsed="0" enabled="1">)"
                                     R"(<transparency>0</transparency></transparencyFilterItem>)",
                                     [](TransparencyFilterItem& i) { i.SetTransparency(0.25); }),
        Case<BlurFilterItem>("Blur", FilterItemBlur, true, false, "blur",
                             R"(<blurFilterItem collapsed="0" enabled="1"><blur>0</blur></blurFilterItem>)",
                             [](BlurFilterItem& i) { i.SetRadius(2.6); }),
        Case<MirrorFilterItem>("Mirror", FilterItemMirror, true, false, "vertical",
                               R"(<mirrorFilterItem collapsed="0" enabled="1"><horizontal>0</horizontal>)"
                               R"(<vertical>0</vertical></mirrorFilterItem>)",
                               [](MirrorFilterItem& i) {
                                   i.SetHorizontal(true);
                                   i.SetVertical(true);
                               }),
        Case<SharpenFilterItem>("Sharpen", FilterItemSharpen, true, false, "sharpness",
                                R"(<sharpenFilterItem collapsed="0" enabled="1"><blur>40</blur>)"
                                R"(<sharpness>0.4</sharpness><threshold>0</threshold></sharpenFilterItem>)",
                                [](SharpenFilterItem& i) {
                                    // A negative blur must come back through the round trip
                                    // exactly as written.
                                    i.SetBlur(-7);
                                    i.SetSharpness(0.9);
                                    i.SetThreshold(0.05);
                                }),
        Case<SilhouetteFilterItem>(
            "Silhouette", FilterItemSilhouette, false, true, "color",
            R"(<silhouetteFilterItem collapsed="1" enabled="0"><color red="0" green="0" blue="0"/>)"
            R"(</silhouetteFilterItem>)",
            [](SilhouetteFilterItem& i) { i.SetColor(QColor(255, 7, 128)); }, "Silhouette color element is missing"),
        Case<ShadowCastFilterItem>(
            "ShadowCast", FilterItemShadowCast, false, true, "shadowQuad",
            R"(<shadowCastFilterItem collapsed="1" enabled="0"><shadowQuad><topLeftX>0</topLeftX>)"
            R"(<topLeftY>0</topLeftY><topRightX>0</topRightX><topRightY>0</topRightY><bottomRightX>0</bottomRightX>)"
            R"(<bottomRightY>0</bottomRightY><bottomLeftX>0</bottomLeftX><bottomLeftY>0</bottomLeftY></shadowQuad>)"
            R"(<shape>0</shape><blur>20</blur><transparency>0</transparency><blendMode>9</blendMode>)"
            R"(<color red="0" green="0" blue="0"/></shadowCastFilterItem>)",
            [](ShadowCastFilterItem& i) {
                // ShadowCast, like Silhouette, passes its own missing-element message because its
                // text does not follow the "<child> Tag is missing" form.
                i.SetShape(ShadowCastForward);
                // 4000000000 is above the signed 32-bit maximum of 2147483647; the round trip must
                // keep it exact.
                i.SetBlur(4000000000u);
                i.SetTransparency(0.4);
                i.SetColor(QColor(12, 34, 56));
                i.SetBlendMode(kvn::image::BlendMultiply);
                // A quad with fractional and negative corners; each of its eight coordinates is
                // written as its own child of shadowQuad.
                i.SetShadowQuad(KvQuadF(KvPoint2F(10, 20), KvPoint2F(300.5, 20), KvPoint2F(310, 400),
                                        KvPoint2F(-0.25, 410)));
            },
            "Shadow Cast quad element is missing"),
        Case<BackgroundDepthOfFieldFilterItem>(
            "BackgroundDepthOfField", FilterItemBackgroundDepthOfField, false, true, "angle",
            R"(<backgroundDepthOfFieldFilterItem collapsed="1" enabled="0"><type>0</type><origin><x>0.5</x>)"
            R"(<y>0.5</y></origin><angle>90</angle><blur>20</blur><spread>0</spread><range>0.5</range>)"
            R"(<transparency>0</transparency></backgroundDepthOfFieldFilterItem>)",
            [](BackgroundDepthOfFieldFilterItem& i) {
                // The value 1 is cast directly because the test needs only a type other than the
                // default 0.
                i.SetDOFType(static_cast<kvn::image::KvDepthOfFieldType>(1));
                i.SetOrigin(QPointF(-0.25, 0.125));
                i.SetAngle(33.5);
                i.SetBlur(77);
                i.SetSpread(0.1);
                i.SetRange(0.2);
                i.SetTransparency(0.3);
            }),
        Case<DefocusFilterItem>("Defocus", FilterItemDefocus, true, true, "bloom",
                                R"(<defocusFilterItem collapsed="1" enabled="1"><blur>0</blur><bloom>0</bloom>)"
                                R"(</defocusFilterItem>)",
                                [](DefocusFilterItem& i) {
                                    i.SetBlur(12);
                                    i.SetBloom(0.9);
                                }),
        Case<DiffuseFilterItem>("Diffuse", FilterItemDiffuse, true, true, "blur",
                                R"(<diffuseFilterItem collapsed="1" enabled="1"><blur>0</blur>)"
                                R"(<opacity>0</opacity></diffuseFilterItem>)",
                                [](DiffuseFilterItem& i) {
                                    i.SetBlur(5);
                                    i.SetOpacity(1.5);
                                }),
    };
    // Only Mirror reads enabled before collapsed; every other row keeps false.
    for (FilterCase& c : cases)
        c.enabledReadFirst = c.type == FilterItemMirror;
    return cases;
}

// Copies the item through CopyToVector into an empty vector, which must then hold exactly one
// item; at(0) throws instead of reading past the end if the copy added none.
std::shared_ptr<AbstractFilterItem> Clone(AbstractFilterItem const& item)
{
    std::vector<std::shared_ptr<AbstractFilterItem>> items;
    item.CopyToVector(items);
    EXPECT_EQ(items.size(), 1u);
    return items.at(0);
}

// An edited item with both flags the other way round from the defaults and active cleared.
std::shared_ptr<AbstractFilterItem> Edited(FilterCase const& c)
{
    std::shared_ptr<AbstractFilterItem> item = c.make();
    c.edit(*item);
    // Both flags flipped, so a flag read from XML or copied can be told apart from one left at its
    // default.
    item->SetEnabled(!c.enabled);
    item->SetCollapsed(!c.collapsed);
    // Active is cleared; the XML holds no active attribute, and the round-trip test expects the
    // loaded item to be active regardless.
    item->SetActive(false);
    return item;
}

// Runs each TEST_P once per row of AllFilters.
class FilterItemTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterItemTest, DefaultItemHasItsTypeFlagsAndElement)
{
    FilterCase const& c = GetParam();
    std::shared_ptr<AbstractFilterItem> const item = c.make();
    EXPECT_EQ(item->Type(), c.type);
    EXPECT_EQ(item->IsEnabled(), c.enabled);
    EXPECT_EQ(item->IsCollapsed(), c.collapsed);
    EXPECT_TRUE(item->IsActive());
    // Ids are non-null and differ between two newly made items of the same class.
    EXPECT_FALSE(item->Id().isNull());
    EXPECT_NE(item->Id(), c.make()->Id());

    // Starts at a failure value, so the check below proves Write set success.
    TSerr status = TSWriteError;
    EXPECT_EQ(Write(*item, &status), c.defaultXml);
    EXPECT_EQ(status, TSSuccess);
}

TEST_P(FilterItemTest, WrittenValuesReadBackWithANewIdAndActive)
{
    FilterCase const& c = GetParam();
    std::shared_ptr<AbstractFilterItem> const original = Edited(c);
    QString const xml = Write(*original);
    // Without an edit that changes the XML, the round trip would compare two default items and
    // prove nothing.
    ASSERT_NE(xml, c.defaultXml);

    std::shared_ptr<AbstractFilterItem> loaded = c.make();
    ASSERT_EQ(Load(*loaded, xml), TSSuccess);
    // Writing the loaded item again gives the same text, so every value and both flags came back.
    EXPECT_EQ(Write(*loaded), xml);
    EXPECT_EQ(loaded->IsEnabled(), original->IsEnabled());
    EXPECT_EQ(loaded->IsCollapsed(), original->IsCollapsed());
    EXPECT_TRUE(loaded->IsActive());
    // The id does not travel through the XML, so the loaded item's id differs from the original's.
    EXPECT_NE(loaded->Id(), original->Id());
}

TEST_P(FilterItemTest, RoundTripIsTheSameUnderADecimalCommaLocale)
{
    FilterCase const& c = GetParam();
    std::shared_ptr<AbstractFilterItem> const item = Edited(c);
    QString const plain = Write(*item);

    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    std::string const previous = std::setlocale(LC_ALL, nullptr);
    // On systems without the German locale the test is skipped, with both locales left unchanged.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    // Both the C and the C++ global locales switch to a decimal comma, so number formatting
    // through either one would show it.
    std::locale const previousGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    QString const german = Write(*item);
    std::shared_ptr<AbstractFilterItem> loaded = c.make();
    TSerr const status = Load(*loaded, german);
    // Both locales are restored before the checks, so later tests run under the locale they
    // started with.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());

    // Under a decimal-comma locale a value such as 1.5 would print as 1,5; the text must equal the
    // one written before the switch.
    EXPECT_EQ(german, plain);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(Write(*loaded), plain);
}

TEST_P(FilterItemTest, CloneKeepsIdFlagsAndValuesButSharesNothing)
{
    FilterCase const& c = GetParam();
    std::shared_ptr<AbstractFilterItem> const original = Edited(c);
    QString const written = Write(*original);
    std::shared_ptr<AbstractFilterItem> const clone = Clone(*original);

    // The clone is its own object, not a second pointer to the original.
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->Type(), c.type);
    // Unlike loading, cloning keeps the id.
    EXPECT_EQ(clone->Id(), original->Id());
    EXPECT_FALSE(clone->IsActive());
    EXPECT_EQ(Write(*clone), written);

    // Setting the clone back to the defaults leaves the original as it was.
    ASSERT_EQ(Load(*clone, c.defaultXml), TSSuccess);
    EXPECT_EQ(Write(*clone), c.defaultXml);
    EXPECT_EQ(Write(*original), written);
}

TEST_P(FilterItemTest, MissingSecondAttributeFailsAfterTheFirstIsStored)
{
    FilterCase const& c = GetParam();
    // Most classes read collapsed first, so enabled is the second attribute and the one removed;
    // Mirror is the other way round.
    QString const second = c.enabledReadFirst ? "collapsed" : "enabled";

    // The edited item's flags are the opposite of the defaults, so a stored first flag shows up as
    // the edited value.
    ParsedXml parsed = Parse(Write(*Edited(c)));
    parsed.root.removeAttribute(second);
    std::shared_ptr<AbstractFilterItem> item = c.make();
    EXPECT_EQ(item->LoadFromXml(parsed.root), TSContentError);
    // Only the flag read first takes the file's value. For Blur, collapsed becomes true as edited,
    // while enabled stays at its default true.
    EXPECT_EQ(item->IsEnabled(), c.enabledReadFirst ? !c.enabled : c.enabled);
    EXPECT_EQ(item->IsCollapsed(), c.enabledReadFirst ? c.collapsed : !c.collapsed);
    // section('>', 1) drops the opening tag with its attributes and keeps the rest, e.g.
    // "<blur>0</blur></blurFilterItem>" for a default Blur, so the children must still be at their
    // defaults.
    EXPECT_EQ(Write(*item).section('>', 1), Write(*c.make()).section('>', 1)) << "no parameter was read";

    // Without either attribute, the one read first is named.
    parsed.root.removeAttribute(c.enabledReadFirst ? "enabled" : "collapsed");
    // ReadXml throws where LoadFromXml returns TSContentError, and its message must name the
    // attribute read first.
    ExpectThrows([&] { c.read(*c.make(), parsed.root); },
                 std::string(c.enabledReadFirst ? "enabled" : "collapsed") + " Attribute is missing");
}

TEST_P(FilterItemTest, MissingParameterFailsWithItsMessageAfterTheFlagsAreStored)
{
    FilterCase const& c = GetParam();
    ParsedXml parsed = Parse(Write(*Edited(c)));
    // The table's child name must match an element the class writes, or the test would remove
    // nothing.
    QDomElement const child = parsed.root.firstChildElement(c.requiredChild);
    ASSERT_FALSE(child.isNull());
    parsed.root.removeChild(child);

    std::shared_ptr<AbstractFilterItem> item = c.make();
    EXPECT_EQ(item->LoadFromXml(parsed.root), TSContentError);
    // Attributes are read before children, so both edited flags are already stored when the
    // missing child fails the load.
    EXPECT_EQ(item->IsEnabled(), !c.enabled);
    EXPECT_EQ(item->IsCollapsed(), !c.collapsed);
    EXPECT_TRUE(item->IsActive());

    // A new item read through ReadXml must throw with this row's message.
    ExpectThrows([&] { c.read(*c.make(), parsed.root); }, c.missingMessage);
}

// Each instance is named after its row's name, so names must stay unique and made only of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(AllFilters, FilterItemTest, ::testing::ValuesIn(AllFilters()),
                         [](::testing::TestParamInfo<FilterCase> const& info) { return info.param.name; });

// Sorting the 17 row types and comparing them with 0 to 16 fails on any missing, duplicated or
// out-of-range type.
TEST(FilterItemTable, HoldsEveryFilterTypeOnce)
{
    std::vector<int> types;
    for (FilterCase const& c : AllFilters())
        types.push_back(c.type);
    std::sort(types.begin(), types.end());
    std::vector<int> expected(17);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(types, expected);
}

// The channel selection read from a file must be one the engine knows; a refused one keeps its
// earlier value while the values before it already hold the file's.
TEST(FilterItemChannelSelection, OnlyTheEngineSelectionsLoad)
{
    struct Row {
        QString text;
        bool loads;
    };
    // Accepted selections are 3, 4 and 5; values on either side of that range and a negative one
    // are refused.
    Row const rows[] = {{"3", true}, {"4", true}, {"5", true}, {"2", false}, {"6", false}, {"-4", false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Both items start at selection 5, so a refused row must leave 5 in place.
        BrightnessFilterItem brightness(0.0, Channels(5));
        QString const brightnessXml = QStringLiteral(R"(<brightnessFilterItem collapsed="1" enabled="0">)"
                                                     R"(<brightness>0.5</brightness><colorOrAlpha>%1</colorOrAlpha>)"
                                                     R"(</brightnessFilterItem>)")
                                          .arg(row.text);
        SuperContrastFilterItem levels(0.0, 1.0, Channels(5));
        QString const levelsXml = QStringLiteral(R"(<superContrastFilterItem collapsed="1" enabled="0">)"
                                                 R"(<blackLevel>0.2</blackLevel><whiteLevel>0.7</whiteLevel>)"
                                                 R"(<colorOrAlpha>%1</colorOrAlpha></superContrastFilterItem>)")
                                      .arg(row.text);

        EXPECT_EQ(Load(brightness, brightnessXml), row.loads ? TSSuccess : TSContentError);
        EXPECT_EQ(Load(levels, levelsXml), row.loads ? TSSuccess : TSContentError);
        EXPECT_EQ(brightness.ColorOrAlpha(), row.loads ? row.text.toInt() : 5);
        EXPECT_EQ(levels.ColorOrAlpha(), row.loads ? row.text.toInt() : 5);
        // The flags and the levels come before colorOrAlpha in the file, so they hold the file's
        // values even when the selection is refused.
        EXPECT_TRUE(brightness.IsCollapsed());
        EXPECT_FALSE(levels.IsEnabled());
        EXPECT_EQ(brightness.Brightness(), 0.5);
        EXPECT_EQ(levels.BlackLevel(), 0.2);
        EXPECT_EQ(levels.WhiteLevel(), 0.7);
        // A refused selection must also make ReadXml throw with this message on a new item.
        if (!row.loads) {
            BrightnessFilterItem fresh;
            ExpectReadFailure(fresh, brightnessXml, "colorOrAlpha is invalid");
            SuperContrastFilterItem freshLevels;
            ExpectReadFailure(freshLevels, levelsXml, "colorOrAlpha is invalid");
        }
    }
}

// The constructors that take values store them unchecked and give the flags of their class.
TEST(FilterItemConstructors, ValueConstructorsStoreValuesAndTheirFlags)
{
    BrightnessFilterItem const brightness(5.0, Channels(1));
    EXPECT_EQ(brightness.Brightness(), 5.0);
    EXPECT_EQ(brightness.ColorOrAlpha(), 1);
    SilhouetteFilterItem const silhouette(QColor(1, 2, 3, 4));
    EXPECT_EQ(silhouette.Color(), QColor(1, 2, 3, 4));
    SharpenFilterItem const sharpen(-3, 2.0, -1.0);
    EXPECT_EQ(sharpen.Blur(), -3);
    // Type 7 and transparency 7 are stored as given.
    BackgroundDepthOfFieldFilterItem const dof(static_cast<kvn::image::KvDepthOfFieldType>(7), QPointF(1, 2), 3, 4,
                                               5, 6, 7);
    EXPECT_EQ(dof.DOFType(), 7);
    EXPECT_EQ(dof.Origin(), QPointF(1, 2));
    EXPECT_EQ(dof.Transparency(), 7);
    // Shape 9 is stored as given; this constructor takes no quad, so the quad stays null.
    ShadowCastFilterItem const shadow(static_cast<KvShadowCastShape>(9), 5, 0.5, QColor(9, 8, 7),
                                      kvn::image::BlendScreen);
    EXPECT_EQ(shadow.Shape(), 9);
    EXPECT_TRUE(shadow.ShadowQuad().IsNull());
    DefocusFilterItem const defocus(3, 0.2);
    DiffuseFilterItem const diffuse(3, 0.2);
    MirrorFilterItem const mirror(true, false);
    EXPECT_TRUE(mirror.Horizontal());
    EXPECT_FALSE(mirror.Vertical());

    struct Row {
        AbstractFilterItem const& item;
        bool enabled;
        bool collapsed;
    };
    // These flags are not always those of the default constructor: the table gives default
    // Silhouette, ShadowCast and BackgroundDepthOfField items disabled and collapsed, yet their
    // value constructors give enabled and not collapsed.
    Row const rows[] = {
        {brightness, true, false}, {silhouette, true, false}, {sharpen, true, false}, {dof, true, false},
        {shadow, true, false},     {defocus, true, true},     {diffuse, true, true},  {mirror, true, false},
    };
    for (Row const& row : rows) {
        // Type() prints as a number to name the failing row.
        SCOPED_TRACE(row.item.Type());
        EXPECT_EQ(row.item.IsEnabled(), row.enabled);
        EXPECT_EQ(row.item.IsCollapsed(), row.collapsed);
        EXPECT_TRUE(row.item.IsActive());
    }
}

} // namespace
} // namespace tsr::app
