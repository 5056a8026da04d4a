#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// The dye separation of three-strip colour film: each colour channel is darkened by the factors of
// the two others, and a channel's factor drops where that channel stands out above the mean of
// the other two. The strengths set how early a factor starts to drop. Alpha is copied.
class ThreeStripColorRenderer : public ColorFilterRenderer
{
public:
    // strengths 0..1 each.
    ThreeStripColorRenderer(double red, double green, double blue);

    void Setup(KvAbstractImage* source) override;
    // The source must be 8-bit with channel order 1.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    // One worker's piece of the picture.
    void Filter(const PixelRun& run) const;

    double m_red;
    double m_green;
    double m_blue;
    // 32-bit so that the sum of two factors needs no widening.
    int m_redTable[256] = {};
    int m_greenTable[256] = {};
    int m_blueTable[256] = {};
    // The same factors indexed by the channel's difference from the mean of the others + 255.
    int m_redByDifference[511] = {};
    int m_greenByDifference[511] = {};
    int m_blueByDifference[511] = {};
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
