#include "KvImageEngine/Filters/SaturationRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <memory>

namespace kvn::image {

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
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        int blue = int(PixelWord::Byte(pixel, 0)), green = int(PixelWord::Byte(pixel, 1)),
            red = int(PixelWord::Byte(pixel, 2));
        step.Apply(red, green, blue);
        PixelWord::Store(to + i, PixelWord::Place(unsigned(blue), 0) | PixelWord::Place(unsigned(green), 1) |
                                     PixelWord::Place(unsigned(red), 2) | (pixel & PixelWord::Place(0xFFu, 3)));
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
