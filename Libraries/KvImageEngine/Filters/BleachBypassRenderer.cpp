#include "KvImageEngine/Filters/BleachBypassRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <cmath>
#include <memory>

namespace kvn::image {

namespace {
// saturate is false at saturation 1, where the blended colour is written as it is.
template <bool saturate>
void Bleach(const ColorFilterRenderer::PixelRun& run, const unsigned char* contrast, const unsigned char* overlay,
            int strength, const HsvSaturationStep& step, double saturation)
{
    const blend::TableBlend overlayOf{overlay};
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const int blue = int(PixelWord::Byte(pixel, 0)), green = int(PixelWord::Byte(pixel, 1)),
                  red = int(PixelWord::Byte(pixel, 2));
        // The mean of three bytes never exceeds 255.
        const int top = contrast[(blue + green + red) / 3];
        int newBlue = blend::Weighted(blue, overlayOf(top, blue), strength);
        int newGreen = blend::Weighted(green, overlayOf(top, green), strength);
        int newRed = blend::Weighted(red, overlayOf(top, red), strength);
        if (saturate)
            step.Apply(newRed, newGreen, newBlue, saturation);
        PixelWord::Store(to + i, PixelWord::Place(unsigned(newBlue), 0) | PixelWord::Place(unsigned(newGreen), 1) |
                                     PixelWord::Place(unsigned(newRed), 2) | (pixel & PixelWord::Place(0xFFu, 3)));
    }
}
} // namespace

BleachBypassRenderer::BleachBypassRenderer(double contrast, double saturation, double strength,
                                           KvLookupTables& tables)
    : m_contrast(contrast), m_saturation(saturation), m_strength(strength), m_tables(tables)
{
}

void BleachBypassRenderer::Setup(KvAbstractImage*)
{
    const int factor = static_cast<int>(std::trunc(m_contrast * 256.0));
    for (int i = 0; i < 256; ++i)
        m_contrastTable[i] = ClampToByte(127 + ((i - 127) * factor) / 256);
    m_saturationStep.Fill();
    m_overlay = blend::ResolveBlendMode(BlendOverlay, m_tables).table;
}

void BleachBypassRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void BleachBypassRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                       unsigned char threadCount) const
{
    KV_CHECK(m_overlay != nullptr, "Render before Setup");
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    // The blend strength as the byte trunc(strength x 255), so full strength applies 255/256.
    const int strength = ClampToByte(std::trunc(m_strength * 255.0));
    if (m_saturation == 1.0)
        Bleach<false>(run, m_contrastTable, m_overlay, strength, m_saturationStep, m_saturation);
    else
        Bleach<true>(run, m_contrastTable, m_overlay, strength, m_saturationStep, m_saturation);
}

int KvImageProcessor::SetBleachBypass(double contrast, double saturation, double strength)
{
    if (IsOutside(contrast, 0.0, 2.0) || IsOutside(saturation, 0.0, 2.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation(
        [&] { return std::make_shared<BleachBypassRenderer>(contrast, saturation, strength, LookupTables()); });
}

} // namespace kvn::image
