/*
 * Tests the render processor's cache bookkeeping: the status the constructor reports, the restart
 * stage IsCacheValid names from the stored flags, what SetCacheValid stores for each layer type,
 * and what RemoveLayer, shadow invalidation and matte view clear. Most tests build a processor
 * with MakeProcessor, then read or write its internal state through RenderProcessorInspector, so
 * flags can be set and checked without rendering. Key and mask flags are indexed by downsample
 * factor alone, while transform and filter flags are indexed by layer id and then factor. Restart
 * stages are compared as numbers, with 1 to 4 standing for key, transform, filter and mask, the
 * order the SetCacheValid test spells out as "KTFM".
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Render/RenderCaches.h"

#include "App/RenderProcessorInspector.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace rendertest;

// Each rectangle goes to the constructor, which reports through the status reference. On success
// the object holds state and keeps the rectangle and channel order. A rectangle whose right edge
// lies left of its left edge, or whose bottom lies above its top, counts as empty and fails as an
// image store failure. Sizes too large to allocate fail as out of memory.
TEST(RenderProcessorTest, ConstructorReportsItsStatus)
{
    struct Case {
        QRect rect;
        TSerr expected;
    };
    std::vector<Case> const cases = {
        {QRect(3, 4, 9, 7), TSSuccess},
        {QRect(QPoint(100, 0), QPoint(99, 10)), TSImageStoreFailed},
        {QRect(QPoint(0, 10), QPoint(10, 9)), TSImageStoreFailed},
        {QRect(0, 0, 100000, 100000), TSOutOfMemory},                  // more bytes than an image holds
        {QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX, 0)), TSOutOfMemory}, // 2^32 pixels wide
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left() << "," << c.rect.top() << " " << c.rect.right() << ","
                                        << c.rect.bottom());
        // Starts on a value that no case expects, so each case proves that the constructor wrote
        // the status.
        TSerr status = TSContentError;
        RenderProcessor processor(nullptr, kvn::image::KvChannelOrderBGRA, c.rect, status);
        EXPECT_EQ(status, c.expected);
        // The inspector shows internal state exists exactly when construction succeeded.
        EXPECT_EQ(RenderProcessorInspector::HasState(processor), c.expected == TSSuccess);
        if (c.expected == TSSuccess) {
            EXPECT_EQ(processor.WindowCacheRect(), c.rect); // exactly as passed, origin included
            EXPECT_EQ(processor.PixelOrder(), kvn::image::KvChannelOrderBGRA);
        }
    }
}

// A null rectangle fails construction, and every later query or setter must then be harmless.
// IsCacheValid reports valid and leaves the caller's restart stage alone. The invalidators and
// setters change nothing visible, and SetLayer and RemoveLayer return the construction failure
// again.
TEST(RenderProcessorTest, AnObjectThatWasNotBuiltDoesNothing)
{
    // Starts on success, so the test sees the constructor overwrite it with the failure.
    TSerr status = TSSuccess;
    RenderProcessor processor(nullptr, kvn::image::KvChannelOrderBGRA, QRect(), status);
    ASSERT_EQ(status, TSImageStoreFailed);
    auto const layer = MakeLayer(LayerTypeForeground);
    RenderLevel restart = TransformLevel;
    EXPECT_TRUE(processor.IsCacheValid(layer, kFull, restart));
    EXPECT_EQ(restart, TransformLevel);
    processor.SetCacheValid(layer, KeyLevel, kFull, true);
    processor.EnableMatteView(true);
    processor.InvalidateShadowCache(kFull);
    processor.InvalidateAllMaskCache();
    processor.InvalidateMaskCache(layer->Id());
    processor.RemoveMaskCache(layer->Id());
    EXPECT_EQ(processor.SetLayer(layer, QImage(4, 4, QImage::Format_ARGB32)), TSImageStoreFailed);
    EXPECT_EQ(processor.RemoveLayer(layer), TSImageStoreFailed);
    EXPECT_FALSE(processor.WindowCacheRect().isValid());
}

// Which flags a layer type has, by the names of the restart stages.
struct Flags {
    bool key = false, transform = false, filter = false, mask = false;
};

// Writes the flags straight into the processor state at one factor, bypassing SetCacheValid. Key
// and mask are indexed by factor alone, so they are not tied to this layer. Transform and filter
// are indexed by layer id and then factor.
void Store(RenderProcessorImpl& state, QUuid const& id, Flags const& flags, kvn::image::KvDownsampleFactor factor)
{
    state.m_keyValid[factor] = flags.key;
    state.m_transformValid[id][factor] = flags.transform;
    state.m_filterValid[id][factor] = flags.filter;
    state.m_maskValid[factor] = flags.mask;
}

// Each case stores flags for a fresh layer of one type and checks validity and the restart stage.
// Type 1 consults all four flags, type 0 only transform and filter, and types 2 and 3 only
// transform. Types 4 and -1 consult none and are always valid. Key comes first. After it, a clear
// filter flag gives 3 even when transform is also clear, then a clear transform gives 2, then a
// clear mask gives 4. For example, {true, false, true, false} on type 1 gives 2, because transform
// is checked before mask.
TEST(RenderProcessorTest, IsCacheValidNamesTheRestartStage)
{
    struct Case {
        int type;
        Flags flags;
        bool valid;
        int restart; // 0: the caller's value stays
    };
    std::vector<Case> const cases = {
        {1, {true, true, true, true}, true, 0},
        {1, {false, true, true, true}, false, 1},
        {1, {false, false, false, false}, false, 1},
        {1, {true, false, false, true}, false, 3}, // the filter stage wins over the transform stage
        {1, {true, false, true, true}, false, 2},
        {1, {true, true, false, true}, false, 3},
        {1, {true, true, true, false}, false, 4},
        {1, {true, false, true, false}, false, 2},
        {0, {false, true, true, false}, true, 0},
        {0, {false, false, false, false}, false, 3},
        {0, {true, true, false, true}, false, 3},
        {0, {true, false, true, true}, false, 2},
        {2, {false, true, false, false}, true, 0},
        {2, {true, false, true, true}, false, 2},
        {3, {false, false, false, false}, false, 2},
        {4, {false, false, false, false}, true, 0},
        {-1, {false, false, false, false}, true, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " flags " << c.flags.key << c.flags.transform
                                        << c.flags.filter << c.flags.mask);
        auto processor = MakeProcessor();
        ASSERT_TRUE(processor);
        auto const layer = MakeLayer(c.type);
        Store(RenderProcessorInspector::State(*processor), layer->Id(), c.flags, kQuarter);
        // Zero is no stage, so an untouched value shows as 0 in the expectations.
        RenderLevel restart = RenderLevel(0);
        EXPECT_EQ(processor->IsCacheValid(layer, kQuarter, restart), c.valid);
        EXPECT_EQ(restart, c.restart);
    }
}

// A fresh processor holds no flags, so each drawn type is stale at the first stage it consults.
// Type 1 restarts at key, type 0 at filter, and types 2 and 3 at transform. A null layer is
// reported valid.
TEST(RenderProcessorTest, LayersThatNeverReceivedAPictureAreStale)
{
    auto processor = MakeProcessor();
    ASSERT_TRUE(processor);
    std::map<int, int> const restartByType = {{0, 3}, {1, 1}, {2, 2}, {3, 2}};
    for (auto const& [type, restart] : restartByType) {
        // Starts on the mask stage, which none of the expected values equals, so each expectation
        // proves the value was written.
        RenderLevel level = MaskLevel;
        EXPECT_FALSE(processor->IsCacheValid(MakeLayer(type), kFull, level)) << type;
        EXPECT_EQ(level, restart) << type;
    }
    RenderLevel level = KeyLevel;
    EXPECT_TRUE(processor->IsCacheValid(nullptr, kFull, level));
}

// For every type and every level from -1 to 6, one SetCacheValid call at the quarter factor must
// set exactly the flag that level maps to, and nothing at the full factor. Setting false at the
// same level must clear it again.
TEST(RenderProcessorTest, SetCacheValidStoresOnlyTheFlagsTheLayerTypeHas)
{
    // The flag each level reaches, per layer type; "-" where the level is ignored.
    std::map<int, std::string> const flagByType = {{0, "-TF-"}, {1, "KTFM"}, {2, "-T--"}, {3, "-T--"}, {4, "----"}};
    for (auto const& [type, flags] : flagByType) {
        for (int level = -1; level <= 6; ++level) {
            SCOPED_TRACE(testing::Message() << "type " << type << " level " << level);
            auto processor = MakeProcessor();
            ASSERT_TRUE(processor);
            RenderProcessorImpl& state = RenderProcessorInspector::State(*processor);
            auto const layer = MakeLayer(type);
            processor->SetCacheValid(layer, level, kQuarter, true);
            // Levels 1 to 4 index the string, and any other level maps to '-'. For type 0 and
            // level 3, flags[2] is 'F', so only the filter flag is expected. For type 0 and level
            // 1 the key flag is not stored at all.
            char const expected = level >= 1 && level <= 4 ? flags[std::size_t(level - 1)] : '-';
            EXPECT_EQ(state.IsValid(state.m_keyValid, kQuarter), expected == 'K');
            EXPECT_EQ(state.IsValid(state.m_transformValid, layer->Id(), kQuarter), expected == 'T');
            EXPECT_EQ(state.IsValid(state.m_filterValid, layer->Id(), kQuarter), expected == 'F');
            EXPECT_EQ(state.IsValid(state.m_maskValid, kQuarter), expected == 'M');
            // Nothing at the other factor.
            EXPECT_FALSE(state.IsValid(state.m_keyValid, kFull) || state.IsValid(state.m_maskValid, kFull)
                         || state.IsValid(state.m_transformValid, layer->Id(), kFull)
                         || state.IsValid(state.m_filterValid, layer->Id(), kFull));
            if (expected != '-') {
                processor->SetCacheValid(layer, level, kQuarter, false);
                EXPECT_FALSE(state.IsValid(state.m_keyValid, kQuarter) || state.IsValid(state.m_maskValid, kQuarter)
                             || state.IsValid(state.m_transformValid, layer->Id(), kQuarter)
                             || state.IsValid(state.m_filterValid, layer->Id(), kQuarter));
            }
        }
    }
}

// Key and mask flags are not indexed by layer, so a second foreground sees the first one's key and
// mask flags as set. Only its own transform and filter flags are clear, and the filter stage
// outranks transform, as in the table above.
TEST(RenderProcessorTest, KeyAndMaskFlagsBelongToWhicheverForegroundIsCurrent)
{
    auto processor = MakeProcessor();
    ASSERT_TRUE(processor);
    auto const first = MakeLayer(LayerTypeForeground);
    auto const second = MakeLayer(LayerTypeForeground);
    processor->SetCacheValid(first, KeyLevel, kFull, true);
    processor->SetCacheValid(first, MaskLevel, kFull, true);
    processor->SetCacheValid(first, TransformLevel, kFull, true);
    processor->SetCacheValid(first, FilterLevel, kFull, true);
    // The call on the first layer reports valid and leaves this value alone; the second call
    // overwrites it.
    RenderLevel restart = KeyLevel;
    EXPECT_TRUE(processor->IsCacheValid(first, kFull, restart));
    EXPECT_FALSE(processor->IsCacheValid(second, kFull, restart));
    EXPECT_EQ(restart, FilterLevel); // its own transform and filter flags are clear
}

// Each test starts with four layers: background, foreground, overlay and image. Each has an 8 x 8
// picture and every stage flag set at both factors, so any restart stage a test sees was caused by
// the call under test.
class RenderProcessorRemoveLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        processor = MakeProcessor();
        ASSERT_TRUE(processor);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        for (auto const& layer : {background, foreground, overlay, extra}) {
            ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
            for (int level = KeyLevel; level <= MaskLevel; ++level)
                for (auto factor : {kFull, kQuarter})
                    processor->SetCacheValid(layer, level, factor, true);
        }
        processor->InvalidateShadowCache(kFull);
    }

    RenderProcessorImpl& State() { return RenderProcessorInspector::State(*processor); }

    // Returns 0 when every flag the layer's type consults is set, and otherwise the stage
    // IsCacheValid names.
    RenderLevel Restart(std::shared_ptr<ImageLayer> const& layer, kvn::image::KvDownsampleFactor factor = kFull)
    {
        RenderLevel restart = RenderLevel(0);
        processor->IsCacheValid(layer, factor, restart);
        return restart;
    }

    std::unique_ptr<RenderProcessor> processor;
    std::shared_ptr<ImageLayer> background = MakeLayer(LayerTypeBackground);
    std::shared_ptr<ImageLayer> foreground = MakeLayer(LayerTypeForeground);
    std::shared_ptr<ImageLayer> overlay = MakeLayer(LayerTypeOverlay);
    std::shared_ptr<ImageLayer> extra = MakeLayer(LayerTypeImage);
};

// Removing the foreground clears the shared key flag, so the foreground restarts at key. Every
// other layer loses its transform flag, and the background also loses its filter flag, which
// outranks transform. The mask flag survives. The shared keyed, work, shadow and alpha caches are
// emptied, and of the per-layer images only the foreground's go.
TEST_F(RenderProcessorRemoveLayerTest, ForegroundMakesEveryLayerStaleAtItsTransformAndFilterStages)
{
    // Confirms SetUp left the background fully valid, so the later restart stage comes from the
    // removal.
    ASSERT_EQ(Restart(background), 0);
    ASSERT_EQ(processor->RemoveLayer(foreground), TSSuccess);
    for (auto factor : {kFull, kQuarter}) {
        EXPECT_EQ(Restart(background, factor), FilterLevel);
        EXPECT_EQ(Restart(overlay, factor), TransformLevel);
        EXPECT_EQ(Restart(extra, factor), TransformLevel);
        EXPECT_EQ(Restart(foreground, factor), KeyLevel);
        EXPECT_TRUE(State().IsValid(State().m_maskValid, factor)); // kept
    }
    // With a default of true, a missing entry would read as true, so this holds only if the entry
    // exists and is false.
    EXPECT_FALSE(State().m_shadowValid.value(kFull, true));
    EXPECT_TRUE(State().m_keyedImages.isEmpty());
    EXPECT_TRUE(State().m_foregroundWorkImages.isEmpty());
    EXPECT_TRUE(State().m_shadowImages.isEmpty());
    EXPECT_TRUE(State().m_alphaWindowCache.isEmpty());
    EXPECT_TRUE(State().m_sourceImages.value(foreground->Id()).isEmpty());
    EXPECT_TRUE(State().m_layerImages.value(foreground->Id()).isEmpty());
    EXPECT_TRUE(State().m_transformedImages.value(foreground->Id()).isEmpty());
    // The other layers keep their images.
    EXPECT_FALSE(State().m_transformedImages.value(background->Id()).isEmpty());
    EXPECT_FALSE(State().m_sourceImages.value(overlay->Id()).isEmpty());
}

// Removing a non-foreground layer clears only that layer's transform flag and its own images. The
// foreground and the other layers stay valid, and the shared keyed images are kept.
TEST_F(RenderProcessorRemoveLayerTest, BackgroundOverlayAndExtraLayerDropTheirOwnImagesOnly)
{
    ASSERT_EQ(processor->RemoveLayer(background), TSSuccess);
    EXPECT_EQ(Restart(background), TransformLevel); // its filter flag stays set
    EXPECT_TRUE(State().m_transformedImages.value(background->Id()).isEmpty());
    EXPECT_EQ(Restart(foreground), 0);
    EXPECT_EQ(Restart(overlay), 0);

    for (auto const& layer : {overlay, extra}) {
        ASSERT_EQ(processor->RemoveLayer(layer), TSSuccess);
        EXPECT_EQ(Restart(layer, kFull), TransformLevel);
        EXPECT_EQ(Restart(layer, kQuarter), TransformLevel);
        EXPECT_TRUE(State().m_sourceImages.value(layer->Id()).isEmpty());
        EXPECT_TRUE(State().m_layerImages.value(layer->Id()).isEmpty());
    }
    EXPECT_EQ(Restart(foreground), 0);
    EXPECT_FALSE(State().m_keyedImages.isEmpty());
}

// Type 4 and a null layer are refused. All four source entries from SetUp remain, and the
// foreground stays valid.
TEST_F(RenderProcessorRemoveLayerTest, UnknownTypesAreRefusedWithNothingChanged)
{
    EXPECT_EQ(processor->RemoveLayer(MakeLayer(4)), TSLayerTypeNotDrawn);
    EXPECT_EQ(processor->RemoveLayer(nullptr), TSLayerTypeNotDrawn);
    EXPECT_EQ(State().m_sourceImages.size(), 4);
    EXPECT_EQ(Restart(foreground), 0);
}

// Invalidating the shadow at one factor leaves the other factor's flag set. Toggling matte view
// flips only its own flag and marks no layer stale.
TEST_F(RenderProcessorRemoveLayerTest, ShadowAndMatteViewTouchOnlyTheirOwnState)
{
    processor->SetCacheValid(foreground, MaskLevel, kFull, true);
    // Set directly so that both factors start valid.
    State().m_shadowValid[kFull] = true;
    State().m_shadowValid[kQuarter] = true;
    processor->InvalidateShadowCache(kQuarter);
    EXPECT_TRUE(State().m_shadowValid.value(kFull));
    EXPECT_FALSE(State().m_shadowValid.value(kQuarter));

    processor->EnableMatteView(true);
    EXPECT_TRUE(State().m_matteView);
    for (auto const& layer : {background, foreground, overlay, extra})
        EXPECT_EQ(Restart(layer), 0);
    processor->EnableMatteView(false);
    EXPECT_FALSE(State().m_matteView);
}

} // namespace
} // namespace tsr::app
