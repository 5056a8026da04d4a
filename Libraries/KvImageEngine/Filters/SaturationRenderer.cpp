#include "KvImageEngine/Filters/SaturationRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <memory>

namespace kvn::image {

namespace {
// The table indices of count pixels, in a loop of plain arithmetic and selects that GCC -O2
// vectorises; the lookups and the floating-point level follow per pixel.
inline void TableIndices(const unsigned char* from, std::size_t count, std::uint32_t* byValueAndDelta,
                         std::int32_t* hues)
{
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t pixel = PixelWord::Load(from + 4 * j);
        const int blue = int(PixelWord::Byte(pixel, 0)), green = int(PixelWord::Byte(pixel, 1)),
                  red = int(PixelWord::Byte(pixel, 2));
        const int max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        const int min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        const int delta = max - min;
        byValueAndDelta[j] = std::uint32_t(max) << 8 | std::uint32_t(delta);
        const int row = red == max ? 0 : (green == max ? 1 : 2);
        const int difference = red == max ? green - blue : (green == max ? blue - red : red - green);
        hues[j] = HueSlot::Of(row, delta, difference);
    }
}
} // namespace

SaturationRenderer::SaturationRenderer(double saturation, const float* divideBy255)
    : m_saturation(saturation), m_divideBy255(divideBy255)
{
}

void SaturationRenderer::Setup(KvAbstractImage*)
{
    m_step.Fill(m_saturation);
}

void SaturationRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void SaturationRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                 unsigned char threadCount) const
{
    KV_CHECK(source.PixelChannelOrder() == KvChannelOrderBGRA, "Not implemented");
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    const HsvSaturationStep::Kernel step = m_step.Tables();
    const std::size_t pixelCount = run.byteCount / 4;
    constexpr std::size_t kBlock = 256;
    std::uint32_t byValueAndDelta[kBlock];
    std::int32_t hues[kBlock];
    for (std::size_t first = 0; first < pixelCount; first += kBlock) {
        const unsigned char* blockFrom = from + 4 * first;
        unsigned char* blockTo = to + 4 * first;
        const std::size_t count = pixelCount - first < kBlock ? pixelCount - first : kBlock;
        // With the fixed count the call is specialised and vectorised; only the tail runs plainly.
        if (count == kBlock)
            TableIndices(blockFrom, kBlock, byValueAndDelta, hues);
        else
            TableIndices(blockFrom, count, byValueAndDelta, hues);
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t pixel = PixelWord::Load(blockFrom + 4 * j);
            int blue, green, red;
            step.Finish(byValueAndDelta[j], hues[j], red, green, blue);
            PixelWord::Store(blockTo + 4 * j, PixelWord::Place(unsigned(blue), 0) |
                                                  PixelWord::Place(unsigned(green), 1) |
                                                  PixelWord::Place(unsigned(red), 2) |
                                                  (pixel & PixelWord::Place(0xFFu, 3)));
        }
    }
}

int KvImageProcessor::SetSaturation(double saturation)
{
    if (IsOutside(saturation, 0.0, 2.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SaturationRenderer>(saturation, LookupTables().DivideBy255Table());
    });
}

} // namespace kvn::image
