#include "KvImageEngine/Filters/MatteViewRenderer.h"

#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

namespace {
// alphaIndex is where alpha sits in a pixel: it becomes 255 and the three colour bytes take the
// alpha. The in-place loop goes through a single pointer so that the
// compiler sees each pixel read before it is written and can still vectorise.
template <int alphaIndex>
void MatteInPlace(unsigned char* pixels, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned char alpha = pixels[i + alphaIndex];
        pixels[i] = alpha;
        pixels[i + 1] = alpha;
        pixels[i + 2] = alpha;
        pixels[i + 3] = alpha;
        pixels[i + alphaIndex] = 255;
    }
}

template <int alphaIndex>
void MatteCopy(const unsigned char* source, unsigned char* destination, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned char alpha = source[i + alphaIndex];
        destination[i] = alpha;
        destination[i + 1] = alpha;
        destination[i + 2] = alpha;
        destination[i + 3] = alpha;
        destination[i + alphaIndex] = 255;
    }
}

template <int alphaIndex>
void Matte(const ColorFilterRenderer::PixelRun& run)
{
    if (run.IsInPlace())
        MatteInPlace<alphaIndex>(run.destination, run.byteCount);
    else
        MatteCopy<alphaIndex>(run.source, run.destination, run.byteCount);
}
} // namespace

void MatteViewRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                               unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void MatteViewRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                unsigned char threadCount) const
{
    const PixelRun run = ThreadRun(source, destination, threadIndex, threadCount);
    if (run.IsEmpty())
        return;
    if (source.PixelChannelOrder() == KvChannelOrderARGB)
        Matte<0>(run);
    else
        Matte<3>(run);
}

int KvImageProcessor::SetMatteView()
{
    return AddOperation([] { return std::make_shared<MatteViewRenderer>(); });
}

} // namespace kvn::image
