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

#include <cstdint>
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
    // Also the gtest case name through the instantiation's name generator, so it must be unique
    // and contain only letters, digits and underscores.
    std::string name;
    // A factory, not a ready item. Failing cases call it twice, once for Load and once for the
    // direct ReadXml check, so each check starts from a freshly constructed item.
    std::function<std::shared_ptr<AbstractCompositeItem>()> make;
    QString xml;
    // When non-empty, Load must report TSContentError and ReadXml must throw exactly this text.
    std::string message; // empty: the load succeeds
    // The expected Write output after the load, good or bad. On failure it shows that fields read
    // before the failing check keep the file's values while later ones stay at their defaults.
    QString heldAfter;
};

// The lambda captures nothing, so every call of the returned factory default-constructs a new,
// unshared T.
template <typename T>
std::function<std::shared_ptr<AbstractCompositeItem>()> Make()
{
    return [] { return std::make_shared<T>(); };
}

// color is a whole element placed before type, or empty to leave it out. shape holds five
// space-separated values for horizontalStretch, verticalStretch, softness, curvature and opacity,
// so the default gives 1, 1, 0.4, 1 and 1.
QString Vignette(QString const& color, QString const& type, QString const& shape = "1 1 0.4 1 1")
{
    // Splits on single spaces with no trimming; fewer than five tokens would make s[4] index past
    // the end.
    QStringList const s = shape.split(' ');
    // The multi-argument arg fills %1 to %7 in one pass, so a % inside an inserted value is not
    // substituted again.
    return QStringLiteral(R"(<vignetteCompositeItem collapsed="0" enabled="1">%1<type>%2</type>)"
                          R"(<horizontalStretch>%3</horizontalStretch><verticalStretch>%4</verticalStretch>)"
                          R"(<softness>%5</softness><curvature>%6</curvature><opacity>%7</opacity>)"
                          R"(</vignetteCompositeItem>)")
        .arg(color, type, s[0], s[1], s[2], s[3], s[4]);
}

// Both values go in as raw text, so unreadable or out-of-range numbers can be written.
QString Tint(QString const& type, QString const& strength)
{
    return QStringLiteral(R"(<tintCompositeItem collapsed="0" enabled="1"><type>%1</type><strength>%2</strength>)"
                          R"(</tintCompositeItem>)")
        .arg(type, strength);
}

// children go in verbatim so a case can drop a tag. The flags here carry enabled="0", which the
// held output must keep.
QString SoftFocus(QString const& children)
{
    return QStringLiteral(R"(<softFocusCompositeItem collapsed="0" enabled="0">%1</softFocusCompositeItem>)")
        .arg(children);
}

// type and origin are whole elements and may be empty to omit them. angle defaults to 45, and
// blur, spread, range and transparency are fixed at 8, 0.1, 0.2 and 0.3.
QString DepthOfField(QString const& type, QString const& origin, QString const& angle = "<angle>45</angle>")
{
    return QStringLiteral(R"(<depthOfFieldCompositeItem collapsed="0" enabled="1">%1%2%3<blur>8</blur>)"
                          R"(<spread>0.1</spread><range>0.2</range><transparency>0.3</transparency>)"
                          R"(</depthOfFieldCompositeItem>)")
        .arg(type, origin, angle);
}

// The item starts with type 1 instead of its default, so a held type of 0 can only have been
// written by the loader.
std::function<std::shared_ptr<AbstractCompositeItem>()> RadialDepthOfField()
{
    return [] {
        auto item = std::make_shared<DepthOfFieldCompositeItem>();
        item->SetDOFType(static_cast<kvn::image::KvDepthOfFieldType>(1));
        return item;
    };
}

// What a vignette holds when its color could not be read.
QString const kBlack = R"(<color red="0" green="0" blue="0"/>)";
// The teal color survives a later failure in VignetteType3, showing that color is applied before
// type.
QString const kTeal = R"(<color red="10" green="200" blue="255"/>)";
// An origin other than the default, so a held kOrigin proves the file's origin was applied.
QString const kOrigin = "<origin><x>-0.25</x><y>0.125</y></origin>";
// Held when the origin failed. In DepthOfFieldOriginWithoutY the x of 0.1 is lost too, so the
// origin is applied only as a whole.
QString const kDefaultOrigin = "<origin><x>0.5</x><y>0.5</y></origin>";

// Failing cases pin the read order. SoftFocusOpacityMissingToo reports the missing opacity rather
// than blend mode 13, so presence is checked first. DepthOfFieldAngleMissing keeps kOrigin while
// angle, blur, spread, range and transparency fall back to 90, 20, 0, 0.5 and 0.
std::vector<LoadCase> LoadCases()
{
    // Flags from the file, the shape and origin given, everything later at its default.
    QString const defaultDepthOfField =
        R"(<depthOfFieldCompositeItem collapsed="0" enabled="1"><type>%1</type>%2)"
        R"(<angle>90</angle><blur>20</blur><spread>0</spread><range>0.5</range>)"
        R"(<transparency>0</transparency></depthOfFieldCompositeItem>)";
    // In VignetteType3 the teal color is kept, but type returns to 1 and the shape "2 2 2 2 0.5"
    // returns to "1 1 0.4 1 1". VignetteType0 shows that a horizontal stretch of 2.5 and a
    // vertical stretch of 0 load without complaint, though VignetteRefused later shows that 2.5
    // queues nothing.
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

// Each LoadCase becomes its own test instance.
class CompositeItemLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CompositeItemLoadTest, ChecksAndPartialState)
{
    // A reference into the parameter held by the framework, valid for the whole test.
    LoadCase const& c = GetParam();
    std::shared_ptr<AbstractCompositeItem> item = c.make();
    // Load reports only a status, so the message is checked separately below.
    EXPECT_EQ(Load(*item, c.xml), c.message.empty() ? TSSuccess : TSContentError);
    EXPECT_EQ(Write(*item), c.heldAfter);
    // Neither a good nor a failed load leaves the item inactive.
    EXPECT_TRUE(item->IsActive());

    // Only for failing cases: ReadXml is called directly because there the message can be seen as
    // an exception.
    if (!c.message.empty()) {
        ParsedXml parsed = Parse(c.xml);
        // A fresh item, so the state left by the first load cannot change which check fails first.
        std::shared_ptr<AbstractCompositeItem> fresh = c.make();
        // A reference dynamic_cast throws std::bad_cast if the item does not derive from
        // RenderItemCommon<AbstractCompositeItem>, so the cast itself would throw before ReadXml
        // runs.
        ExpectThrows([&] { dynamic_cast<RenderItemCommon<AbstractCompositeItem>&>(*fresh).ReadXml(parsed.root); },
                     c.message);
    }
}

// The generator uses LoadCase::name, so duplicate names would break registration.
INSTANTIATE_TEST_SUITE_P(CompositeItems, CompositeItemLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](::testing::TestParamInfo<LoadCase> const& info) { return info.param.name; });

// With a 13 by 9 rectangle at scale 1, the item adds no step to the processor's render queue.
TEST(CompositeItemQueue, DepthOfFieldIsLeftToItsOwnStep)
{
    DepthOfFieldCompositeItem item(static_cast<kvn::image::KvDepthOfFieldType>(1), QPointF(0, 0), 30, 10, 0.1, 0.2,
                                   0.3);
    // A default ProcessorRun; * gives the processor and -> reaches its members.
    ProcessorRun run;
    item.AddToImageProcessor(*run, kvn::maths::KvRect(kvn::maths::KvPoint2(0, 0), 13, 9), 1.0);
    EXPECT_EQ(run->RenderQueueCount(), 0);
}

// Queueing: the item's call must render exactly like a direct processor call with the arguments
// the item is meant to pass, over a picture large enough that the soft-focus radii used here
// are not limited.
using kvn::image::KvImageProcessor;
using ProcessorCall = std::function<int(KvImageProcessor&)>;

// 37 is the larger side, the limit SoftFocusHugeClamped expects for a radius of 4000000000.
unsigned int const kWidth = 37;
unsigned int const kHeight = 31;

// Passed both to the item and to every direct call, so both renders cover the same region, from
// (2, 1) to (35, 29) inside the 37 by 31 picture.
kvn::maths::KvRect CanvasRect()
{
    return kvn::maths::KvRect(kvn::maths::KvPoint2(2, 1), kvn::maths::KvPoint2(35, 29));
}

// Enum values are used as bare numbers; only their identity matters for the comparison.
kvn::image::KvTintType TintKind(int value) { return static_cast<kvn::image::KvTintType>(value); }

// No alpha here: the expected vignette call takes only red, green and blue, so the item's colour
// alpha of 128 must not change its render. Values are cast to std::uint8_t, so anything outside 0
// to 255 wraps modulo 256.
kvn::image::KvPixel8_RGB Rgb(int red, int green, int blue)
{
    kvn::image::KvPixel8_RGB colour;
    colour.red = static_cast<std::uint8_t>(red);
    colour.green = static_cast<std::uint8_t>(green);
    colour.blue = static_cast<std::uint8_t>(blue);
    return colour;
}

// One queue check: how the item is built, how it is added, and the direct processor calls it is
// compared against.
struct QueueCase {
    std::string name;
    std::function<std::shared_ptr<AbstractCompositeItem>()> make;
    // Passed to AddToImageProcessor only. A direct call takes a scale only where its signature has
    // one, as SetSoftFocus does.
    double renderScale;
    // Used for all three runs of a case, so the item render and the direct renders share one
    // downsampling.
    kvn::image::KvDownsampleFactor factor;
    ProcessorCall expected; // empty: nothing may be queued
    // Unused when expected is empty; in this table both are nullptr together.
    ProcessorCall wrong;    // a plausible wrong call the picture must tell apart
};

// Only horizontalStretch varies: 1.0 and 2.0 are queued and 2.5 is refused. The other settings
// match the values in the expected SetVignette calls.
std::shared_ptr<AbstractCompositeItem> TealVignette(double horizontalStretch)
{
    auto item = std::make_shared<VignetteCompositeItem>();
    item->SetColor(QColor(10, 200, 255, 128));
    item->SetVignetteType(VignetteLight);
    item->SetHorizontalStretch(horizontalStretch);
    item->SetVerticalStretch(1.2);
    item->SetSoftness(0.4);
    item->SetCurvature(1);
    item->SetOpacity(0.8);
    return item;
}

std::shared_ptr<AbstractCompositeItem> TintOf(int kind, double strength)
{
    auto item = std::make_shared<TintCompositeItem>();
    item->SetTintType(TintKind(kind));
    item->SetStrength(strength);
    return item;
}

// SoftFocusQuarterScale shows that the radius is scaled and truncated: 30 at scale 0.25 is 7.5,
// queued as 7, and the wrong call of 8 shows that rounding would be caught. SoftFocusHugeClamped
// cuts 4000000000 down to 37, the larger of 37 and 31.
std::vector<QueueCase> QueueCases()
{
    using kvn::image::BlendLighten;
    using kvn::image::BlendScreen;
    using kvn::image::KvDownsampleNone;
    using kvn::image::KvDownsampleQuarter;
    // Refused values queue nothing: tint strength 1.5, vignette stretch 2.5, soft-focus opacity
    // 3.0, a three-strip value of 1.2 and a bleach-bypass value of -1. Vignette calls take no
    // scale, so the 0.5 and 0.25 scales must not alter them. VignetteQuarter's wrong call swaps
    // the two stretches to show that their order is checked.
    return {
        {"TintSepia", [] { return TintOf(1, 0.5); }, 0.5, KvDownsampleNone,
         [](KvImageProcessor& p) { return p.SetTint(TintKind(1), 0.5); },
         [](KvImageProcessor& p) { return p.SetTint(TintKind(0), 0.5); }},
        {"TintToneTable", [] { return TintOf(7, 1.0); }, 1.0, KvDownsampleNone,
         [](KvImageProcessor& p) { return p.SetTint(TintKind(7), 1.0); },
         [](KvImageProcessor& p) { return p.SetTint(TintKind(6), 1.0); }},
        {"TintRefused", [] { return TintOf(1, 1.5); }, 1.0, KvDownsampleNone, nullptr, nullptr},
        {"Vignette", [] { return TealVignette(1.0); }, 0.5, KvDownsampleNone,
         [](KvImageProcessor& p) { return p.SetVignette(Rgb(10, 200, 255), 1.0, 1.2, 0.4, 1, 0.8, CanvasRect()); },
         [](KvImageProcessor& p) { return p.SetVignette(Rgb(255, 200, 10), 1.0, 1.2, 0.4, 1, 0.8, CanvasRect()); }},
        {"VignetteQuarter", [] { return TealVignette(2.0); }, 0.25, KvDownsampleQuarter,
         [](KvImageProcessor& p) { return p.SetVignette(Rgb(10, 200, 255), 2.0, 1.2, 0.4, 1, 0.8, CanvasRect()); },
         [](KvImageProcessor& p) { return p.SetVignette(Rgb(10, 200, 255), 1.2, 2.0, 0.4, 1, 0.8, CanvasRect()); }},
        {"VignetteRefused", [] { return TealVignette(2.5); }, 1.0, KvDownsampleNone, nullptr, nullptr},
        {"SoftFocusQuarterScale", [] { return std::make_shared<SoftFocusCompositeItem>(BlendLighten, 30, 0.5); },
         0.25, KvDownsampleNone,
         [](KvImageProcessor& p) { return p.SetSoftFocus(BlendLighten, 7, 0.5, CanvasRect(), 0.25); },
         [](KvImageProcessor& p) { return p.SetSoftFocus(BlendLighten, 8, 0.5, CanvasRect(), 0.25); }},
        {"SoftFocusFullScale", [] { return std::make_shared<SoftFocusCompositeItem>(BlendScreen, 30, 0.9); }, 1.0,
         KvDownsampleNone, [](KvImageProcessor& p) { return p.SetSoftFocus(BlendScreen, 30, 0.9, CanvasRect(), 1.0); },
         [](KvImageProcessor& p) { return p.SetSoftFocus(BlendLighten, 30, 0.9, CanvasRect(), 1.0); }},
        // 37 x 31 picture: a radius from a file never goes beyond its larger side.
        {"SoftFocusHugeClamped",
         [] { return std::make_shared<SoftFocusCompositeItem>(BlendLighten, 4000000000u, 0.5); }, 1.0,
         KvDownsampleNone, [](KvImageProcessor& p) { return p.SetSoftFocus(BlendLighten, 37, 0.5, CanvasRect(), 1.0); },
         [](KvImageProcessor& p) { return p.SetSoftFocus(BlendLighten, 5, 0.5, CanvasRect(), 1.0); }},
        {"SoftFocusRefused", [] { return std::make_shared<SoftFocusCompositeItem>(BlendLighten, 3, 3.0); }, 1.0,
         KvDownsampleNone, nullptr, nullptr},
        {"ThreeStripColor", [] { return std::make_shared<ThreeStripColorCompositeItem>(0.1, 0.2, 0.9); }, 1.0,
         KvDownsampleNone, [](KvImageProcessor& p) { return p.SetThreeStripColor(0.1, 0.2, 0.9); },
         [](KvImageProcessor& p) { return p.SetThreeStripColor(0.9, 0.2, 0.1); }},
        {"ThreeStripColorRefused", [] { return std::make_shared<ThreeStripColorCompositeItem>(0.1, 1.2, 0.9); }, 1.0,
         KvDownsampleNone, nullptr, nullptr},
        {"BleachBypass", [] { return std::make_shared<BleachBypassCompositeItem>(1.5, 0.8, 0.6); }, 1.0,
         KvDownsampleNone, [](KvImageProcessor& p) { return p.SetBleachBypass(1.5, 0.8, 0.6); },
         [](KvImageProcessor& p) { return p.SetBleachBypass(0.8, 1.5, 0.6); }},
        {"BleachBypassRefused", [] { return std::make_shared<BleachBypassCompositeItem>(-1, 0.8, 0.6); }, 1.0,
         KvDownsampleNone, nullptr, nullptr},
    };
}

// Each QueueCase becomes its own test instance.
class CompositeItemQueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(CompositeItemQueueTest, QueuesTheCallItStandsFor)
{
    QueueCase const& c = GetParam();
    // Built per test, so no case shares state with another.
    std::shared_ptr<AbstractCompositeItem> const item = c.make();
    // The processor under test, sized kWidth by kHeight with the case's downsampling.
    ProcessorRun viaItem(c.factor, kWidth, kHeight);
    item->AddToImageProcessor(*viaItem, CanvasRect(), c.renderScale);

    // A refused item must leave the render queue empty.
    if (!c.expected) {
        EXPECT_EQ(viaItem->RenderQueueCount(), 0);
        return;
    }
    // ASSERT stops the test before the pictures are compared when the step count is wrong.
    ASSERT_EQ(viaItem->RenderQueueCount(), 1);
    ProcessorRun direct(c.factor, kWidth, kHeight);
    // The direct call must itself return 0; otherwise its picture would not stand for the intended
    // arguments.
    ASSERT_EQ(c.expected(*direct), 0);
    // The rendered bytes of the direct run, the reference for both comparisons below.
    std::vector<unsigned char> const expected = direct.Result();
    EXPECT_EQ(viaItem.Result(), expected);

    // Checks the test set-up itself: if the wrong call rendered the same bytes, the equality above
    // would prove nothing about the arguments.
    ProcessorRun wrong(c.factor, kWidth, kHeight);
    ASSERT_EQ(c.wrong(*wrong), 0);
    EXPECT_NE(wrong.Result(), expected) << "the fixture cannot tell the arguments apart";
}

// Test names come from QueueCase::name.
INSTANTIATE_TEST_SUITE_P(CompositeItems, CompositeItemQueueTest, ::testing::ValuesIn(QueueCases()),
                         [](::testing::TestParamInfo<QueueCase> const& info) { return info.param.name; });

// The effects walk renders each effect on its own processor; a refused one leaves the picture
// as it was, and a step queued after it on the same processor still runs.
TEST(CompositeItemQueue, RefusedEffectLeavesTheNextOneQueued)
{
    // A stretch of 2.5 is refused, as in VignetteRefused.
    std::shared_ptr<AbstractCompositeItem> const refused = TealVignette(2.5);
    // Called through a const object, so AddToImageProcessor must work on a const item.
    BleachBypassCompositeItem const next(1.5, 0.8, 0.6);
    ProcessorRun viaItems(kvn::image::KvDownsampleNone, kWidth, kHeight);
    // The refused item goes first, so the check covers a step queued after a refusal.
    refused->AddToImageProcessor(*viaItems, CanvasRect(), 1.0);
    next.AddToImageProcessor(*viaItems, CanvasRect(), 1.0);
    // Only the bleach-bypass step is in the queue.
    EXPECT_EQ(viaItems->RenderQueueCount(), 1);

    // A reference render with just the bleach-bypass call; equal bytes show that the refused
    // vignette changed nothing.
    ProcessorRun direct(kvn::image::KvDownsampleNone, kWidth, kHeight);
    ASSERT_EQ(direct->SetBleachBypass(1.5, 0.8, 0.6), 0);
    EXPECT_EQ(viaItems.Result(), direct.Result());
}

} // namespace
} // namespace tsr::app
