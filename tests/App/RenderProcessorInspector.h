#pragma once

// The tests' view of a RenderProcessor's caches, and small fixtures shared by its tests.

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Render/Masks/AlphaMask.h"
#include "Modules/App/Render/RenderProcessor.h"
#include "Modules/App/Render/RenderProcessorImpl.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

namespace tsr::app {

class RenderProcessorInspector {
public:
    static RenderProcessorImpl& State(RenderProcessor& processor) { return *processor.d; }
    static bool HasState(RenderProcessor const& processor) { return processor.d != nullptr; }
};

namespace rendertest {

constexpr kvn::image::KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr kvn::image::KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

// A small window: 9 x 7 at factor 0, 3 x 2 at factor 3.
inline QRect const kWindow(0, 0, 9, 7);

inline std::unique_ptr<RenderProcessor> MakeProcessor(std::shared_ptr<Project> project = nullptr,
                                                      QRect const& rect = kWindow)
{
    TSerr status = TSContentError; // any non-zero value: success must be written
    auto processor = std::make_unique<RenderProcessor>(std::move(project), kvn::image::KvChannelOrderBGRA, rect, status);
    return status == TSSuccess ? std::move(processor) : nullptr;
}

inline std::shared_ptr<ImageLayer> MakeLayer(int type, QString const& path = QString())
{
    if (type == LayerTypeForeground)
        return std::make_shared<ForegroundImageLayer>(QStringLiteral("f"), path);
    return std::make_shared<ImageLayer>(static_cast<LayerType>(type), QStringLiteral("l"), path);
}

using Bytes = std::array<unsigned char, 4>;

// Bytes of pixel (x, y) as they lie in memory: blue, green, red, alpha.
inline Bytes PixelAt(RenderImagePtr const& image, unsigned int x, unsigned int y)
{
    auto const& image8 = kvn::image::AsImage8(*image);
    unsigned char const* p = image8.Buffer() + (std::size_t(y) * image8.Width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline QSize SizeOf(RenderImagePtr const& image)
{
    return image ? QSize(int(image->Width()), int(image->Height())) : QSize(-1, -1);
}

inline bool AllZero(RenderImagePtr const& image)
{
    auto const& image8 = kvn::image::AsImage8(*image);
    std::size_t const bytes = std::size_t(image8.Width()) * image8.Height() * 4;
    for (std::size_t i = 0; i < bytes; ++i)
        if (image8.Buffer()[i] != 0)
            return false;
    return true;
}

} // namespace rendertest
} // namespace tsr::app
