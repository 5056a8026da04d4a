#include "KvImageEngine/Filters/BleachBypassRenderer.h"

#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/PixelWord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kvn::image {

namespace {
// The overlay of each pixel's grey on its colour, a pixel at a time, written as it is.
void Bleach(const ColorFilterRenderer::PixelRun& run, const unsigned char* blended)
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const std::uint32_t pixel = PixelWord::Load(from + i);
        const unsigned int blue = PixelWord::Byte(pixel, 0), green = PixelWord::Byte(pixel, 1),
                           red = PixelWord::Byte(pixel, 2);
        const unsigned int row = (blue + green + red) << 8;
        PixelWord::Store(to + i, PixelWord::Place(blended[row | blue], 0) | PixelWord::Place(blended[row | green], 1) |
                                     PixelWord::Place(blended[row | red], 2) | (pixel & PixelWord::Place(0xFFu, 3)));
    }
}

// The blend a pixel at a time (its table reads are cheapest that way) and the saturation step
// eight pixels at a time over the blended bytes, a cache-sized piece of the run after another.
void BleachAndSaturate(const ColorFilterRenderer::PixelRun& run, const unsigned char* blended,
                       const HsvSaturationStep& step)
{
    constexpr std::size_t kPieceBytes = 4 * 2048;
    for (std::size_t first = 0; first < run.byteCount; first += kPieceBytes) {
        ColorFilterRenderer::PixelRun piece = run;
        piece.source += first;
        piece.destination += first;
        piece.byteCount = std::min(kPieceBytes, run.byteCount - first);
        Bleach(piece, blended);
        lanes::ForEachEightPixels(piece.destination, piece.destination, piece.byteCount,
                                  [&step](const unsigned char* from, unsigned char* to) {
                                      // Channel order 1: blue, green, red, alpha.
                                      lanes::EightPixels eight = lanes::LoadEightPixels(from);
                                      step.ApplyEight(eight.bytes[2], eight.bytes[1], eight.bytes[0]);
                                      lanes::StoreEightPixels(to, eight);
                                  });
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
    m_saturationStep.Fill(m_saturation);

    // The grey on top is the contrast of the mean of the three colour bytes.
    unsigned char topOfSum[766];
    for (int sum = 0; sum < 766; ++sum)
        topOfSum[sum] = m_contrastTable[std::min(255, sum / 3)];
    // The overlay of every top on every base, moved toward by trunc(strength x 255) / 256 (so full
    // strength applies 255/256 of it), from the shared overlay table.
    const unsigned char* overlay = blend::ResolveBlendMode(BlendOverlay, m_tables).table;
    const blend::TableBlend overlayOf{overlay};
    const int strength = ClampToByte(std::trunc(m_strength * 255.0));
    unsigned char blendedOverTop[256 * 256];
    for (int top = 0; top < 256; ++top)
        for (int base = 0; base < 256; ++base)
            blendedOverTop[(top << 8) | base] =
                static_cast<unsigned char>(blend::Weighted(base, overlayOf(top, base), strength));
    // By the sum of the colour bytes rather than the top: one read less a pixel.
    m_blended.resize(766 * 256);
    for (int sum = 0; sum < 766; ++sum)
        std::memcpy(m_blended.data() + sum * 256, blendedOverTop + (topOfSum[sum] << 8), 256);
    m_pieces.Restart();
}

void BleachBypassRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    RequireStrictSource(*source);
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void BleachBypassRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char,
                                       unsigned char) const
{
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [this](const PixelRun& run) {
        // At saturation 1 the blended colour is written as it is.
        if (m_saturation == 1.0)
            Bleach(run, m_blended.data());
        else
            BleachAndSaturate(run, m_blended.data(), m_saturationStep);
    });
}

int KvImageProcessor::SetBleachBypass(double contrast, double saturation, double strength)
{
    if (IsOutside(contrast, 0.0, 2.0) || IsOutside(saturation, 0.0, 2.0) || IsOutside(strength, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation(
        [&] { return std::make_shared<BleachBypassRenderer>(contrast, saturation, strength, LookupTables()); });
}

} // namespace kvn::image
