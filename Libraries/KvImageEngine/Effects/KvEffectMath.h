#pragma once

// Conversions the lens effects share where a computed double becomes a byte or a table index:
// whatever the value (negative, too large, infinite or not a number) the result stays in range.
namespace kvn::image::effects {

// Truncated toward zero and limited to 0..255; NaN gives 0.
inline unsigned char TruncateToByte(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<unsigned char>(value);
}

// Truncated toward zero and limited to 0..last; NaN gives 0.
inline int TruncateToIndex(double value, int last)
{
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(last))
        return last;
    return static_cast<int>(value);
}

} // namespace kvn::image::effects
