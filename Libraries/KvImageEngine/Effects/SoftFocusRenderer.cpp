/*
 * Blends a blurred copy of the image back into each source colour byte and composites the result
 * over the destination. Setup runs on the calling thread: it resolves the blend mode and over
 * tables, fills the strength and identity tables, and then makes the blurred copy inside the
 * bounds. Render accepts only 8-bit BGRA. Render8_CPP takes this worker's byte range and hands it
 * to GlowRun, which builds painted pixels block by block in a stack buffer before the over step
 * writes them to the destination.
 */
#include "KvImageEngine/Effects/SoftFocusRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <cstddef>
#include <cstring>

namespace kvn::image {

namespace {

// Each source colour byte moved toward its blend with the blurred byte (BlendPixel with the source
// underneath), the source alpha in byte 3, four pixels side by side; then the block goes over the
// destination.
template <bool Replace, class Blend>
void GlowRun(const unsigned char* source, const unsigned char* blurred, unsigned char* destination,
             std::size_t pixels, const unsigned char* strengthOf, const unsigned char* identity,
             const blend::OverTables& over, Blend blendOf)
{
    using blend::I32x4;
    using blend::U32x4;
    // Blocks keep painted at 1024 bytes on the stack; a run of 600 pixels goes as 256, 256 and 88.
    constexpr std::size_t kBlock = 256;
    unsigned char painted[4 * kBlock];
    for (std::size_t start = 0; start < pixels; start += kBlock) {
        const std::size_t count = pixels - start < kBlock ? pixels - start : kBlock;
        const unsigned char* s = source + 4 * start;
        const unsigned char* f = blurred + 4 * start;
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            U32x4 from, glow;
            std::memcpy(&from, s + 4 * i, 16);
            std::memcpy(&glow, f + 4 * i, 16);
            // The strength of each pixel follows the blurred pixel's alpha, byte 3 of each of the
            // four.
            const I32x4 strength = {strengthOf[f[4 * i + 3]], strengthOf[f[4 * i + 7]], strengthOf[f[4 * i + 11]],
                                    strengthOf[f[4 * i + 15]]};
            // The mask keeps only the source alpha; the three colour bytes are ORed in below.
            U32x4 out = from & 0xFF000000u;
#pragma GCC unroll 3
            for (int shift = 0; shift < 24; shift += 8) {
                const I32x4 base = blend::ChannelOf(from, shift);
                const I32x4 top = blend::ChannelOf(glow, shift);
                // Replace takes the blurred byte as it is; otherwise the base moves toward the
                // blend of blurred over base by strength / 256, floored.
                const I32x4 mixed = Replace ? top : blend::Weighted(base, blendOf(top, base), strength);
                out |= U32x4(mixed) << shift;
            }
            std::memcpy(painted + 4 * i, &out, 16);
        }
        // The 0..3 pixels left in the block get the same arithmetic one byte at a time, so both
        // paths give identical bytes.
        for (; i < count; ++i) {
            const int strength = strengthOf[f[4 * i + 3]];
            for (int c = 0; c < 3; ++c) {
                const int base = s[4 * i + c], top = f[4 * i + c];
                painted[4 * i + c] =
                    static_cast<unsigned char>(Replace ? top : blend::Weighted(base, blendOf(top, base), strength));
            }
            painted[4 * i + 3] = s[4 * i + 3];
        }
        // With the identity table the painted block's own alpha, which is the source's, serves as
        // its coverage over this block of the destination.
        blend::CompositeOverRun<false>(painted, painted, destination + 4 * start, count, identity, over);
    }
}

} // namespace

SoftFocusRenderer::SoftFocusRenderer(KvBlendMode mode, unsigned int radius, double opacity,
                                     const kvn::maths::KvRect& bounds, double renderScale, KvDownsampleFactor factor,
                                     KvLookupTables& tables)
    : m_blendMode(mode), m_radius(radius), m_opacity(opacity), m_bounds(bounds), m_renderScale(renderScale),
      m_downsampleFactor(factor), m_tables(tables)
{
}

SoftFocusRenderer::~SoftFocusRenderer() = default;

int SoftFocusRenderer::Type() const
{
    return 1;
}

void SoftFocusRenderer::Setup(KvAbstractImage* input)
{
    // Cleared first, so no copy from an earlier input outlives this Setup.
    m_blurred.reset();
    m_blend = blend::ResolveBlendMode(m_blendMode, m_tables);
    m_over = blend::FetchOverTables(m_tables);
    for (int alpha = 0; alpha < 256; ++alpha) {
        // Opacity 0.5 and blurred alpha 255 give strength 127 (127.5 truncated); opacity 0 gives 0
        // for every alpha.
        m_strength[alpha] = effects::TruncateToByte(alpha * m_opacity);
        m_identity[alpha] = static_cast<unsigned char>(alpha);
    }
    m_blurred = KvBlurredCopy::Make(*input, m_radius, m_bounds, m_renderScale, m_downsampleFactor, m_tables);
}

void SoftFocusRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                               unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void SoftFocusRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                    unsigned char threadCount) const
{
    // With no copy, or a copy of another size than the source, nothing is written and the
    // destination keeps what it held.
    if (!m_blurred || m_blurred->Width() != source.Width() || m_blurred->Height() != source.Height())
        return;
    unsigned long offset = 0, bytes = 0;
    // The same offset addresses source, copy and destination; this relies on the copy matching the
    // source's size, as checked above.
    GetBufferSizePerThread(destination.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    if (bytes == 0)
        return;
    const unsigned char* from = source.Buffer() + offset;
    const unsigned char* blurred = m_blurred->Buffer() + offset;
    unsigned char* to = destination.Buffer() + offset;
    // Four bytes a pixel: a 4000-byte share is 1000 pixels.
    const std::size_t pixels = bytes / 4;
    // Replace never calls the blend function, so NormalBlend only fills the parameter.
    if (m_blend.kind == blend::BlendKind::Replace)
        GlowRun<true>(from, blurred, to, pixels, m_strength, m_identity, m_over, blend::NormalBlend{});
    else
        blend::WithBlend(m_blend, [&](auto blendOf) {
            // GlowRun is given the blend resolved in Setup as blendOf.
            GlowRun<false>(from, blurred, to, pixels, m_strength, m_identity, m_over, blendOf);
        });
}

int KvImageProcessor::SetSoftFocus(KvBlendMode mode, unsigned int radius, double opacity,
                                   const kvn::maths::KvRect& bounds, double renderScale)
{
    // Only opacity is range-checked; radius, bounds and renderScale pass to the renderer as given.
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SoftFocusRenderer>(mode, radius, opacity, bounds, renderScale, DownsampleFactor(),
                                                   LookupTables());
    });
}

} // namespace kvn::image
