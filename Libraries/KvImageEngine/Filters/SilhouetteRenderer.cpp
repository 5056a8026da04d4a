/*
 * Paints every 8-bit pixel with one fixed colour and keeps its alpha. Render requires a strict
 * source and then calls Render8_CPP, which treats each pixel of the worker's run as a 32-bit word.
 * Each word is masked down to its alpha byte and then ORed with a colour word whose alpha byte is
 * zero.
 */
#include "KvImageEngine/Filters/SilhouetteRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace kvn::image {

SilhouetteRenderer::SilhouetteRenderer(KvPixel8_RGB colour) : m_colour(colour) {}

void SilhouetteRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void SilhouetteRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                     unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    // Whole pixels as 32-bit words: the colour bytes are replaced and alpha (the last byte) kept,
    // whatever the machine's byte order, so the loop vectorises.
    const unsigned char colourBytes[4] = {m_colour.blue, m_colour.green, m_colour.red, 0};
    // A mask with only the fourth byte set, so that ANDing with it keeps alpha alone.
    const unsigned char alphaBytes[4] = {0, 0, 0, 0xFF};
    std::uint32_t colour = 0, alphaMask = 0;
    std::memcpy(&colour, colourBytes, 4);
    std::memcpy(&alphaMask, alphaBytes, 4);
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, from + i, 4);
        // With colour red 200, green 0, blue 0, a pixel with bytes (10, 20, 30, 128) becomes (0,
        // 0, 200, 128).
        pixel = (pixel & alphaMask) | colour;
        std::memcpy(to + i, &pixel, 4);
    }
}

int KvImageProcessor::SetSilhouette(KvPixel8_RGB colour)
{
    return AddOperation([&] { return std::make_shared<SilhouetteRenderer>(colour); });
}

} // namespace kvn::image
