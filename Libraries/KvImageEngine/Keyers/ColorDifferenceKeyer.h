#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <vector>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

class KvImage8;

// The screen colour to key. Other values are kept as they are; such a key finds no screen pixel
// and leaves the matte alone.
enum KvKeyColor : int {
    KvKeyColorAuto = 0,
    KvKeyColorGreen = 1,
    KvKeyColorBlue = 2,
};

// Counts green-dominant (green at least as high as blue and red, so grey counts as green) and
// strictly blue-dominant pixels on threadCount workers and stores KvKeyColorBlue when the blue
// pixels outnumber the green ones, else KvKeyColorGreen. Throws std::runtime_error when a worker
// thread cannot be started or joined.
void AutoDetectKeyColor(KvImage8* image, int threadCount, KvKeyColor* result);

// Keys a green or blue screen into the alpha channel by colour difference. Setup measures how far
// the key channel rises above the other two on every screen pixel and sets a low threshold (the
// smallest such difference) and a high one (between the midpoint of the range and the mean, as
// key detail says); Render then ramps alpha from opaque at the low threshold to transparent at
// the high one. Weakly coloured (grey) pixels, below the grey limit, keep their opacity. Colour
// bytes are never changed.
//
// A pixel's matte value depends on nothing but the pixel, so Render works it out again from the
// source instead of Setup storing a matte: that saves writing and reading a byte per pixel.
class ColorDifferenceKeyer : public AbstractRenderer
{
public:
    // keyDetail, greyDetail and greyThreshold lie in 0..1 (KvImageKeyer checks them).
    ColorDifferenceKeyer(KvKeyColor keyColor, double keyDetail, double greyDetail, double greyThreshold,
                         KvLookupTables& tables);
    ~ColorDifferenceKeyer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    void SetThresholds(const KvImage8& image, unsigned char workers);
    void BuildAlphaTable();

    KvKeyColor m_keyColor;
    double m_keyDetail;
    double m_greyDetail;
    double m_greyThreshold;
    KvKeyColor m_resolvedKeyColor;
    KvLookupTables& m_tables;
    double m_lowThreshold = 255.0;
    double m_highThreshold = 0.0;
    // Matte value of (chroma, key difference), entry chroma * 256 + difference; empty when the
    // grey limit is 0 and the matte value is the key difference itself.
    std::vector<unsigned char> m_greyTable;
    // New alpha for (source alpha, matte value), entry alpha * 256 + matte: the threshold ramp and
    // the alpha product folded into one lookup. Empty until Setup.
    std::vector<unsigned char> m_alphaTable;
};

} // namespace kvn::image
