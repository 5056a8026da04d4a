#pragma once

namespace kvn::image {

// How the looks that take a strength mix their result with the original pixel, as a table built
// once per step: entry (original, filtered) is trunc((original - filtered) x keep + filtered) in
// double precision, limited to 0..255, where keep = 1 - strength.
class StrengthMixTable
{
public:
    void Build(double keep);

    unsigned char Channel(unsigned int original, unsigned int filtered) const
    {
        return m_table[(original << 8) | filtered];
    }

    // The table itself, entry (original, filtered) at original << 8 | filtered.
    const unsigned char* Entries() const { return m_table; }

private:
    unsigned char m_table[256 * 256] = {};
};

} // namespace kvn::image
