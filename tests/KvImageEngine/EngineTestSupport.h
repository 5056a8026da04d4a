#pragma once

// Small helpers shared by the engine tests: building images from byte lists, reading them back,
// forcing the worker count, and running a processor or keyer with several worker counts to show
// that the result does not depend on how the image was split.

#include "KvCommon/KvLookupTables.h"
#include "KvCommon/KvSystem.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace enginetest {

using Bytes = std::vector<unsigned char>;
using kvn::image::KvImage8;

// Worker counts every engine test runs with: one, a few, and more workers than some rows.
inline const std::vector<int>& WorkerCounts()
{
    static const std::vector<int> counts{1, 2, 3, 7};
    return counts;
}

// Forces the worker count for the lifetime of the object.
class ScopedWorkerCount
{
public:
    explicit ScopedWorkerCount(int count) { kvn::KvSystem::SetCPUCoreCountOverride(count); }
    ~ScopedWorkerCount() { kvn::KvSystem::SetCPUCoreCountOverride(0); }
    ScopedWorkerCount(const ScopedWorkerCount&) = delete;
    ScopedWorkerCount& operator=(const ScopedWorkerCount&) = delete;
};

// One set of tables for the whole test program; built eagerly, so it is read-only afterwards.
inline kvn::KvLookupTables& Tables()
{
    static kvn::KvLookupTables tables(true);
    return tables;
}

// An image holding exactly the given bytes (four a pixel, rows top to bottom).
inline std::shared_ptr<KvImage8> MakeImage(unsigned int width, unsigned int height, const Bytes& bytes,
                                           kvn::image::KvPixelChannelOrder order = kvn::image::KvChannelOrderBGRA)
{
    auto image = std::make_shared<KvImage8>(width, height, order, true);
    EXPECT_EQ(bytes.size(), std::size_t(image->BufferSize())) << "fixture has the wrong number of bytes";
    if (!bytes.empty() && bytes.size() == image->BufferSize())
        std::memcpy(image->Buffer(), bytes.data(), bytes.size());
    return image;
}

// An image of one pixel value repeated.
inline std::shared_ptr<KvImage8> MakeFilledImage(unsigned int width, unsigned int height,
                                                 std::initializer_list<unsigned char> pixel,
                                                 kvn::image::KvPixelChannelOrder order = kvn::image::KvChannelOrderBGRA)
{
    auto image = std::make_shared<KvImage8>(width, height, order, true);
    const Bytes value(pixel);
    for (std::size_t i = 0; i + 4 <= image->BufferSize(); i += 4)
        std::memcpy(image->Buffer() + i, value.data(), 4);
    return image;
}

// Reproducible noise: every byte value appears, so table filters see their whole range.
inline std::shared_ptr<KvImage8> MakeNoiseImage(unsigned int width, unsigned int height, std::uint32_t seed = 7,
                                                kvn::image::KvPixelChannelOrder order = kvn::image::KvChannelOrderBGRA)
{
    auto image = std::make_shared<KvImage8>(width, height, order, true);
    for (std::size_t i = 0; i < image->BufferSize(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        image->Buffer()[i] = static_cast<unsigned char>(seed >> 24);
    }
    return image;
}

// Every byte of pixel i is i modulo 256: output pixel i then shows table[i] of a per-byte filter.
inline std::shared_ptr<KvImage8> MakeRampImage(unsigned int width, unsigned int height)
{
    auto image = std::make_shared<KvImage8>(width, height, kvn::image::KvChannelOrderBGRA, true);
    for (std::size_t i = 0; i < image->BufferSize(); ++i)
        image->Buffer()[i] = static_cast<unsigned char>((i / 4) % 256);
    return image;
}

inline Bytes Pixels(const KvImage8& image)
{
    return Bytes(image.Buffer(), image.Buffer() + image.BufferSize());
}

inline Bytes Pixel(const KvImage8& image, std::size_t index)
{
    return Bytes(image.Buffer() + 4 * index, image.Buffer() + 4 * index + 4);
}

struct RenderResult
{
    int status = -1;
    Bytes pixels;
};

struct RunOptions
{
    kvn::image::KvDownsampleFactor factor = kvn::image::KvDownsampleNone;
    // Render the source into itself.
    bool inPlace = false;
    // Every byte of a fresh destination, so that bytes an operation leaves alone are visible.
    unsigned char destinationFill = 0;
};

template <class Engine>
RenderResult RunEngine(const KvImage8& source, int workers, const std::function<int(Engine&)>& queue,
                       const RunOptions& options = {})
{
    ScopedWorkerCount forced(workers);
    // Work on a copy so that one source serves several runs, in place or not.
    auto input = std::make_shared<KvImage8>(source.Width(), source.Height(), source.PixelChannelOrder(), false);
    if (source.BufferSize())
        std::memcpy(input->Buffer(), source.Buffer(), source.BufferSize());
    std::shared_ptr<KvImage8> output = input;
    if (!options.inPlace) {
        output = std::make_shared<KvImage8>(source.Width(), source.Height(), source.PixelChannelOrder(), false);
        if (output->BufferSize())
            std::memset(output->Buffer(), options.destinationFill, output->BufferSize());
    }
    Engine engine(input.get(), output.get(), Tables(), options.factor);
    RenderResult result;
    const int queued = queue(engine);
    EXPECT_EQ(queued, 0) << "the operation was not queued";
    result.status = engine.Render();
    result.pixels = Pixels(*output);
    return result;
}

// Runs with every count of WorkerCounts(), expects identical results, and returns the first.
template <class Engine>
RenderResult RunWithAllWorkerCounts(const KvImage8& source, const std::function<int(Engine&)>& queue,
                                    const RunOptions& options = {})
{
    RenderResult first;
    for (int workers : WorkerCounts()) {
        RenderResult result = RunEngine<Engine>(source, workers, queue, options);
        if (workers == WorkerCounts().front()) {
            first = result;
            continue;
        }
        EXPECT_EQ(result.status, first.status) << "with " << workers << " workers";
        EXPECT_TRUE(result.pixels == first.pixels) << "pixels differ with " << workers << " workers";
    }
    return first;
}

inline RenderResult RunProcessor(const KvImage8& source, const std::function<int(kvn::image::KvImageProcessor&)>& queue,
                                 const RunOptions& options = {})
{
    return RunWithAllWorkerCounts<kvn::image::KvImageProcessor>(source, queue, options);
}

inline RenderResult RunKeyer(const KvImage8& source, const std::function<int(kvn::image::KvImageKeyer&)>& queue,
                             const RunOptions& options = {})
{
    return RunWithAllWorkerCounts<kvn::image::KvImageKeyer>(source, queue, options);
}

// An image that claims a bit depth other than 8 bits, to show that operations refuse it without
// touching its (absent) pixels.
class DeepImageStandIn : public kvn::image::KvAbstractImage
{
public:
    DeepImageStandIn(unsigned int width, unsigned int height) : m_width(width), m_height(height) {}
    kvn::image::KvPixelChannelOrder PixelChannelOrder() const override { return kvn::image::KvChannelOrderBGRA; }
    unsigned int BitsPerChannel() const override { return 1; }
    unsigned int Width() const override { return m_width; }
    unsigned int Height() const override { return m_height; }
    unsigned int BufferSize() const override { return m_width * m_height * 4; }
    unsigned int BufferByteSize() const override { return BufferSize(); }

private:
    unsigned int m_width;
    unsigned int m_height;
};

} // namespace enginetest
