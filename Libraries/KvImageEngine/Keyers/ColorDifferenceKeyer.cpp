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

// Pure red pads partial blocks: it is neither green- nor blue-dominant and no screen pixel of
// either colour, so it counts for nothing.
constexpr std::uint32_t kNeutralPixel = 0x00FF0000u;

// Loads up to kPixels pixels; the lanes past the end of the range hold the neutral pixel.
inline std::size_t LoadBlock(std::uint32_t (&block)[kPixels], const unsigned char* pixels, std::size_t done,
                             std::size_t count)
{
    const std::size_t n = std::min(kPixels, count - done);
    if (n == kPixels) {
        std::memcpy(block, pixels + 4 * done, sizeof block);
    } else {
        std::fill(std::begin(block), std::end(block), kNeutralPixel);
        std::memcpy(block, pixels + 4 * done, 4 * n);
    }
    return n;
}

enum class Screen { None, Green, Blue };

// A block split into one byte array per channel. Byte arithmetic (maximum, minimum, differences)
// then runs on sixteen pixels per vector instruction instead of four.
struct ChannelPlanes
{
    unsigned char blue[kPixels];
    unsigned char green[kPixels];
    unsigned char red[kPixels];
    unsigned char alpha[kPixels];

    explicit ChannelPlanes(const std::uint32_t (&block)[kPixels])
    {
        for (std::size_t k = 0; k < kPixels; ++k) {
            blue[k] = static_cast<unsigned char>(Blue(block[k]));
            green[k] = static_cast<unsigned char>(Green(block[k]));
            red[k] = static_cast<unsigned char>(Red(block[k]));
            alpha[k] = static_cast<unsigned char>(Alpha(block[k]));
        }
    }
};

// How far the key channel rises above the larger of the other two; 0 when it does not.
inline void RiseAbove(const unsigned char (&key)[kPixels], const unsigned char (&first)[kPixels],
                      const unsigned char (&second)[kPixels], unsigned char (&rise)[kPixels])
{
    for (std::size_t k = 0; k < kPixels; ++k) {
        const unsigned char other = std::max(first[k], second[k]);
        rise[k] = key[k] > other ? static_cast<unsigned char>(key[k] - other) : 0;
    }
}

// The key difference of every pixel of the block for the screen colour (0: no screen pixel).
template <Screen S>
inline void KeyDifferences(const ChannelPlanes& planes, unsigned char (&difference)[kPixels])
{
    if constexpr (S == Screen::Green)
        RiseAbove(planes.green, planes.blue, planes.red, difference);
    else if constexpr (S == Screen::Blue)
        RiseAbove(planes.blue, planes.green, planes.red, difference);
    else
        std::fill(std::begin(difference), std::end(difference), 0);
}

// Count, sum, smallest and largest key difference of the screen pixels.
struct KeyStatistics
{
    std::int64_t count = 0;
    std::int64_t sum = 0;
    int minimum = 255;
    int maximum = 0;

    void Add(const KeyStatistics& other)
    {
        count += other.count;
        sum += other.sum;
        minimum = std::min(minimum, other.minimum);
        maximum = std::max(maximum, other.maximum);
    }
};

// What one pass over a range finds: the statistics of a green and of a blue screen, each gathered
// only when asked for, and, when both are, the pixels whose green ties with the larger of blue and
// red. The screen detection needs nothing else: a pixel is blue-dominant exactly when it is a
// blue-screen pixel, and green-dominant (ties count as green) when it is a green-screen pixel or
// a tie.
struct Survey
{
    std::uint64_t greenTies = 0;
    KeyStatistics green;
    KeyStatistics blue;
};

// Adds a block's key differences to the statistics. The smallest difference above 0 is the
// smallest of difference - 1 wrapped to a byte (0 becomes 255), plus 1. Each reduction has a loop
// of its own: GCC vectorises them one by one.
void AddDifferences(const unsigned char (&differences)[kPixels], KeyStatistics& statistics)
{
    unsigned char maximum = 0, minimumLessOne = 255;
    for (std::size_t k = 0; k < kPixels; ++k) {
        maximum = std::max(maximum, differences[k]);
        minimumLessOne = std::min(minimumLessOne, static_cast<unsigned char>(differences[k] - 1));
    }
    // Narrow sums keep more pixels per vector: a block's sum fits 16 bits and its count a byte.
    static_assert(kPixels * 255 <= 0xFFFF && kPixels <= 255, "block totals must fit their narrow sums");
    std::uint16_t sum = 0;
    for (std::size_t k = 0; k < kPixels; ++k)
        sum = static_cast<std::uint16_t>(sum + differences[k]);
    unsigned char count = 0;
    for (std::size_t k = 0; k < kPixels; ++k)
        count = static_cast<unsigned char>(count + (differences[k] != 0));
    statistics.Add({count, sum, minimumLessOne + 1, maximum});
}

unsigned int CountGreenTies(const ChannelPlanes& planes)
{
    unsigned char ties = 0;
    for (std::size_t k = 0; k < kPixels; ++k)
        ties = static_cast<unsigned char>(ties + (planes.green[k] == std::max(planes.blue[k], planes.red[k])));
    return ties;
}

template <bool GreenScreen, bool BlueScreen>
void SurveyPixels(const unsigned char* pixels, std::size_t count, Survey& survey)
{
    std::uint32_t block[kPixels];
    unsigned char difference[kPixels];
    for (std::size_t done = 0; done < count;) {
        done += LoadBlock(block, pixels, done, count);
        const ChannelPlanes planes(block);
        if constexpr (GreenScreen) {
            KeyDifferences<Screen::Green>(planes, difference);
            AddDifferences(difference, survey.green);
        }
        if constexpr (BlueScreen) {
            KeyDifferences<Screen::Blue>(planes, difference);
            AddDifferences(difference, survey.blue);
        }
        if constexpr (GreenScreen && BlueScreen)
            survey.greenTies += CountGreenTies(planes);
    }
}

// Blue when strictly more pixels are blue-dominant than green-dominant, so a tie, an empty and a
// grey picture give green.
KvKeyColor DominantScreen(const Survey& survey)
{
    const std::uint64_t greenPixels = std::uint64_t(survey.green.count) + survey.greenTies;
    const std::uint64_t bluePixels = std::uint64_t(survey.blue.count);
    return bluePixels > greenPixels ? KvKeyColorBlue : KvKeyColorGreen;
}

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

// What the keying of one worker's pixels reads.
struct KeyLookups
{
    const unsigned char* greyTable;  // chroma * 256 + key difference -> matte value
    const unsigned char* alphaTable; // source alpha * 256 + matte value -> new alpha
    int opaqueUpTo;                  // matte values up to this keep their alpha
    int clearFrom;                   // matte values from this (and above opaqueUpTo) become 0
};

// One worker's pixels. A block's matte values and table indexes are worked out with vector
// arithmetic; only the table lookups go pixel by pixel, and they write the output directly rather
// than through the block, so that no wide load has to wait for narrow stores. Blocks that lie
// wholly inside the subject (or, without grey table, wholly on the screen) need no lookup at all.
template <Screen S, bool WithGreyTable>
void KeyPixels(const unsigned char* pixels, unsigned char* output, std::size_t count, const KeyLookups& lookups)
{
    std::uint32_t block[kPixels];
    unsigned char difference[kPixels];
    unsigned char chroma[kPixels];
    std::uint16_t index[kPixels];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = LoadBlock(block, pixels, done, count);
        const ChannelPlanes planes(block);
        KeyDifferences<S>(planes, difference);

        // The grey treatment never raises a matte value above the key difference.
        unsigned char largest = 0, smallest = 255;
        for (std::size_t k = 0; k < kPixels; ++k) {
            largest = std::max(largest, difference[k]);
            smallest = std::min(smallest, difference[k]);
        }
        if (largest <= lookups.opaqueUpTo) {
            if (output != pixels)
                std::memcpy(output + 4 * done, pixels + 4 * done, 4 * n);
            done += n;
            continue;
        }
        if (!WithGreyTable && smallest >= lookups.clearFrom && smallest > lookups.opaqueUpTo) {
            for (std::size_t k = 0; k < kPixels; ++k)
                block[k] &= 0x00FFFFFFu;
            std::memcpy(output + 4 * done, block, 4 * n);
            done += n;
            continue;
        }

        if constexpr (WithGreyTable) {
            for (std::size_t k = 0; k < kPixels; ++k) {
                const unsigned char b = planes.blue[k], g = planes.green[k], r = planes.red[k];
                const unsigned char highest = std::max(std::max(b, g), r), lowest = std::min(std::min(b, g), r);
                chroma[k] = static_cast<unsigned char>(highest - lowest);
            }
        }
        // Without grey table: alpha * 256 + matte value. With it: chroma * 256 + key difference.
        const unsigned char(&row)[kPixels] = WithGreyTable ? chroma : planes.alpha;
        for (std::size_t k = 0; k < kPixels; ++k)
            index[k] = static_cast<std::uint16_t>((row[k] << 8) | difference[k]);
        for (std::size_t k = 0; k < n; ++k) {
            unsigned int entry = index[k];
            if constexpr (WithGreyTable)
                entry = (unsigned(planes.alpha[k]) << 8) | lookups.greyTable[entry];
            const std::uint32_t pixel = (block[k] & 0x00FFFFFFu) | (std::uint32_t(lookups.alphaTable[entry]) << 24);
            std::memcpy(output + 4 * (done + k), &pixel, 4);
        }
        done += n;
    }
}

unsigned char ClampWorkers(int threadCount)
{
    return static_cast<unsigned char>(std::clamp(threadCount, 1, 255));
}

void RunOrThrow(unsigned char workers, const std::function<void(unsigned char, unsigned char)>& work)
{
    // The workers only read the image and write their own slots; a failure would leave the totals
    // incomplete, so it must not pass silently.
    if (RunWorkerThreads(workers, work) != KvSuccess)
        throw std::runtime_error("Keyer worker failed");
}

// Runs survey on every worker's share of the image and adds up what they found.
template <class SurveyFunction>
Survey SurveyImage(const KvImage8& image, unsigned char workers, SurveyFunction survey)
{
    std::vector<Survey> parts(workers);
    RunOrThrow(workers, [&](unsigned char index, unsigned char total) {
        unsigned long offset = 0, count = 0;
        GetPixelsPerThread(image.Width(), image.Height(), index, total, offset, count);
        if (count)
            survey(image.Buffer() + 4 * offset, std::size_t(count), parts[index]);
    });
    Survey sum;
    for (const Survey& part : parts) {
        sum.greenTies += part.greenTies;
        sum.green.Add(part.green);
        sum.blue.Add(part.blue);
    }
    return sum;
}

} // namespace

void AutoDetectKeyColor(KvImage8* image, int threadCount, KvKeyColor* result)
{
    *result = DominantScreen(SurveyImage(*image, ClampWorkers(threadCount), SurveyPixels<true, true>));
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
    m_alphaTable.clear();
    if (input->BitsPerChannel() != KvBitsPerChannel8)
        return;
    SetThresholds(AsImage8(*input), WorkerThreadCount());
    m_greyTable.clear();
    if (static_cast<int>(m_greyDetail * 255.0) > 0)
        m_greyTable = BuildGreyTable(m_greyDetail, m_greyThreshold);
    BuildAlphaTable();
}

void ColorDifferenceKeyer::SetThresholds(const KvImage8& image, unsigned char workers)
{
    // The automatic colour is decided in the same pass that measures both screens, so the picture
    // is read once.
    KeyStatistics statistics;
    m_resolvedKeyColor = m_keyColor;
    if (m_keyColor == KvKeyColorAuto) {
        const Survey survey = SurveyImage(image, workers, SurveyPixels<true, true>);
        m_resolvedKeyColor = DominantScreen(survey);
        statistics = m_resolvedKeyColor == KvKeyColorBlue ? survey.blue : survey.green;
    } else if (m_keyColor == KvKeyColorGreen) {
        statistics = SurveyImage(image, workers, SurveyPixels<true, false>).green;
    } else if (m_keyColor == KvKeyColorBlue) {
        statistics = SurveyImage(image, workers, SurveyPixels<false, true>).blue;
    }
    // Any other key colour finds no screen pixel: the statistics stay empty.

    m_lowThreshold = statistics.minimum;
    if (statistics.count == 0) {
        // Nothing reads it: with no screen pixel the low threshold is 255 and nothing is keyed.
        m_highThreshold = std::numeric_limits<double>::quiet_NaN();
    } else {
        const double midpoint = double(statistics.minimum + statistics.maximum) * 0.5;
        const double mean = double(statistics.sum) / double(statistics.count);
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
            m_alphaTable[alpha * 256 + matte] = alphaBlend[alpha * 256 + opacity];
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
    KV_CHECK(!m_alphaTable.empty(), "Colour-difference key rendered before its setup");
    unsigned long offset = 0, count = 0;
    GetBufferSizePerThread(source.Width(), destination.Height(), threadIndex, threadCount, offset, count);
    count /= 4;
    if (count == 0)
        return;
    const unsigned char* pixels = source.Buffer() + offset;
    unsigned char* output = destination.Buffer() + offset;
    // Matte values are whole numbers: at or below the low threshold means at or below its floor,
    // at or above the high one means at or above its ceiling (never when it is not a number).
    const KeyLookups lookups{m_greyTable.empty() ? nullptr : m_greyTable.data(), m_alphaTable.data(),
                             static_cast<int>(std::floor(m_lowThreshold)),
                             std::isnan(m_highThreshold) ? 256 : static_cast<int>(std::ceil(m_highThreshold))};
    const bool grey = lookups.greyTable != nullptr;
    if (m_resolvedKeyColor == KvKeyColorGreen && grey)
        KeyPixels<Screen::Green, true>(pixels, output, count, lookups);
    else if (m_resolvedKeyColor == KvKeyColorGreen)
        KeyPixels<Screen::Green, false>(pixels, output, count, lookups);
    else if (m_resolvedKeyColor == KvKeyColorBlue && grey)
        KeyPixels<Screen::Blue, true>(pixels, output, count, lookups);
    else if (m_resolvedKeyColor == KvKeyColorBlue)
        KeyPixels<Screen::Blue, false>(pixels, output, count, lookups);
    else
        KeyPixels<Screen::None, false>(pixels, output, count, lookups);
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
