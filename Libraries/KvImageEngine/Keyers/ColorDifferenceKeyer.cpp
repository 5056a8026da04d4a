#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"

#include "KvCommon/KvCheck.h"
#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Keyers/KvPixelBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kvn::image {

namespace {

using namespace pixelblock;

// Red-dominant: neither green nor blue, so it pads partial blocks of the colour count.
constexpr std::uint32_t kNeutralForDetection = 0x00FF0000u;
// Black: no key difference, so it pads partial blocks of the matte pass without counting.
constexpr std::uint32_t kNeutralForMatte = 0u;

// Loads up to kPixels pixels; the lanes past the end of the range hold the neutral pixel.
inline std::size_t LoadBlock(std::uint32_t (&block)[kPixels], const unsigned char* pixels, std::size_t done,
                             std::size_t count, std::uint32_t neutral)
{
    const std::size_t n = std::min(kPixels, count - done);
    if (n == kPixels) {
        std::memcpy(block, pixels + 4 * done, sizeof block);
    } else {
        std::fill(std::begin(block), std::end(block), neutral);
        std::memcpy(block, pixels + 4 * done, 4 * n);
    }
    return n;
}

struct ColourCounts
{
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
};

ColourCounts CountDominantColours(const unsigned char* pixels, std::size_t count)
{
    ColourCounts counts;
    std::uint32_t block[kPixels];
    for (std::size_t done = 0; done < count;) {
        done += LoadBlock(block, pixels, done, count, kNeutralForDetection);
        unsigned int green = 0, blue = 0;
        for (std::size_t k = 0; k < kPixels; ++k) {
            const std::uint32_t b = Blue(block[k]), g = Green(block[k]), r = Red(block[k]);
            // A pixel that is green by the tie rule can never be strictly blue as well.
            green += g >= std::max(b, r) ? 1u : 0u;
            blue += b > std::max(g, r) ? 1u : 0u;
        }
        counts.green += green;
        counts.blue += blue;
    }
    return counts;
}

// Statistics of the screen pixels (key difference above 0) of one worker's range.
struct MatteInfo
{
    std::int64_t count = 0;
    std::int64_t sum = 0;
    int minimum = 255;
    int maximum = 0;
};

// The grey treatment of a key difference d at chroma c, entry c * 256 + d.
std::vector<unsigned char> BuildGreyTable(double greyDetail, double greyThreshold)
{
    const int greyLimit = static_cast<int>(greyDetail * 255.0);
    const double lowerLimit = greyLimit * greyThreshold;
    const double reciprocal = 1.0 / (greyLimit * (1.0 - greyThreshold));
    std::vector<unsigned char> table(256 * 256);
    for (int chroma = 0; chroma < 256; ++chroma) {
        for (int difference = 0; difference < 256; ++difference) {
            double value;
            if (chroma >= greyLimit) {
                value = difference;
            } else if (chroma < lowerLimit) {
                value = 0.0;
            } else {
                // Ramps the difference in from 0 at the lower limit to all of it at the grey limit.
                const double x = (chroma - lowerLimit) * reciprocal;
                value = difference - std::fabs(x - 1.0) * difference;
            }
            table[chroma * 256 + difference] = static_cast<unsigned char>(std::clamp(std::trunc(value), 0.0, 255.0));
        }
    }
    return table;
}

// One worker's share of the matte: the key difference of every pixel (0 for pixels that are not
// screen), through the grey table when there is one, plus the screen statistics.
template <bool BlueScreen, bool WithGreyTable>
void MattePass(const unsigned char* pixels, unsigned char* matte, std::size_t count, const unsigned char* greyTable,
               MatteInfo& info)
{
    std::uint32_t block[kPixels];
    unsigned char values[kPixels];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = LoadBlock(block, pixels, done, count, kNeutralForMatte);
        int keyCount = 0, keySum = 0, minimum = 255, maximum = 0;
        for (std::size_t k = 0; k < kPixels; ++k) {
            const int b = int(Blue(block[k])), g = int(Green(block[k])), r = int(Red(block[k]));
            const int difference = BlueScreen ? b - std::max(g, r) : g - std::max(b, r);
            const bool key = difference > 0;
            const int keyDifference = key ? difference : 0;
            keyCount += key ? 1 : 0;
            keySum += keyDifference;
            minimum = std::min(minimum, key ? difference : 255);
            maximum = std::max(maximum, keyDifference);
            if constexpr (WithGreyTable) {
                const int chroma = std::max(std::max(b, g), r) - std::min(std::min(b, g), r);
                values[k] = greyTable[chroma * 256 + keyDifference];
            } else {
                values[k] = static_cast<unsigned char>(keyDifference);
            }
        }
        std::memcpy(matte + done, values, n);
        info.count += keyCount;
        info.sum += keySum;
        info.minimum = std::min(info.minimum, minimum);
        info.maximum = std::max(info.maximum, maximum);
        done += n;
    }
}

unsigned char ClampWorkers(int threadCount)
{
    return static_cast<unsigned char>(std::clamp(threadCount, 1, 255));
}

void RunOrThrow(unsigned char workers, const std::function<void(unsigned char, unsigned char)>& work)
{
    // The workers only read the image and write their own slots; a failure would leave the matte
    // half made, so it must not pass silently.
    if (RunWorkerThreads(workers, work) != KvSuccess)
        throw std::runtime_error("Keyer worker failed");
}

} // namespace

void AutoDetectKeyColor(KvImage8* image, int threadCount, KvKeyColor* result)
{
    const unsigned char workers = ClampWorkers(threadCount);
    std::vector<ColourCounts> counts(workers);
    RunOrThrow(workers, [&](unsigned char index, unsigned char total) {
        unsigned long offset = 0, bytes = 0;
        GetBufferSizePerThread(image->Width(), image->Height(), index, total, offset, bytes);
        if (bytes)
            counts[index] = CountDominantColours(image->Buffer() + offset, bytes / 4);
    });
    ColourCounts total;
    for (const ColourCounts& part : counts) {
        total.green += part.green;
        total.blue += part.blue;
    }
    *result = total.blue > total.green ? KvKeyColorBlue : KvKeyColorGreen;
}

ColorDifferenceKeyer::ColorDifferenceKeyer(KvKeyColor keyColor, double keyDetail, double greyDetail,
                                           double greyThreshold, KvLookupTables& tables)
    : m_keyColor(keyColor),
      m_keyDetail(keyDetail),
      m_greyDetail(greyDetail),
      m_greyThreshold(greyThreshold),
      m_resolvedKeyColor(keyColor),
      m_tables(tables)
{
}

ColorDifferenceKeyer::~ColorDifferenceKeyer() = default;

int ColorDifferenceKeyer::Type() const
{
    return 1;
}

void ColorDifferenceKeyer::Setup(KvAbstractImage* input)
{
    m_matte.reset();
    m_mattePixels = 0;
    if (input->BitsPerChannel() != KvBitsPerChannel8)
        return;
    const KvImage8& image = AsImage8(*input);
    const unsigned char workers = WorkerThreadCount();

    m_resolvedKeyColor = m_keyColor;
    if (m_keyColor == KvKeyColorAuto)
        AutoDetectKeyColor(const_cast<KvImage8*>(&image), workers, &m_resolvedKeyColor);

    BuildMatte(image, workers);
    BuildAlphaTable();
}

void ColorDifferenceKeyer::BuildMatte(const KvImage8& image, unsigned char workers)
{
    const std::uint64_t pixels = std::uint64_t(image.Width()) * image.Height();
    m_matte = std::make_unique_for_overwrite<unsigned char[]>(pixels ? pixels : 1);
    m_mattePixels = pixels;
    std::vector<MatteInfo> statistics(workers);

    const bool keyed = m_resolvedKeyColor == KvKeyColorGreen || m_resolvedKeyColor == KvKeyColorBlue;
    if (!keyed) {
        // No pixel can be screen: every matte value is 0 and the statistics stay empty.
        std::memset(m_matte.get(), 0, pixels);
    } else {
        const bool blue = m_resolvedKeyColor == KvKeyColorBlue;
        const int greyLimit = static_cast<int>(m_greyDetail * 255.0);
        std::vector<unsigned char> greyTable;
        if (greyLimit > 0)
            greyTable = BuildGreyTable(m_greyDetail, m_greyThreshold);
        RunOrThrow(workers, [&](unsigned char index, unsigned char total) {
            unsigned long offset = 0, count = 0;
            GetPixelsPerThread(image.Width(), image.Height(), index, total, offset, count);
            if (count == 0)
                return;
            const unsigned char* source = image.Buffer() + 4 * offset;
            unsigned char* matte = m_matte.get() + offset;
            MatteInfo& info = statistics[index];
            if (blue && greyLimit > 0)
                MattePass<true, true>(source, matte, count, greyTable.data(), info);
            else if (blue)
                MattePass<true, false>(source, matte, count, nullptr, info);
            else if (greyLimit > 0)
                MattePass<false, true>(source, matte, count, greyTable.data(), info);
            else
                MattePass<false, false>(source, matte, count, nullptr, info);
        });
    }

    MatteInfo total;
    for (const MatteInfo& part : statistics) {
        total.count += part.count;
        total.sum += part.sum;
        total.minimum = std::min(total.minimum, part.minimum);
        total.maximum = std::max(total.maximum, part.maximum);
    }
    m_lowThreshold = total.minimum;
    if (total.count == 0) {
        // Nothing reads it: with no screen pixel the low threshold is 255 and nothing is keyed.
        m_highThreshold = std::numeric_limits<double>::quiet_NaN();
    } else {
        const double midpoint = double(total.minimum + total.maximum) * 0.5;
        const double mean = double(total.sum) / double(total.count);
        m_highThreshold = (mean - midpoint) * m_keyDetail + midpoint;
    }
}

void ColorDifferenceKeyer::BuildAlphaTable()
{
    const unsigned char* alphaBlend = m_tables.AlphaBlendTable();
    m_alphaTable.assign(256 * 256, 0);
    for (int matte = 0; matte < 256; ++matte) {
        const double value = matte;
        int keyAmount;
        if (value <= m_lowThreshold) {
            keyAmount = 0;
        } else if (value >= m_highThreshold) {
            keyAmount = 255;
        } else {
            const double ramp = (value - m_lowThreshold) / (m_highThreshold - m_lowThreshold) * 255.0;
            keyAmount = static_cast<int>(std::clamp(std::trunc(ramp), 0.0, 255.0));
        }
        const int opacity = 255 - keyAmount;
        for (int alpha = 0; alpha < 256; ++alpha)
            m_alphaTable[matte * 256 + alpha] = alphaBlend[alpha * 256 + opacity];
    }
}

void ColorDifferenceKeyer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ColorDifferenceKeyer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                   unsigned char threadCount) const
{
    KV_CHECK(m_matte && m_mattePixels == std::uint64_t(source.Width()) * source.Height(),
             "Colour-difference key rendered without a matte of the source's size");
    unsigned long offset = 0, count = 0;
    GetPixelsPerThread(source.Width(), source.Height(), threadIndex, threadCount, offset, count);
    if (count == 0)
        return;
    const unsigned char* pixels = source.Buffer() + 4 * offset;
    unsigned char* output = destination.Buffer() + 4 * offset;
    const unsigned char* matte = m_matte.get() + offset;
    const unsigned char* alphaTable = m_alphaTable.data();

    std::uint32_t block[kPixels];
    unsigned char values[kPixels];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = LoadBlock(block, pixels, done, count, 0u);
        if (n == kPixels) {
            std::memcpy(values, matte + done, kPixels);
        } else {
            std::memset(values, 0, kPixels);
            std::memcpy(values, matte + done, n);
        }
        for (std::size_t k = 0; k < kPixels; ++k)
            block[k] = WithAlpha(block[k], alphaTable[values[k] * 256u + Alpha(block[k])]);
        std::memcpy(output + 4 * done, block, 4 * n);
        done += n;
    }
}

int KvImageKeyer::SetAutoColorDifferenceKey(KvKeyColor keyColor, double keyDetail, double greyDetail,
                                            double greyThreshold)
{
    if (IsOutside(keyDetail, 0.0, 1.0) || IsOutside(greyDetail, 0.0, 1.0) || IsOutside(greyThreshold, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<ColorDifferenceKeyer>(keyColor, keyDetail, greyDetail, greyThreshold, LookupTables());
    });
}

} // namespace kvn::image
