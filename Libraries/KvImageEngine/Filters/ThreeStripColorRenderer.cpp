#include "KvImageEngine/Filters/ThreeStripColorRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <cmath>
#include <memory>

namespace kvn::image {

namespace {
// Zero below the level strength x 255, then a ramp that reaches 255 at the top.
void FillFactorTable(double strength, int* table)
{
    const int level = ColorFilterRenderer::ClampToByte(std::trunc(strength * 255.0));
    const double scale = 256.0 / double(256 - level);
    for (int i = 0; i < 256; ++i)
        table[i] = i < level ? 0 : ColorFilterRenderer::ClampToByte(scale * double(i - level));
}

// A channel's factor by how far it lies above the mean of the two others (-255..255, stored from
// index 0): the further above, the lower; at or below the mean, the top of the table.
void FillFactorByDifference(const int* table, int* byDifference)
{
    for (int difference = -255; difference <= 255; ++difference)
        byDifference[difference + 255] = table[255 - (difference < 0 ? 0 : difference)];
}

inline int Difference(int channel, int other1, int other2)
{
    return channel - ((other1 + other2) >> 1) + 255;
}
// Each channel's index into its factor table, for count pixels.
inline void TableIndices(const unsigned char* from, std::size_t count, std::uint16_t* blueIndex,
                         std::uint16_t* greenIndex, std::uint16_t* redIndex)
{
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t pixel = PixelWord::Load(from + 4 * j);
        const int blue = int(PixelWord::Byte(pixel, 0)), green = int(PixelWord::Byte(pixel, 1)),
                  red = int(PixelWord::Byte(pixel, 2));
        blueIndex[j] = std::uint16_t(Difference(blue, red, green));
        greenIndex[j] = std::uint16_t(Difference(green, blue, red));
        redIndex[j] = std::uint16_t(Difference(red, blue, green));
    }
}
} // namespace

ThreeStripColorRenderer::ThreeStripColorRenderer(double red, double green, double blue)
    : m_red(red), m_green(green), m_blue(blue)
{
}

void ThreeStripColorRenderer::Setup(KvAbstractImage*)
{
    FillFactorTable(m_red, m_redTable);
    FillFactorTable(m_green, m_greenTable);
    FillFactorTable(m_blue, m_blueTable);
    FillFactorByDifference(m_redTable, m_redByDifference);
    FillFactorByDifference(m_greenTable, m_greenByDifference);
    FillFactorByDifference(m_blueTable, m_blueByDifference);
    m_pieces.Restart();
}

void ThreeStripColorRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination,
                                     unsigned char threadIndex, unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ThreeStripColorRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char,
                                          unsigned char) const
{
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [this](const PixelRun& run) { Filter(run); });
}

void ThreeStripColorRenderer::Filter(const PixelRun& run) const
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    const std::size_t pixelCount = run.byteCount / 4;
    // The table indices of a block are worked out first in a loop of plain arithmetic, which GCC -O2
    // vectorises; the lookups and products follow per pixel.
    constexpr std::size_t kBlock = 256;
    std::uint16_t blueIndex[kBlock], greenIndex[kBlock], redIndex[kBlock];
    for (std::size_t first = 0; first < pixelCount; first += kBlock) {
        const unsigned char* blockFrom = from + 4 * first;
        unsigned char* blockTo = to + 4 * first;
        const std::size_t count = pixelCount - first < kBlock ? pixelCount - first : kBlock;
        // With the fixed count the call is specialised and vectorised; only the tail runs plainly.
        if (count == kBlock)
            TableIndices(blockFrom, kBlock, blueIndex, greenIndex, redIndex);
        else
            TableIndices(blockFrom, count, blueIndex, greenIndex, redIndex);
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t pixel = PixelWord::Load(blockFrom + 4 * j);
            const unsigned int blue = PixelWord::Byte(pixel, 0), green = PixelWord::Byte(pixel, 1),
                               red = PixelWord::Byte(pixel, 2);
            const int blueFactor = m_blueByDifference[blueIndex[j]];
            const int greenFactor = m_greenByDifference[greenIndex[j]];
            const int redFactor = m_redByDifference[redIndex[j]];
            const unsigned int newBlue = (blue * unsigned(greenFactor + redFactor)) >> 9;
            const unsigned int newGreen = (green * unsigned(blueFactor + redFactor)) >> 9;
            const unsigned int newRed = (red * unsigned(blueFactor + greenFactor)) >> 9;
            PixelWord::Store(blockTo + 4 * j, PixelWord::Place(newBlue, 0) | PixelWord::Place(newGreen, 1) |
                                                  PixelWord::Place(newRed, 2) | (pixel & PixelWord::Place(0xFFu, 3)));
        }
    }
}

int KvImageProcessor::SetThreeStripColor(double red, double green, double blue)
{
    if (IsOutside(red, 0.0, 1.0) || IsOutside(green, 0.0, 1.0) || IsOutside(blue, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<ThreeStripColorRenderer>(red, green, blue); });
}

} // namespace kvn::image
