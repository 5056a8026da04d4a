/*
 * Scales blue, green and red by separate gains through three tables filled in Setup, on 8-bit BGRA
 * sources only, and leaves alpha unchanged. Setup must run before Render: until then every table
 * entry is 0, so each colour byte would come out black.
 */
#include "KvImageEngine/Filters/ColorBalanceRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

ColorBalanceRenderer::ColorBalanceRenderer(double red, double green, double blue, const kvtl::CPUExtensions& extensions)
    : m_extensions(extensions), m_red(red), m_green(green), m_blue(blue)
{
}

void ColorBalanceRenderer::Setup(KvAbstractImage*)
{
    for (int i = 0; i < 256; ++i) {
        // Each product is truncated and clamped: a gain of 1.5 maps 100 to 150 and maps 200 to
        // 300, which is kept at 255; a gain of 0.5 maps 255 to 127.
        m_redTable[i] = ClampToByte(i * m_red);
        m_greenTable[i] = ClampToByte(i * m_green);
        m_blueTable[i] = ClampToByte(i * m_blue);
    }
}

void ColorBalanceRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    RequireStrictSource(*source);
    if (m_extensions.sse2 == 0)
        Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
    else
        Render8_SSE2(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ColorBalanceRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                       unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        // All four bytes are read before any is written, so a run whose source and destination are
        // the same memory still gives the right result.
        const unsigned char b = from[i], g = from[i + 1], r = from[i + 2], a = from[i + 3];
        to[i] = m_blueTable[b];
        to[i + 1] = m_greenTable[g];
        to[i + 2] = m_redTable[r];
        to[i + 3] = a;
    }
}

void ColorBalanceRenderer::Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                        unsigned char threadCount) const
{
    Render8_CPP(source, destination, threadIndex, threadCount);
}

int KvImageProcessor::SetColorBalance(double red, double green, double blue)
{
    // Each gain is checked on its own, and one gain out of range rejects the whole call.
    if (IsOutside(red, 0.0, 2.0) || IsOutside(green, 0.0, 2.0) || IsOutside(blue, 0.0, 2.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<ColorBalanceRenderer>(red, green, blue, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
