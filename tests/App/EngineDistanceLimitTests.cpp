/*
 * Checks that EngineDistanceLimit scales an image's larger side back up to full size for a
 * downsample factor, saturating at the largest unsigned int and giving zero for an empty or null
 * image. Each table row is checked against its expected limit and, unless saturated, against the
 * rule that the limit times the factor's value truncates to exactly the larger side.
 */
#include "Modules/App/Model/Items/EngineDistanceLimit.h"

#include "KvImageEngine/Core/KvAbstractImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace tsr::app {
namespace {

using namespace kvn::image;

// Only the size matters to the limit, so no pixels are needed.
class SizeOnly : public KvAbstractImage {
public:
    SizeOnly(unsigned int width, unsigned int height) : m_width(width), m_height(height) {}
    KvPixelChannelOrder PixelChannelOrder() const override { return KvChannelOrderBGRA; }
    unsigned int BitsPerChannel() const override { return KvBitsPerChannel8; }
    unsigned int Width() const override { return m_width; }
    unsigned int Height() const override { return m_height; }
    // Both buffer sizes are zero because the stub holds no pixel data.
    unsigned int BufferSize() const override { return 0; }
    unsigned int BufferByteSize() const override { return 0; }

private:
    unsigned int m_width;
    unsigned int m_height;
};

TEST(EngineDistanceLimit, LargerSideBackAtFullSize)
{
    struct Row {
        unsigned int width, height;
        KvDownsampleFactor factor;
        unsigned int limit;
    };
    // Marks the saturated row: 4000000000 scaled up for a quarter factor would exceed the unsigned
    // range.
    unsigned int const largest = std::numeric_limits<unsigned int>::max();
    Row const rows[] = {
        {13, 9, KvDownsampleNone, 13},
        {9, 13, KvDownsampleHalf, 26},
        {100, 50, KvDownsampleThird, 304}, // 100 / 0.33 = 303.03: 304 x 0.33 still truncates to 100
        {13, 9, KvDownsampleQuarter, 52},
        {0, 0, KvDownsampleQuarter, 0},
        {4000000000u, 1, KvDownsampleQuarter, largest},
    };
    for (Row const& row : rows) {
        SizeOnly const image(row.width, row.height);
        // For 9 x 13 at half size, for example, the larger side 13 comes back as 26.
        unsigned int const limit = EngineDistanceLimit(&image, row.factor);
        EXPECT_EQ(limit, row.limit) << row.width << " x " << row.height << " factor " << row.factor;
        // Scaled as the engine scales it, the limit spans the larger side and no more.
        if (limit != largest) {
            EXPECT_EQ(static_cast<unsigned int>(limit * DownsampleValue(row.factor)), std::max(row.width, row.height));
        }
    }
    EXPECT_EQ(EngineDistanceLimit(nullptr, KvDownsampleNone), 0u);
}

} // namespace
} // namespace tsr::app
