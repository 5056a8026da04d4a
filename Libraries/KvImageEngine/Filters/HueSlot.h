#pragma once

#include "KvImageEngine/Core/VectorLanes.h"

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

    // The same for eight colours (0..255 in 16-bit lanes), with the pieces it is made of.
    struct Eight
    {
        lanes::I16x8 max, min, delta;
        lanes::I16x8 redLargest, greenLargest; // lane masks; blue is largest in neither
        lanes::U16x8 inRow;                    // the slot less row << 16 (below 65536)
    };

    static Eight OfEight(lanes::I16x8 red, lanes::I16x8 green, lanes::I16x8 blue)
    {
        Eight slots;
        slots.max = lanes::Max(red, lanes::Max(green, blue));
        slots.min = lanes::Min(red, lanes::Min(green, blue));
        slots.delta = slots.max - slots.min;
        slots.redLargest = red == slots.max;
        slots.greenLargest = ~slots.redLargest & (green == slots.max);
        const lanes::I16x8 difference =
            slots.redLargest ? green - blue : (slots.greenLargest ? blue - red : red - green);
        // Worked out modulo 2^16, which the true value never leaves.
        const lanes::U16x8 delta = lanes::U16x8(slots.delta);
        slots.inRow = delta * delta + delta + lanes::U16x8(difference);
        return slots;
    }
};

} // namespace kvn::image
