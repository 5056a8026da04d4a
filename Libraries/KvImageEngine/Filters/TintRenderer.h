#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"
#include "KvImageEngine/Filters/StrengthMixTable.h"

#include <cstdint>

namespace kvn::image {

// The tone a tint gives the picture's grey levels; any other value is taken as sepia.
enum KvTintType : int {
    KvTintBlackAndWhite = 0,
    KvTintSepia = 1,
    KvTintBronze = 2,
    KvTintCyanotype = 3,
    KvTintEmerald = 4,
    KvTintGold = 5,
    KvTintPalladium = 6,
    KvTintPlatinum = 7,
    KvTintPlatinumPalladium = 8,
    KvTintSelenium = 9,
    KvTintSilver = 10,
};

// A monochrome look: every pixel's grey level (the mean of its colour bytes) is given the colour
// of the chosen tone, and the result is mixed with the original by the strength. Alpha is copied.
class TintRenderer : public ColorFilterRenderer
{
public:
    // strength 0..1; the type is not checked (unknown types give sepia).
    TintRenderer(KvTintType type, double strength);

    void Setup(KvAbstractImage* source) override;
    // The source must be 8-bit with channel order 1.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    KvTintType m_type;
    double m_keep; // 1 - strength
    unsigned char m_blueSepia[256] = {};
    unsigned char m_greenSepia[256] = {};
    unsigned char m_redSepia[256] = {};
    unsigned char m_mean[768] = {};
    // The tone colour of every grey level for this step's type, as the bytes blue | green << 8 |
    // red << 16 of a pixel.
    std::uint32_t m_tone[256] = {};
    StrengthMixTable m_mix;
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
