#pragma once

// Running a layer compositor with several worker counts, and the compositing rules written out
// pixel by pixel as a reference for the compositors' optimised loops.

#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Compositors/BlendPixel.h"
#include "KvImageEngine/Compositors/KvImageCompositor.h"

namespace compositortest {

using enginetest::Bytes;
using kvn::image::KvImage8;
using kvn::image::KvImageCompositor;

inline std::shared_ptr<KvImage8> CopyOf(const KvImage8& image)
{
    auto copy = std::make_shared<KvImage8>(image.Width(), image.Height(), image.PixelChannelOrder(), false);
    if (image.BufferSize())
        std::memcpy(copy->Buffer(), image.Buffer(), image.BufferSize());
    return copy;
}

struct CompositeRun
{
    int status = -1;
    Bytes pixels;
};

using QueueFunction = std::function<int(KvImageCompositor&)>;

inline CompositeRun RunCompositorOnce(const KvImage8& background, int workers, const QueueFunction& queue,
                                      kvn::image::KvDownsampleFactor factor = kvn::image::KvDownsampleNone)
{
    enginetest::ScopedWorkerCount forced(workers);
    auto target = CopyOf(background);
    KvImageCompositor compositor(target.get(), 1.0, enginetest::Tables(), factor);
    EXPECT_EQ(queue(compositor), 0) << "the layer was not queued";
    CompositeRun run;
    run.status = compositor.Render();
    run.pixels = enginetest::Pixels(*target);
    return run;
}

// Composites a copy of background with every worker count, expects identical results and returns
// the first.
inline CompositeRun RunCompositor(const KvImage8& background, const QueueFunction& queue,
                                  kvn::image::KvDownsampleFactor factor = kvn::image::KvDownsampleNone)
{
    CompositeRun first;
    for (int workers : enginetest::WorkerCounts()) {
        CompositeRun run = RunCompositorOnce(background, workers, queue, factor);
        if (workers == enginetest::WorkerCounts().front()) {
            first = run;
            continue;
        }
        EXPECT_EQ(run.status, first.status) << "with " << workers << " workers";
        EXPECT_TRUE(run.pixels == first.pixels) << "pixels differ with " << workers << " workers";
    }
    return first;
}

// The over operator in single precision, operation by operation with the float table entries.
inline void ReferenceOver(unsigned char* background, int strength, int united, const int painted[3])
{
    auto& tables = enginetest::Tables();
    const float keep = tables.DivideBy255(background[3]) * static_cast<float>(255 - strength);
    for (int c = 0; c < 3; ++c) {
        float value = keep * static_cast<float>(background[c]);
        value = value + static_cast<float>(strength * painted[c]);
        value = value * tables.Invert(static_cast<unsigned char>(united));
        const int out = static_cast<int>(value);
        background[c] = static_cast<unsigned char>(out < 0 ? 0 : out > 255 ? 255 : out);
    }
    background[3] = static_cast<unsigned char>(united);
}

// What painting one layer pixel does to one background pixel.
inline void ReferenceLayerPixel(const unsigned char* layer, unsigned char* background, double opacity,
                                kvn::image::KvBlendMode mode, int type)
{
    auto& tables = enginetest::Tables();
    const int strength = static_cast<int>(layer[3] * opacity);
    if (type == kvn::image::CompositeColourOnly) {
        for (int c = 0; c < 3; ++c)
            background[c] = static_cast<unsigned char>(
                mode == kvn::image::BlendReplace ? layer[c]
                                                 : kvn::image::BlendPixel(background[c], layer[c], mode, strength, tables));
        return;
    }
    const int united = tables.AlphaChannelBlend(background[3], static_cast<unsigned char>(strength));
    if (united == 0) {
        if (type == kvn::image::CompositeOverCopy)
            std::memcpy(background, layer, 4);
        return;
    }
    int painted[3];
    for (int c = 0; c < 3; ++c) {
        const int premultiplied = tables.AlphaBlend(background[c], background[3]);
        // At full strength BlendPixel gives the blended value itself; Replace paints the layer
        // colour as Normal does.
        painted[c] = kvn::image::BlendPixel(premultiplied, layer[c], mode, 256, tables);
    }
    ReferenceOver(background, strength, united, painted);
}

} // namespace compositortest
