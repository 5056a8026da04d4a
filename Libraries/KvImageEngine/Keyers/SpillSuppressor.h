#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <vector>

namespace kvn::image {

class KvImage8;

// The screen channel whose spill is suppressed; every value other than blue means green.
enum KvChannel : int {
    KvChannelBlue = 1,
    KvChannelGreen = 2,
};

// How the screen channel is pulled back; every value other than 1 and 2 means standard.
enum KvSpillType : int {
    KvSpillStandard = 0, // limit the screen channel to one neighbouring channel
    KvSpillExtended = 1, // limit it to the mean of the other two
    KvSpillAdvanced = 2, // add a weighted spill amount to each colour channel
};

// Removes the screen colour reflected onto the subject by pulling the screen channel of every
// pixel back towards the other channels. Alpha is copied unchanged.
class SpillSuppressor : public AbstractRenderer
{
public:
    // opacity 0..1 is the share of the standard and extended corrections; the three strengths and
    // the advanced bias drive the advanced formula only.
    SpillSuppressor(KvChannel channel, KvSpillType type, double opacity, double redStrength, double greenStrength,
                    double blueStrength, double advancedBias);

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void RenderSpillStandard(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount) const;
    void RenderSpillExtended(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount) const;
    void RenderSpillAdvanced(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount) const;

private:
    KvChannel m_channel;
    KvSpillType m_type;
    double m_opacity;
    double m_redStrength;
    double m_greenStrength;
    double m_blueStrength;
    double m_advancedBias;
    // Advanced formula, built by Setup: the spill amount, entry screen * 256 + reference; and the
    // corrected value of each channel, entry spill * 256 + value.
    std::vector<unsigned char> m_spillTable;
    std::vector<unsigned char> m_blueTable;
    std::vector<unsigned char> m_greenTable;
    std::vector<unsigned char> m_redTable;
};

} // namespace kvn::image
