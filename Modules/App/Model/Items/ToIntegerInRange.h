#pragma once

#include <cmath>

namespace tsr::app {

// Turns a double that came from a project file into an integer an engine call can take: NaN
// gives 0, anything else is clamped to low..high and then truncated toward zero. Casting an
// out-of-range double straight to an integer is undefined, and a file can hold any number.
template <typename Int>
Int ToIntegerInRange(double value, Int low, Int high)
{
    if (std::isnan(value))
        value = 0.0;
    if (value <= static_cast<double>(low))
        return low;
    if (value >= static_cast<double>(high))
        return high;
    return static_cast<Int>(value);
}

} // namespace tsr::app
