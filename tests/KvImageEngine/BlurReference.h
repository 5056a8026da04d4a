#pragma once

// Slow, direct reference blurs for the blur tests: every output is computed from its definition
// (a weighted mean over the whole window, in 64-bit integers), with no running sums, so that the
// engine's running-sum passes are checked against something written independently.

#include "EngineTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace blurtest {

using enginetest::Bytes;

// floor(sum of (r + 1 - |i|) x sample(clamp(q + i, lo, hi)) for i = -r..r, divided by (r + 1)^2).
template <class Sample>
int TriangleMean(const Sample& sample, int q, int radius, int lo, int hi)
{
    const std::int64_t r = radius;
    std::int64_t sum = 0;
    for (std::int64_t i = -r; i <= r; ++i) {
        const std::int64_t p = std::clamp<std::int64_t>(q + i, lo, hi);
        sum += (r + 1 - (i < 0 ? -i : i)) * sample(int(p));
    }
    return int(sum / ((r + 1) * (r + 1)));
}

// floor(mean of sample(p) over p = q - r .. q + r inside 0..last).
template <class Sample>
int BoxMean(const Sample& sample, int q, int radius, int last)
{
    const int from = std::max(q - radius, 0), to = std::min(q + radius, last);
    std::int64_t sum = 0;
    for (int p = from; p <= to; ++p)
        sum += sample(p);
    return int(sum / (to - from + 1));
}

// Two-pass stack blur of `count` bytes from byte `offset` of every 4-byte pixel, written only in
// x1..x2 / y1..y2; rows sample columns sx1..sx2, columns sample rows sy1..sy2. Other bytes of the
// written pixels and every byte outside come from `outside`.
struct BlurArea
{
    int x1, y1, x2, y2;
    int sx1, sx2, sy1, sy2;
};

inline BlurArea WholeArea(int width, int height)
{
    return BlurArea{0, 0, width - 1, height - 1, 0, width - 1, 0, height - 1};
}

inline Bytes ReferenceStackBlur(const Bytes& source, int width, int height, int radius, int offset, int count,
                                const BlurArea& area, const Bytes& outside)
{
    Bytes result = outside;
    std::vector<int> rowPass(std::size_t(width) * height * 4, 0);
    for (int y = area.sy1; y <= area.sy2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
            for (int c = offset; c < offset + count; ++c)
                rowPass[(std::size_t(y) * width + x) * 4 + c] = TriangleMean(
                    [&](int p) { return int(source[(std::size_t(y) * width + p) * 4 + c]); }, x, radius, area.sx1,
                    area.sx2);
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
            for (int c = offset; c < offset + count; ++c)
                result[(std::size_t(y) * width + x) * 4 + c] = static_cast<unsigned char>(TriangleMean(
                    [&](int p) { return rowPass[(std::size_t(p) * width + x) * 4 + c]; }, y, radius, area.sy1,
                    area.sy2));
    return result;
}

} // namespace blurtest
