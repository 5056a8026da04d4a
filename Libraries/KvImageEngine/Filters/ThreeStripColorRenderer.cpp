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
}

void ThreeStripColorRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination,
                                     unsigned char threadIndex, unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ThreeStripColorRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                          unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const int blue = int(PixelWord::Byte(pixel, 0)), green = int(PixelWord::Byte(pixel, 1)),
                  red = int(PixelWord::Byte(pixel, 2));
        const int blueFactor = m_blueByDifference[Difference(blue, red, green)];
        const int greenFactor = m_greenByDifference[Difference(green, blue, red)];
        const int redFactor = m_redByDifference[Difference(red, blue, green)];
        const unsigned int newBlue = unsigned(blue * (greenFactor + redFactor)) >> 9;
        const unsigned int newGreen = unsigned(green * (blueFactor + redFactor)) >> 9;
        const unsigned int newRed = unsigned(red * (blueFactor + greenFactor)) >> 9;
        PixelWord::Store(to + i, PixelWord::Place(newBlue, 0) | PixelWord::Place(newGreen, 1) |
                                     PixelWord::Place(newRed, 2) | (pixel & PixelWord::Place(0xFFu, 3)));
    }
}

int KvImageProcessor::SetThreeStripColor(double red, double green, double blue)
{
    if (IsOutside(red, 0.0, 1.0) || IsOutside(green, 0.0, 1.0) || IsOutside(blue, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<ThreeStripColorRenderer>(red, green, blue); });
}

} // namespace kvn::image
