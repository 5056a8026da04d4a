#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace kvn::image {

// Mirrors the picture left to right (horizontal) and/or top to bottom (vertical); with neither
// flag it is copied unchanged. Any channel order; may run in place.
class MirrorRenderer : public ColorFilterRenderer
{
public:
    MirrorRenderer(bool horizontal, bool vertical);

    void Setup(KvAbstractImage* source) override;
    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Writes the worker's pixel range of the destination, reading the source wherever the mirror
    // image of that range lies.
    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount);

private:
    // In place, a worker would read pixels that another one is rewriting: the first worker to
    // arrive copies the source once, and every worker reads the copy.
    const unsigned char* InPlaceSnapshot(const KvImage8& image);

    bool m_horizontal;
    bool m_vertical;
    std::unique_ptr<std::once_flag> m_snapshotOnce;
    std::vector<unsigned char> m_snapshot;
};

} // namespace kvn::image
