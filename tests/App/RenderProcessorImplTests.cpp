/*
 * Builds RenderProcessorImpl directly, with no project, and checks what its constructor and one
 * lookup leave behind. The constructor is expected to make one zero-filled canvas image per scale,
 * full and quarter, sized from the screen rectangle. It is expected to throw std::runtime_error
 * for an empty rectangle, and CreateAlphaWindowCache follows the same sizes. ValidLayerLevel is
 * driven through flags written straight into the state's tables, showing which of the key,
 * transform, filter and mask flags each layer type reads and that reading them inserts nothing.
 */
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "Modules/App/Render/RenderCaches.h"

#include "App/RenderProcessorInspector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace rendertest;

// One screen rectangle with the canvas sizes expected at full scale and at quarter scale.
struct WindowCase {
    QRect rect;
    QSize full;
    QSize quarter;
};

TEST(RenderProcessorImplTest, WindowCachesTakeTheRectangleSizeAndAQuarterRoundedUp)
{
    // The quarter is each side divided by four and rounded up: 1921 x 1081 gives 480.25 x 270.25,
    // so 481 x 271. A rectangle built from two corners includes both, so (0,0) to (1439,899) is
    // 1440 x 900.
    std::vector<WindowCase> const cases = {
        {QRect(0, 0, 1921, 1081), QSize(1921, 1081), QSize(481, 271)},
        {QRect(QPoint(0, 0), QPoint(1439, 899)), QSize(1440, 900), QSize(360, 225)},
        {QRect(QPoint(0, 0), QPoint(1440, 900)), QSize(1441, 901), QSize(361, 226)},
        {QRect(0, 0, 1, 1), QSize(1, 1), QSize(1, 1)},
        {QRect(-40, 300, 7, 5), QSize(7, 5), QSize(2, 2)}, // the origin plays no part
    };
    for (WindowCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.width() << " x " << c.rect.height());
        // A fresh state for each case, built with no project.
        RenderProcessorImpl state(nullptr, kvn::image::KvChannelOrderBGRA, c.rect);
        // Exactly two entries, the full and the quarter scale.
        ASSERT_EQ(state.m_canvasImages.size(), 2);
        EXPECT_EQ(SizeOf(state.m_canvasImages.value(kFull)), c.full);
        EXPECT_EQ(SizeOf(state.m_canvasImages.value(kQuarter)), c.quarter);
        for (RenderImagePtr const& image : state.m_canvasImages) {
            EXPECT_EQ(image->PixelChannelOrder(), kvn::image::KvChannelOrderBGRA);
            EXPECT_TRUE(AllZero(image));
        }
        EXPECT_EQ(state.m_windowCacheRect, c.rect);
        // Matte view starts off.
        EXPECT_FALSE(state.m_matteView);
        // The per-layer and key tables stay empty until a layer is set.
        EXPECT_TRUE(state.m_sourceImages.isEmpty() && state.m_layerImages.isEmpty() && state.m_keyValid.isEmpty());
    }
}

TEST(RenderProcessorImplTest, InvalidRectanglesAreRefused)
{
    // Each of these has a zero width or height: in the first two the right or bottom edge lies one
    // pixel before the left or top, and QRect() is null.
    for (QRect const& rect : {QRect(QPoint(100, 0), QPoint(99, 10)), QRect(QPoint(0, 10), QPoint(10, 9)), QRect()}) {
        // A throw of any other type escapes the try and fails the test; no throw at all reaches
        // ADD_FAILURE.
        try {
            RenderProcessorImpl state(nullptr, kvn::image::KvChannelOrderBGRA, rect);
            ADD_FAILURE() << "built for an invalid rectangle";
        } catch (std::runtime_error const& e) {
            EXPECT_STREQ(e.what(), "Invalid screen dimensions");
        }
    }
    // CreateAlphaWindowCache refuses a null rectangle on its own as well.
    EXPECT_THROW(CreateAlphaWindowCache(QRect()), std::runtime_error);
}

TEST(RenderProcessorImplTest, AlphaWindowCacheHasTheWindowSizes)
{
    // Same rule as the canvas caches: the quarter of 1921 x 1081 rounds up to 481 x 271.
    AlphaWindowCache const cache = CreateAlphaWindowCache(QRect(0, 0, 1921, 1081));
    ASSERT_TRUE(cache.value(kFull) && cache.value(kQuarter));
    EXPECT_EQ(cache.value(kFull)->Width(), 1921U);
    EXPECT_EQ(cache.value(kFull)->Height(), 1081U);
    EXPECT_EQ(cache.value(kQuarter)->Width(), 481U);
    EXPECT_EQ(cache.value(kQuarter)->Height(), 271U);
}

// Flags set at factor 3, request, expected start.
struct LevelCase {
    // Kept as an int so values outside the layer type enum can be tried.
    int type;
    bool key, transform, filter, mask;
    // Stage numbers as the table shows them: the key, transform, filter and mask flags stand for
    // stages 1 to 4.
    int requested;
    int expected;
};

TEST(RenderProcessorImplTest, ValidLayerLevelStartsAtTheLowestSetStageBelowTheRequest)
{
    // The result is the lower of the request and the lowest stage whose flag the layer type reads.
    // With only transform set, a request of 3 starts at 2 and a request of 2 at 2; with nothing
    // set the request comes back unchanged. Backgrounds ignore the key and mask flags, type 3
    // ignores all but transform, and types 5 and -1 ignore every flag.
    std::vector<LevelCase> const cases = {
        // foreground
        {1, true, true, true, true, 2, 1},
        {1, true, true, true, true, 3, 1},
        {1, true, true, true, true, 4, 1},
        {1, true, true, true, true, 1, 1},
        {1, true, true, true, true, 5, 1},
        {1, false, true, false, false, 3, 2},
        {1, false, true, false, false, 2, 2},
        {1, false, false, true, false, 4, 3},
        {1, false, false, true, false, 3, 3},
        {1, false, false, false, true, 4, 4},
        {1, false, false, false, true, 5, 4},
        {1, false, false, false, false, 1, 1},
        {1, false, false, false, false, 3, 3},
        {1, false, false, false, false, 4, 4},
        // background: the key and mask flags are not its own
        {0, true, true, false, true, 3, 2},
        {0, false, true, false, false, 4, 2},
        {0, false, true, false, false, 2, 2},
        {0, false, false, true, false, 4, 3},
        {0, true, false, false, true, 3, 3},
        // overlay and extra layer
        {2, false, true, true, false, 3, 2},
        {2, false, true, false, false, 2, 2},
        {3, true, false, true, true, 4, 4},
        {3, false, true, false, false, 4, 2},
        // any other type
        {5, true, true, true, true, 4, 4},
        {-1, true, true, true, true, 3, 3},
    };
    for (LevelCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " flags " << c.key << c.transform << c.filter
                                        << c.mask << " request " << c.requested);
        // A new state per case keeps the previous case's flags out.
        RenderProcessorImpl state(nullptr, kvn::image::KvChannelOrderBGRA, kWindow);
        auto const layer = MakeLayer(c.type);
        // Key and mask flags are kept per scale only; transform and filter are kept per layer id
        // and then per scale.
        state.m_keyValid[kQuarter] = c.key;
        state.m_transformValid[layer->Id()][kQuarter] = c.transform;
        state.m_filterValid[layer->Id()][kQuarter] = c.filter;
        state.m_maskValid[kQuarter] = c.mask;
        EXPECT_EQ(state.ValidLayerLevel(layer, RenderLevel(c.requested), kQuarter), c.expected);
        // The other factors have nothing set: every request starts at itself.
        EXPECT_EQ(state.ValidLayerLevel(layer, RenderLevel(c.requested), kFull), c.requested);
        // Half scale has no flags at all, so it too must return the request.
        EXPECT_EQ(state.ValidLayerLevel(layer, RenderLevel(c.requested), kvn::image::KvDownsampleHalf), c.requested);
    }
}

TEST(RenderProcessorImplTest, FlagLookupsAddNoEntries)
{
    RenderProcessorImpl state(nullptr, kvn::image::KvChannelOrderBGRA, kWindow);
    auto const layer = MakeLayer(LayerTypeForeground);
    // With no entry for the scale the lookup falls back to the request; the checks below show it
    // used no inserting access such as operator[].
    EXPECT_EQ(state.ValidLayerLevel(layer, MaskLevel, kFull), MaskLevel);
    EXPECT_TRUE(state.m_keyValid.isEmpty());
    EXPECT_TRUE(state.m_transformValid.isEmpty());
    EXPECT_TRUE(state.m_filterValid.isEmpty());
    EXPECT_TRUE(state.m_maskValid.isEmpty());
}

} // namespace
} // namespace tsr::app
