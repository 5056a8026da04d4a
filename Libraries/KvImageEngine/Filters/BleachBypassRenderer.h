#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"
#include "KvImageEngine/Filters/HsvSaturationStep.h"

#include <vector>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// The look of film whose bleach step was skipped: a high-contrast grey copy of each pixel is
// overlaid on its colour by the strength, then the saturation is scaled unless it is 1. Alpha is
// copied.
class BleachBypassRenderer : public ColorFilterRenderer
{
public:
    // contrast 0..2, saturation 0..2, strength 0..1. The tables must outlive the renderer.
    BleachBypassRenderer(double contrast, double saturation, double strength, KvLookupTables& tables);

    void Setup(KvAbstractImage* source) override;
    // The source must be 8-bit with channel order 1.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    double m_contrast;
    double m_saturation;
    double m_strength;
    KvLookupTables& m_tables;
    unsigned char m_contrastTable[256] = {};
    HsvSaturationStep m_saturationStep;
    // Built in Setup from the contrast table and the shared overlay table, so that a worker's
    // per-pixel work is three reads: each channel's blend by (sum of the colour bytes << 8 | base),
    // the sum standing for the grey on top.
    std::vector<unsigned char> m_blended;
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
