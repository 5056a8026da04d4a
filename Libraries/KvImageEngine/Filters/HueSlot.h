#pragma once

namespace kvn::image {

// The slot a colour takes in a hue table: one row for each channel that can be the largest (red
// tested first, then green), and in a row one slot for every pair of delta = max - min (1..255)
// and difference of the other two channels (-delta..delta). A table holds kHueSlotCount entries;
// the HLS lookup and the HSV saturation step index theirs the same way.
class HueSlot
{
public:
    static constexpr int kHueSlotCount = 3 << 16;

    static constexpr int Of(int row, int delta, int difference)
    {
        return (row << 16) + delta * delta + delta + difference;
    }

    static int Of(int red, int green, int blue, int max, int delta)
    {
        int row, difference;
        if (red == max) {
            row = 0;
            difference = green - blue;
        } else if (green == max) {
            row = 1;
            difference = blue - red;
        } else {
            row = 2;
            difference = red - green;
        }
        return Of(row, delta, difference);
    }
};

} // namespace kvn::image
