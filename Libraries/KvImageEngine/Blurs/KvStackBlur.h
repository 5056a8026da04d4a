#pragma once

#include <memory>

namespace kvn::image {

// A two-pass stack blur of 8-bit interleaved pixels: a triangle-weighted mean (weights
// r + 1 - |offset| over 2r + 1 samples, total (r + 1)^2, truncated) first along rows, then along
// columns. Sample positions beyond a line's sampling band repeat the band's edge sample. Running
// sums make the cost per pixel independent of the radius; the intermediate result is one byte per
// blurred channel and pixel of the region, so a full four-channel blur needs 4 bytes per pixel.
//
// Typical use inside a renderer: BlurRows in Setup (it fans out on its own threads), then each
// engine worker calls BlurColumns with its index and count. Blur does both passes in one call.
class KvStackBlur
{
public:
    // Which bytes are blurred: channelCount (1, 2 or 4) consecutive bytes from byte firstChannel
    // of every pixel of pixelBytes (1 or 4) bytes. Rows are width x pixelBytes bytes, no gap.
    struct Channels
    {
        int pixelBytes = 4;
        int firstChannel = 0;
        int channelCount = 4;
    };

    // The pixels written (x1..x2, y1..y2, inclusive) and the bands sampled: a sample position
    // along a row is clamped into sampleX1..sampleX2, along a column into sampleY1..sampleY2.
    // BlurRows clips everything to the image; a band that is empty after clipping collapses to its
    // middle pixel, so no sample is ever taken outside the image.
    struct Region
    {
        int x1 = 0;
        int y1 = 0;
        int x2 = -1;
        int y2 = -1;
        int sampleX1 = 0;
        int sampleX2 = -1;
        int sampleY1 = 0;
        int sampleY2 = -1;

        // Every pixel written, every pixel sampled.
        static Region WholeImage(unsigned int width, unsigned int height);
    };

    // Radii are limited to the larger image side and to this bound, which keeps every weighted
    // sum exact.
    static constexpr unsigned int kMaxRadius = 65535;
    static unsigned int ClampRadius(unsigned int radius, unsigned int width, unsigned int height);

    KvStackBlur(unsigned int radius, Channels channels);
    ~KvStackBlur();
    KvStackBlur(const KvStackBlur&) = delete;
    KvStackBlur& operator=(const KvStackBlur&) = delete;

    // Row pass over source (width x height pixels in the layout of Channels), into the blur's own
    // intermediate buffer, on workerCount threads started and joined here. Replaces the result of
    // an earlier call. Throws std::bad_alloc, or std::runtime_error when a thread cannot be
    // started or joined; a worker's failure is rethrown as std::runtime_error (bad_alloc as is).
    void BlurRows(const unsigned char* source, unsigned int width, unsigned int height, const Region& region,
                  unsigned char workerCount);

    // Column pass for worker threadIndex of threadCount: the region's columns are split into
    // contiguous runs, one per worker. Writes the blurred channels of the region into destination
    // (same size and layout as the source of BlurRows; it may be that source). With copySource,
    // the other bytes of every written pixel are first copied from it. Does nothing before
    // BlurRows or when the region is empty.
    void BlurColumns(unsigned char* destination, unsigned char threadIndex, unsigned char threadCount,
                     const unsigned char* copySource = nullptr) const;

    // Both passes on workerCount threads; destination may be source.
    static void Blur(const unsigned char* source, unsigned char* destination, unsigned int width,
                     unsigned int height, unsigned int radius, Channels channels, const Region& region,
                     unsigned char workerCount);

    // The radius the last BlurRows used (after clamping), and the image it was given.
    unsigned int EffectiveRadius() const;
    unsigned int Width() const;
    unsigned int Height() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvn::image
