#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <cstddef>

namespace kvn::image {

// The frame every per-pixel colour filter shares. A worker handles one contiguous run of whole
// pixels (its share from GetBufferSizePerThread); source and destination have the same size and
// order and may be the same image, so a filter reads each pixel before it writes it and never
// reads a pixel twice.
//
// Two shapes of Render:
//  - strict: the source must be 8-bit with channel order 1; anything else is a programming
//    error and stops the program ("Not implemented");
//  - quiet: a source that is not 8-bit is left alone and nothing is written; the filter checks
//    the channel order itself.
class ColorFilterRenderer : public AbstractRenderer
{
public:
    int Type() const override { return 0; }
    void Setup(KvAbstractImage*) override {}

    // One worker's bytes: [source, source + byteCount) is read, the same span of destination written.
    struct PixelRun
    {
        const unsigned char* source = nullptr;
        unsigned char* destination = nullptr;
        std::size_t byteCount = 0;

        bool IsEmpty() const { return byteCount == 0; }
        bool IsInPlace() const { return source == destination; }
        std::size_t PixelCount() const { return byteCount / 4; }
    };

    // The worker's run, split with the source's width and the destination's height.
    static PixelRun ThreadRun(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                              unsigned char threadCount);

    // Strict shape check: stops the program unless the source is 8-bit with channel order 1.
    static void RequireStrictSource(const KvAbstractImage& source);
    // Quiet shape check: false when the filter must write nothing.
    static bool IsQuietSourceUsable(const KvAbstractImage& source);

    // The bytes that channels selects go through table, the other bytes are copied:
    // 3 alpha only, 4 blue/green/red, 5 all four; any other value writes nothing.
    static void ApplyChannelTable(const PixelRun& run, const unsigned char* table, KvChannelsToProcess channels);

    // A computed level as a byte: truncated toward zero and limited to 0..255 (NaN gives 0).
    static constexpr unsigned char ClampToByte(double value)
    {
        if (!(value > 0.0))
            return 0;
        if (value >= 255.0)
            return 255;
        return static_cast<unsigned char>(value);
    }
    static constexpr unsigned char ClampToByte(int value)
    {
        return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
};

} // namespace kvn::image
