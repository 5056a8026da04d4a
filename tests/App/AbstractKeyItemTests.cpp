// How each key item queues its step on a real keyer: the item's call must render exactly like a
// direct keyer call with the arguments the item is meant to pass.

#include "Modules/App/Model/Items/AlphaBlurKeyItem.h"
#include "Modules/App/Model/Items/AlphaSuperContrastKeyItem.h"
#include "Modules/App/Model/Items/AutoColorDifferenceKeyItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/ErodeKeyItem.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Items/YuvBlurKeyItem.h"

#include "App/RenderItemTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace itemtest;
using kvn::image::KvDownsampleFactor;
using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;
using kvn::image::KvImageKeyer;

using KeyerCall = std::function<int(KvImageKeyer&)>;

// These casts turn raw numbers into keyer enums; only equality between the item's call and the
// direct call matters.
kvn::image::KvYUVBlurType Yuv(int value) { return static_cast<kvn::image::KvYUVBlurType>(value); }
kvn::image::KvKeyColor Key(int value) { return static_cast<kvn::image::KvKeyColor>(value); }
kvn::image::KvChannel Channel(int value) { return static_cast<kvn::image::KvChannel>(value); }
kvn::image::KvSpillType Spill(int value) { return static_cast<kvn::image::KvSpillType>(value); }
kvn::image::KvWhiteErodeDirection Erode(int value) { return static_cast<kvn::image::KvWhiteErodeDirection>(value); }

// One queue check against the keyer. It mirrors the composite-item table but has no canvas
// rectangle, since the keyer takes only a scale.
struct QueueCase {
    std::string name;
    std::function<std::shared_ptr<AbstractKeyItem>()> make;
    // Passed to AddToImageKeyer. Blur steps scale their radius by it; erosion does not.
    double renderScale;
    // The same factor builds all three KeyerRun instances of a case.
    KvDownsampleFactor factor;
    // The call the item stands for; empty when the item must queue nothing.
    KeyerCall expected;
    // A call with a plausible wrong argument, to show the picture tells the two apart.
    KeyerCall wrong;
};

// MatteBlurNaNIsNone expects a NaN radius to be queued as 0.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

// Radii are scaled, then truncated: 2.7 queues 2, 10 at 0.5 queues 5, and 10 at 0.33 (3.3) queues
// 3. Negative and NaN radii queue 0. Huge radii are clamped to 13, the larger side of the 13 by 9
// picture, and to 52, four times that, under quarter downsampling.
std::vector<QueueCase> QueueCases()
{
    // CropMarginsClockwise shows the reordering: the item built with 0.1, 0.2, 0.3, 0.4 queues
    // SetAlphaCrop(0.1, 0.4, 0.2, 0.3), and the wrong call passes the values unreordered. Erosion
    // ignores renderScale (2 at 0.25 stays 2) and refuses a distance of -5. LightSpillKeyItem
    // queues nothing even in its default state.
    return {
        {"YuvBlurRadiusTruncated", [] { return std::make_shared<YuvBlurKeyItem>(2.7, Yuv(3)); }, 0.5,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetYUVBlur(2, Yuv(3)); },
         [](KvImageKeyer& k) { return k.SetYUVBlur(3, Yuv(3)); }},
        {"YuvBlurBoxType", [] { return std::make_shared<YuvBlurKeyItem>(2, Yuv(0)); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetYUVBlur(2, Yuv(0)); },
         [](KvImageKeyer& k) { return k.SetYUVBlur(2, Yuv(1)); }},
        {"YuvBlurNegativeIsNone", [] { return std::make_shared<YuvBlurKeyItem>(-1, Yuv(3)); }, 1.0,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetYUVBlur(0, Yuv(3)); },
         [](KvImageKeyer& k) { return k.SetYUVBlur(1, Yuv(3)); }},
        {"YuvBlurHugeClamped", [] { return std::make_shared<YuvBlurKeyItem>(1e20, Yuv(3)); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetYUVBlur(13, Yuv(3)); },
         [](KvImageKeyer& k) { return k.SetYUVBlur(6, Yuv(3)); }},
        {"ColorDifference", [] { return std::make_shared<AutoColorDifferenceKeyItem>(Key(1), 0.6, 0.2, 0.33); }, 0.5,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetAutoColorDifferenceKey(Key(1), 0.6, 0.2, 0.33); },
         nullptr},
        {"ColorDifferenceRefused",
         [] { return std::make_shared<AutoColorDifferenceKeyItem>(Key(0), 1.5, 0.0, 0.0); }, 1.0, KvDownsampleNone,
         nullptr, nullptr},
        {"SpillAdvanced",
         [] {
             // SpillAfterMasks does not appear in the keyer call; the remaining values pass
             // through in order.
             return std::make_shared<SpillSuppressionKeyItem>(Channel(1), SpillAfterMasks, Spill(2), 0.8, 0.3, -0.2,
                                                              0.5, 0.9);
         },
         1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetSpillSuppression(Channel(1), Spill(2), 0.8, 0.3, -0.2, 0.5, 0.9); },
         [](KvImageKeyer& k) { return k.SetSpillSuppression(Channel(2), Spill(2), 0.8, 0.3, -0.2, 0.5, 0.9); }},
        {"SpillRefused",
         [] {
             // A value of 2.0 where SpillAdvanced has 0.8 is refused, so nothing is queued.
             return std::make_shared<SpillSuppressionKeyItem>(Channel(2), SpillBeforeMasks, Spill(1), 2.0, 0, 0, 0,
                                                              0);
         },
         1.0, KvDownsampleNone, nullptr, nullptr},
        {"CropMarginsClockwise", [] { return std::make_shared<CropKeyItem>(0.1, 0.2, 0.3, 0.4); }, 0.5,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetAlphaCrop(0.1, 0.4, 0.2, 0.3); },
         [](KvImageKeyer& k) { return k.SetAlphaCrop(0.1, 0.2, 0.3, 0.4); }},
        {"CropRefused", [] { return std::make_shared<CropKeyItem>(0.1, 1.5, 0.0, 0.0); }, 1.0, KvDownsampleNone,
         nullptr, nullptr},
        {"LightSpillQueuesNothing", [] { return std::make_shared<LightSpillKeyItem>(); }, 1.0, KvDownsampleNone,
         nullptr, nullptr},
        {"Levels", [] { return std::make_shared<AlphaSuperContrastKeyItem>(0.2, 0.7); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaSuperContrast(0.2, 0.7); },
         [](KvImageKeyer& k) { return k.SetAlphaSuperContrast(0.7, 0.2); }},
        {"LevelsRefused", [] { return std::make_shared<AlphaSuperContrastKeyItem>(-0.1, 1.0); }, 1.0,
         KvDownsampleNone, nullptr, nullptr},
        {"MatteBlurHalfScale", [] { return std::make_shared<AlphaBlurKeyItem>(10); }, 0.5, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(5, true, true); },
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(4, true, true); }},
        {"MatteBlurTruncated", [] { return std::make_shared<AlphaBlurKeyItem>(10); }, 0.33, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(3, true, true); },
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(4, true, true); }},
        {"MatteBlurNegativeIsNone", [] { return std::make_shared<AlphaBlurKeyItem>(-3); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(0, true, true); },
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(1, true, true); }},
        {"MatteBlurNaNIsNone", [] { return std::make_shared<AlphaBlurKeyItem>(kNaN); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(0, true, true); }, nullptr},
        // 13 x 9 picture: the larger side limits a radius from a file.
        {"MatteBlurHugeClamped", [] { return std::make_shared<AlphaBlurKeyItem>(1e12); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(13, true, true); },
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(6, true, true); }},
        {"MatteBlurHugeClampedQuarter", [] { return std::make_shared<AlphaBlurKeyItem>(5e9); }, 1.0,
         KvDownsampleQuarter, [](KvImageKeyer& k) { return k.SetAlphaStackBlur(52, true, true); },
         [](KvImageKeyer& k) { return k.SetAlphaStackBlur(13, true, true); }},
        {"ErodeIgnoresRenderScale", [] { return std::make_shared<ErodeKeyItem>(Erode(0), 2); }, 0.25,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(0), 2); },
         [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(0), 0); }},
        {"ErodeLeading", [] { return std::make_shared<ErodeKeyItem>(Erode(2), 1); }, 1.0, KvDownsampleNone,
         [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(2), 1); },
         [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(1), 1); }},
        {"ErodeNegativeRefused", [] { return std::make_shared<ErodeKeyItem>(Erode(0), -5); }, 1.0, KvDownsampleNone,
         nullptr, nullptr},
        {"ErodeHugeClamped", [] { return std::make_shared<ErodeKeyItem>(Erode(1), 2000000000); }, 1.0,
         KvDownsampleNone, [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(1), 13); },
         [](KvImageKeyer& k) { return k.SetWhiteErode(Erode(1), 1); }},
    };
}

// Each QueueCase becomes its own test instance.
class KeyItemQueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(KeyItemQueueTest, QueuesTheCallItStandsFor)
{
    QueueCase const& c = GetParam();
    // Built per test, so cases share no state.
    std::shared_ptr<AbstractKeyItem> const item = c.make();
    // KeyerRun fixes the picture size; only the downsampling comes from the case.
    KeyerRun viaItem(c.factor);
    // Here the item decides whether to queue a step and with which arguments.
    item->AddToImageKeyer(*viaItem, c.renderScale);

    // Refused items and LightSpillKeyItem must leave the queue empty.
    if (!c.expected) {
        EXPECT_EQ(viaItem->RenderQueueCount(), 0);
        return;
    }
    // ASSERT stops the test before the pictures are compared when the step count is wrong.
    ASSERT_EQ(viaItem->RenderQueueCount(), 1);
    KeyerRun direct(c.factor);
    // The direct call must return 0, so the reference picture comes from an accepted call.
    ASSERT_EQ(c.expected(*direct), 0);
    std::vector<unsigned char> const expected = direct.Result();
    EXPECT_EQ(viaItem.Result(), expected);

    // Optional here, unlike in the composite table: ColorDifference and MatteBlurNaNIsNone have no
    // wrong call and skip this check.
    if (c.wrong) {
        KeyerRun wrong(c.factor);
        ASSERT_EQ(c.wrong(*wrong), 0);
        // If the wrong call rendered the same bytes, the equality above could not catch a wrong
        // argument.
        EXPECT_NE(wrong.Result(), expected) << "the fixture cannot tell the arguments apart";
    }
}

// Test names come from QueueCase::name.
INSTANTIATE_TEST_SUITE_P(KeyItems, KeyItemQueueTest, ::testing::ValuesIn(QueueCases()),
                         [](::testing::TestParamInfo<QueueCase> const& info) { return info.param.name; });

// The item neither looks at its flags nor changes, and a refused step does not keep the next
// item out of the render.
TEST(KeyItemQueue, RefusedStepLeavesTheNextOneQueued)
{
    // 1.5 as the fourth crop value is refused, so this item queues nothing.
    CropKeyItem refused(0.0, 0.0, 0.0, 1.5);
    // Both flags are turned off so that they appear in the written form; comparing it after
    // AddToImageKeyer shows that the call changes neither flag.
    refused.SetEnabled(false);
    refused.SetActive(false);
    AlphaBlurKeyItem blur(2);
    // A snapshot of every saved field, compared after the item has been asked to queue.
    QString const before = Write(refused);

    // Default downsampling.
    KeyerRun viaItems;
    refused.AddToImageKeyer(*viaItems, 1.0);
    blur.AddToImageKeyer(*viaItems, 1.0);
    // Only the blur step is queued.
    EXPECT_EQ(viaItems->RenderQueueCount(), 1);
    EXPECT_EQ(Write(refused), before);

    // A reference render with only the blur; equal bytes show that the refused crop left the
    // picture alone.
    KeyerRun direct;
    ASSERT_EQ(direct->SetAlphaStackBlur(2, true, true), 0);
    EXPECT_EQ(viaItems.Result(), direct.Result());
}

// Loader checks: the status, the message, and what the item holds afterwards (written out, so
// that every saved field is compared).
struct LoadCase {
    // Also the gtest case name; it must be unique and made of letters, digits and underscores.
    std::string name;
    // Called twice for failing cases, so each check starts from a freshly constructed item.
    std::function<std::shared_ptr<AbstractKeyItem>()> make;
    QString xml;
    // When non-empty, Load must report TSContentError and ReadXml must throw exactly this text.
    std::string message; // empty: the load succeeds
    // The expected Write output, whether the load succeeded or failed.
    QString heldAfter;
};

// The lambda captures nothing, so each call default-constructs a new T.
template <typename T>
std::function<std::shared_ptr<AbstractKeyItem>()> Make()
{
    return [] { return std::make_shared<T>(); };
}

// Overloads the int Spill above; calls with two QStrings pick this one. flags is the attribute
// text, and children go in verbatim so tags can be dropped.
QString Spill(QString const& flags, QString const& children)
{
    return QStringLiteral("<spillSuppressionKeyItem %1>%2</spillSuppressionKeyItem>").arg(flags, children);
}

// The expected written form, always with collapsed="1" enabled="0". weights gives redStrength,
// greenStrength, blueStrength and advancedBias, defaulting to four zeros.
QString SpillHeld(int applyMethod, int spillType, QString const& opacity, QString const& weights = "0 0 0 0")
{
    // Needs at least four space-separated tokens, or w[3] indexes past the end.
    QStringList const w = weights.split(' ');
    // Each chained arg replaces the lowest remaining marker: applyMethod fills %1, spillType fills
    // %2, then the multi-argument call fills %3 to %7.
    return QStringLiteral(R"(<spillSuppressionKeyItem collapsed="1" enabled="0"><applyMethod>%1</applyMethod>)"
                          R"(<spillType>%2</spillType><transparency>%3</transparency><redStrength>%4</redStrength>)"
                          R"(<greenStrength>%5</greenStrength><blueStrength>%6</blueStrength>)"
                          R"(<advancedBias>%7</advancedBias></spillSuppressionKeyItem>)")
        .arg(applyMethod)
        .arg(spillType)
        .arg(opacity, w[0], w[1], w[2], w[3]);
}

// The flags every spill case is loaded with and held with.
QString const kFlags = R"(collapsed="1" enabled="0")";

// SpillExtendedFallback turns extended 5 into spill type 1, and SpillStandardFallback turns
// extended 0 into type 0 when spillType 3 is unknown. With neither tag usable the load fails, as
// in SpillNoTypeAtAll, which keeps applyMethod 1 with type 1 and transparency 0.
// SpillAdvancedWithWeights keeps the weights for type 2 and ignores its extended tag.
std::vector<LoadCase> LoadCases()
{
    // blur is fixed at 2.5; only the blur type varies.
    auto const yuv = [](QString const& type) {
        return QStringLiteral(R"(<yuvBlurKeyItem collapsed="1" enabled="0"><blur>2.5</blur><blurType>%1</blurType>)"
                              R"(</yuvBlurKeyItem>)")
            .arg(type);
    };
    // The detail values are fixed at 1, 0.5 and 0.33; only keyColor and autoKeyColor vary.
    auto const colorDifference = [](QString const& key, QString const& autoKey) {
        return QStringLiteral(R"(<autoColorDifferenceKeyItem collapsed="1" enabled="0"><keyColor>%1</keyColor>)"
                              R"(<keyDetail>1</keyDetail><greyDetail>0.5</greyDetail><greyThreshold>0.33</greyThreshold>)"
                              R"(<autoKeyColor>%2</autoKeyColor></autoColorDifferenceKeyItem>)")
            .arg(key, autoKey);
    };
    // blur is fixed at 4; only the blend mode varies.
    auto const lightSpill = [](QString const& mode) {
        return QStringLiteral(R"(<lightSpillKeyItem collapsed="1" enabled="0"><blur>4</blur><blendMode>%1</blendMode>)"
                              R"(</lightSpillKeyItem>)")
            .arg(mode);
    };
    // Both values are raw text, so an out-of-range direction and a negative distance can be
    // written.
    auto const erode = [](QString const& direction, QString const& distance) {
        return QStringLiteral(R"(<erodeKeyItem collapsed="1" enabled="0"><direction>%1</direction>)"
                              R"(<distance>%2</distance></erodeKeyItem>)")
            .arg(direction, distance);
    };
    // KeyColor3 keeps nothing from the file. AutoKeyColor0 keeps keyColor 2 and every detail value
    // and resets only autoKeyColor to 1, so autoKeyColor is checked last. ErodeDirection3 loses
    // the distance too, and a distance of -5 loads here though the queue table refuses it. Blend
    // modes 13 and -1 fall back to 7, while 12 loads.
    return {
        {"YuvBlurType4", Make<YuvBlurKeyItem>(), yuv("4"), "m_blurType is invalid", yuv("3")},
        {"YuvBlurTypeNegative", Make<YuvBlurKeyItem>(), yuv("-1"), "m_blurType is invalid", yuv("3")},
        {"YuvBlurType0", Make<YuvBlurKeyItem>(), yuv("0"), "", yuv("0")},
        {"KeyColor3", Make<AutoColorDifferenceKeyItem>(), colorDifference("3", "2"), "keyColor is invalid",
         R"(<autoColorDifferenceKeyItem collapsed="1" enabled="0"><keyColor>1</keyColor><keyDetail>0</keyDetail>)"
         R"(<greyDetail>0</greyDetail><greyThreshold>0</greyThreshold><autoKeyColor>1</autoKeyColor>)"
         R"(</autoColorDifferenceKeyItem>)"},
        {"AutoKeyColor0", Make<AutoColorDifferenceKeyItem>(), colorDifference("2", "0"), "autoKeyColor is invalid",
         colorDifference("2", "1")},
        {"KeyColorAutomatic", Make<AutoColorDifferenceKeyItem>(), colorDifference("0", "2"), "",
         colorDifference("0", "2")},
        {"BlendMode13", Make<LightSpillKeyItem>(), lightSpill("13"), "blendmode is invalid", lightSpill("7")},
        {"BlendModeNegative", Make<LightSpillKeyItem>(), lightSpill("-1"), "blendmode is invalid", lightSpill("7")},
        {"BlendMode12", Make<LightSpillKeyItem>(), lightSpill("12"), "", lightSpill("12")},
        {"ErodeDirection3", Make<ErodeKeyItem>(), erode("3", "4"), "erode direction is invalid", erode("0", "0")},
        {"ErodeNegativeDistanceLoads", Make<ErodeKeyItem>(), erode("2", "-5"), "", erode("2", "-5")},
        // Spill suppression: an unknown apply method is repaired quietly; the spill type falls
        // back on "extended" when it is not one the item knows.
        {"SpillNoApplyMethod", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<spillType>0</spillType><transparency>0.5</transparency>"), "", SpillHeld(0, 0, "0.5")},
        {"SpillApplyMethod7", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<applyMethod>7</applyMethod><spillType>0</spillType><transparency>1</transparency>"), "",
         SpillHeld(0, 0, "1")},
        {"SpillApplyMethodText", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<applyMethod>x</applyMethod><spillType>1</spillType><transparency>1</transparency>"), "",
         SpillHeld(0, 1, "1")},
        {"SpillAdvancedWithWeights", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<applyMethod>1</applyMethod><spillType>2</spillType><extended>0</extended>"
                       "<transparency>1</transparency><redStrength>0.25</redStrength><greenStrength>-1</greenStrength>"
                       "<blueStrength>2</blueStrength><advancedBias>0.5</advancedBias>"),
         "", SpillHeld(1, 2, "1", "0.25 -1 2 0.5")},
        {"SpillAdvancedWithoutWeights", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<spillType>2</spillType><transparency>1</transparency>"), "", SpillHeld(0, 2, "1")},
        {"SpillExtendedFallback", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<extended>5</extended><transparency>0.3</transparency>"), "", SpillHeld(0, 1, "0.3")},
        {"SpillStandardFallback", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<spillType>3</spillType><extended>0</extended><transparency>0.3</transparency>"), "",
         SpillHeld(0, 0, "0.3")},
        {"SpillNoTypeAtAll", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<applyMethod>1</applyMethod><spillType>3</spillType><transparency>0.3</transparency>"),
         "extended Tag is missing", SpillHeld(1, 1, "0")},
        {"SpillUnreadableExtended", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<spillType>x</spillType><extended>y</extended><transparency>0.3</transparency>"),
         "extended data is corrupted, lexical cast failure.", SpillHeld(0, 1, "0")},
        {"SpillNoTransparency", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<applyMethod>1</applyMethod><spillType>0</spillType>"), "transparency Tag is missing",
         SpillHeld(1, 0, "0")},
        {"SpillUnreadableWeight", Make<SpillSuppressionKeyItem>(),
         Spill(kFlags, "<spillType>2</spillType><transparency>1</transparency><redStrength>a</redStrength>"),
         "redStrength data is corrupted, lexical cast failure.", SpillHeld(0, 2, "1")},
    };
}

// Each LoadCase becomes its own test instance.
class KeyItemLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(KeyItemLoadTest, ChecksAndPartialState)
{
    LoadCase const& c = GetParam();
    std::shared_ptr<AbstractKeyItem> item = c.make();
    // Load reports only a status; the message is checked below.
    EXPECT_EQ(Load(*item, c.xml), c.message.empty() ? TSSuccess : TSContentError);
    EXPECT_EQ(Write(*item), c.heldAfter);
    // Neither a good nor a failed load leaves the item inactive.
    EXPECT_TRUE(item->IsActive());

    // Only for failing cases: ReadXml is called directly so the message can be seen as an
    // exception.
    if (!c.message.empty()) {
        ParsedXml parsed = Parse(c.xml);
        // A fresh item, so the state left by the first load cannot change which check fails first.
        std::shared_ptr<AbstractKeyItem> fresh = c.make();
        // A reference dynamic_cast throws std::bad_cast if the item does not derive from
        // RenderItemCommon<AbstractKeyItem>, before ReadXml runs.
        ExpectThrows([&] { dynamic_cast<RenderItemCommon<AbstractKeyItem>&>(*fresh).ReadXml(parsed.root); },
                     c.message);
    }
}

// The generator uses LoadCase::name, so duplicate names would break registration.
INSTANTIATE_TEST_SUITE_P(KeyItems, KeyItemLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](::testing::TestParamInfo<LoadCase> const& info) { return info.param.name; });

} // namespace
} // namespace tsr::app
