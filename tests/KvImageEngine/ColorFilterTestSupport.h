#pragma once

// Helpers of the colour filter tests: pixels written as (red, green, blue, alpha) and the
// queue run with every worker count, out of place and in place, which must all agree.

#include "KvImageEngine/EngineTestSupport.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace colourtest {

using enginetest::Bytes;
using Processor = std::function<int(kvn::image::KvImageProcessor&)>;

struct Rgba
{
    int red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& pixel)
{
    return out << "(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", " << pixel.alpha << ")";
}

// A channel order 1 image (blue, green, red, alpha bytes) of the given pixels, row by row.
inline std::shared_ptr<kvn::image::KvImage8> Image(unsigned int width, unsigned int height,
                                                   const std::vector<Rgba>& pixels)
{
    Bytes bytes;
    for (const Rgba& p : pixels) {
        bytes.push_back(static_cast<unsigned char>(p.blue));
        bytes.push_back(static_cast<unsigned char>(p.green));
        bytes.push_back(static_cast<unsigned char>(p.red));
        bytes.push_back(static_cast<unsigned char>(p.alpha));
    }
    return enginetest::MakeImage(width, height, bytes);
}

// One row of pixels.
inline std::shared_ptr<kvn::image::KvImage8> Row(const std::vector<Rgba>& pixels)
{
    return Image(static_cast<unsigned int>(pixels.size()), 1, pixels);
}

inline Rgba At(const Bytes& pixels, std::size_t index)
{
    return Rgba{pixels[4 * index + 2], pixels[4 * index + 1], pixels[4 * index], pixels[4 * index + 3]};
}

inline std::vector<Rgba> AllPixels(const Bytes& pixels)
{
    std::vector<Rgba> result;
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4)
        result.push_back(At(pixels, i / 4));
    return result;
}

// Runs the queue with every worker count, out of place and in place; all runs must give the same
// bytes and succeed. Returns those bytes.
inline Bytes Run(const kvn::image::KvImage8& source, const Processor& queue)
{
    const auto out = enginetest::RunProcessor(source, queue);
    const auto inPlace = enginetest::RunProcessor(source, queue, {.inPlace = true});
    EXPECT_EQ(out.status, kvn::KvSuccess);
    EXPECT_EQ(inPlace.status, kvn::KvSuccess);
    EXPECT_TRUE(out.pixels == inPlace.pixels) << "in place differs";
    return out.pixels;
}

// Filters the given pixels (a row) and returns them as (red, green, blue, alpha).
inline std::vector<Rgba> Filter(const std::vector<Rgba>& pixels, const Processor& queue)
{
    return AllPixels(Run(*Row(pixels), queue));
}

// A 4096 x 4096 image holding every colour once: pixel r x 65536 + g x 256 + b, alpha 255 - b.
inline std::shared_ptr<kvn::image::KvImage8> EveryColour()
{
    auto image = std::make_shared<kvn::image::KvImage8>(4096, 4096, kvn::image::KvChannelOrderBGRA, false);
    unsigned char* bytes = image->Buffer();
    for (std::size_t i = 0; i < std::size_t(1) << 24; ++i) {
        bytes[4 * i] = static_cast<unsigned char>(i);
        bytes[4 * i + 1] = static_cast<unsigned char>(i >> 8);
        bytes[4 * i + 2] = static_cast<unsigned char>(i >> 16);
        bytes[4 * i + 3] = static_cast<unsigned char>(255 - (i & 0xFF));
    }
    return image;
}

// Renders the queue once over source into a new image with a few workers, for the large sweeps.
inline std::shared_ptr<kvn::image::KvImage8> RenderOnce(kvn::image::KvImage8& source, const Processor& queue)
{
    enginetest::ScopedWorkerCount workers(3);
    auto output = std::make_shared<kvn::image::KvImage8>(source.Width(), source.Height(),
                                                         source.PixelChannelOrder(), false);
    kvn::image::KvImageProcessor processor(&source, output.get(), enginetest::Tables(),
                                           kvn::image::KvDownsampleNone);
    EXPECT_EQ(queue(processor), kvn::KvSuccess);
    EXPECT_EQ(processor.Render(), kvn::KvSuccess);
    return output;
}

// A refused call returns its code and queues nothing; an accepted one queues one operation.
inline void ExpectCall(const Processor& call, int code)
{
    auto image = enginetest::MakeNoiseImage(3, 3);
    kvn::image::KvImageProcessor processor(image.get(), image.get(), enginetest::Tables(),
                                           kvn::image::KvDownsampleNone);
    EXPECT_EQ(call(processor), code);
    EXPECT_EQ(processor.RenderQueueCount(), code == 0 ? 1 : 0);
}

} // namespace colourtest
