#pragma once

namespace kvn::image {

// The slot a colour takes in a hue table: one row for each channel that can be the largest (red
// tested first, then green), and in a row one slot for every pair of delta = max - min (1..255)
// and difference of the other two channels (-delta..delta). A table holds kHueSlotCount entries.
class HueSlot
{
public:
    static constexpr int kHueSlotCount = 3 << 16;

    static constexpr int Of(int row, int delta, int difference)
    {
        return (row << 16) + delta * delta + delta + difference;
    }
};

} // namespace kvn::image
