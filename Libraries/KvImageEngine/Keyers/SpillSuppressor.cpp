#include "KvImageEngine/Keyers/SpillSuppressor.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Keyers/KvPixelBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {

using namespace pixelblock;

// Moves value towards target by strength / 256 of the way, rounding towards minus infinity:
// at strength 255 a lowered value lands on its target and a raised one just below it.
inline int MoveTowards(int value, int target, int strength)
{
    return value + ((strength * (target - value)) >> 8);
}

inline std::uint32_t Compose(std::uint32_t pixel, int blue, int green, int red)
{
    return (pixel & 0xFF000000u) | std::uint32_t(blue) | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16);
}

// The pixels of one worker: its share of the source, written to the same share of the destination.
template <class PixelFunction>
void TransformThreadRange(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                          unsigned char threadCount, PixelFunction pixelFunction)
{
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(source.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    if (bytes)
        TransformPixels(source.Buffer() + offset, destination.Buffer() + offset, bytes / 4, pixelFunction);
}

// A corrected channel value, D x strength + value in double, truncated and limited to 0..255;
// not-a-number (only possible from a non-finite strength) counts as 0.
unsigned char AdvancedValue(int spill, int value, double strength)
{
    const double corrected = spill * strength + value;
    if (corrected >= 255.0)
        return 255;
    return corrected > 0.0 ? static_cast<unsigned char>(corrected) : 0;
}

std::vector<unsigned char> BuildAdvancedTable(double strength)
{
    std::vector<unsigned char> table(256 * 256);
    for (int spill = 0; spill < 256; ++spill)
        for (int value = 0; value < 256; ++value)
            table[spill * 256 + value] = AdvancedValue(spill, value, strength);
    return table;
}

} // namespace

SpillSuppressor::SpillSuppressor(KvChannel channel, KvSpillType type, double opacity, double redStrength,
                                 double greenStrength, double blueStrength, double advancedBias)
    : m_channel(channel),
      m_type(type),
      m_opacity(opacity),
      m_redStrength(redStrength),
      m_greenStrength(greenStrength),
      m_blueStrength(blueStrength),
      m_advancedBias(advancedBias)
{
}

int SpillSuppressor::Type() const
{
    return 0;
}

void SpillSuppressor::Setup(KvAbstractImage*)
{
    if (m_type != KvSpillAdvanced)
        return;
    // Spill amount of (screen, reference), entry screen * 256 + reference: the screen channel less
    // the reference times the bias, truncated, limited to 0..255. The bias is not range-checked;
    // a product beyond +-256 gives the same amount as +-256, and not-a-number counts as 0.
    m_spillTable.resize(256 * 256);
    for (int reference = 0; reference < 256; ++reference) {
        const double product = reference * m_advancedBias;
        const int subtracted = std::isnan(product) ? 0 : static_cast<int>(std::clamp(std::trunc(product), -256.0, 256.0));
        for (int screen = 0; screen < 256; ++screen)
            m_spillTable[screen * 256 + reference] = static_cast<unsigned char>(std::clamp(screen - subtracted, 0, 255));
    }
    m_blueTable = BuildAdvancedTable(m_blueStrength);
    m_greenTable = BuildAdvancedTable(m_greenStrength);
    m_redTable = BuildAdvancedTable(m_redStrength);
}

void SpillSuppressor::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return;
    const KvImage8& input = AsImage8(*source);
    KvImage8& output = AsImage8(*destination);
    if (m_type == KvSpillAdvanced)
        RenderSpillAdvanced(input, output, threadIndex, threadCount);
    else if (m_type == KvSpillExtended)
        RenderSpillExtended(input, output, threadIndex, threadCount);
    else
        RenderSpillStandard(input, output, threadIndex, threadCount);
}

void SpillSuppressor::RenderSpillStandard(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                          unsigned char threadCount) const
{
    const int strength = static_cast<int>(m_opacity * 255.0);
    if (m_channel == KvChannelBlue) {
        // Blue is limited to green.
        TransformThreadRange(source, destination, threadIndex, threadCount, [strength](std::uint32_t pixel) {
            const int b = int(Blue(pixel)), g = int(Green(pixel));
            return (pixel & 0xFFFFFF00u) | std::uint32_t(MoveTowards(b, std::min(b, g), strength));
        });
    } else {
        // Green is limited to red.
        TransformThreadRange(source, destination, threadIndex, threadCount, [strength](std::uint32_t pixel) {
            const int g = int(Green(pixel)), r = int(Red(pixel));
            return (pixel & 0xFFFF00FFu) | (std::uint32_t(MoveTowards(g, std::min(g, r), strength)) << 8);
        });
    }
}

void SpillSuppressor::RenderSpillExtended(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                          unsigned char threadCount) const
{
    const int strength = static_cast<int>(m_opacity * 255.0);
    if (m_channel == KvChannelBlue) {
        TransformThreadRange(source, destination, threadIndex, threadCount, [strength](std::uint32_t pixel) {
            const int b = int(Blue(pixel)), g = int(Green(pixel)), r = int(Red(pixel));
            const int mean = (g + r) >> 1;
            const bool spill = b > mean;
            // Red, the lower reference channel, is lifted towards the mean as well.
            const int newBlue = spill ? MoveTowards(b, mean, strength) : b;
            const int newRed = spill && g > r ? MoveTowards(r, mean, strength) : r;
            return Compose(pixel, newBlue, g, newRed);
        });
    } else {
        TransformThreadRange(source, destination, threadIndex, threadCount, [strength](std::uint32_t pixel) {
            const int b = int(Blue(pixel)), g = int(Green(pixel)), r = int(Red(pixel));
            const int mean = (b + r) >> 1;
            const bool spill = g > mean;
            const int newGreen = spill ? MoveTowards(g, mean, strength) : g;
            const int newRed = spill && b > r ? MoveTowards(r, mean, strength) : r;
            return Compose(pixel, b, newGreen, newRed);
        });
    }
}

void SpillSuppressor::RenderSpillAdvanced(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                          unsigned char threadCount) const
{
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(source.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    const unsigned char* in = source.Buffer() + offset;
    unsigned char* out = destination.Buffer() + offset;
    const std::size_t count = bytes / 4;
    const unsigned char* spillTable = m_spillTable.data();
    const unsigned char* blueTable = m_blueTable.data();
    const unsigned char* greenTable = m_greenTable.data();
    const unsigned char* redTable = m_redTable.data();
    // The screen channel and the reference channel it is compared with, as byte shifts.
    const unsigned int screenShift = m_channel == KvChannelBlue ? 0 : 8;
    const unsigned int referenceShift = m_channel == KvChannelBlue ? 8 : 16;

    std::uint32_t block[kPixels];
    std::uint16_t spillIndex[kPixels];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kPixels, count - done);
        if (n == kPixels) {
            std::memcpy(block, in + 4 * done, sizeof block);
        } else {
            std::fill(std::begin(block), std::end(block), 0u);
            std::memcpy(block, in + 4 * done, 4 * n);
        }
        for (std::size_t k = 0; k < kPixels; ++k)
            spillIndex[k] = static_cast<std::uint16_t>((((block[k] >> screenShift) & 0xFFu) << 8) |
                                                       ((block[k] >> referenceShift) & 0xFFu));
        // Table lookups do not vectorise; they write the output directly rather than through the
        // block, so that no wide load has to wait for narrow stores.
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t pixel = block[k];
            const unsigned int spill = unsigned(spillTable[spillIndex[k]]) << 8;
            const std::uint32_t result = (pixel & 0xFF000000u) | blueTable[spill | Blue(pixel)] |
                                         (std::uint32_t(greenTable[spill | Green(pixel)]) << 8) |
                                         (std::uint32_t(redTable[spill | Red(pixel)]) << 16);
            std::memcpy(out + 4 * (done + k), &result, 4);
        }
        done += n;
    }
}

int KvImageKeyer::SetSpillSuppression(KvChannel channel, KvSpillType type, double opacity, double redStrength,
                                      double greenStrength, double blueStrength, double advancedBias)
{
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SpillSuppressor>(channel, type, opacity, redStrength, greenStrength, blueStrength,
                                                 advancedBias);
    });
}

} // namespace kvn::image
