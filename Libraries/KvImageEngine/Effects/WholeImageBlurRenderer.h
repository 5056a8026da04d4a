#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// The frame of the lens effects that work each pixel from the same pixel of a blurred copy of the
// whole image: Setup drops the previous copy, lets the effect build its tables, then makes the
// copy with a nested processor; Render accepts only 8-bit BGRA sources and hands each worker's
// byte range to Render8_CPP, which writes nothing while the copy is missing or of another size.
class WholeImageBlurRenderer : public AbstractRenderer
{
public:
    ~WholeImageBlurRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // This worker's byte range of the destination.
    virtual void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                             unsigned char threadCount) const = 0;

protected:
    // radius in full-size pixels.
    WholeImageBlurRenderer(unsigned int radius, double renderScale, KvDownsampleFactor factor,
                           KvLookupTables& tables);

    // The effect's own tables, built in Setup before the copy is made.
    virtual void SetupTables() = 0;

    // One worker's share: [source, source + bytes) and the same span of the copy are read, the same
    // span of destination written.
    struct WorkerBytes
    {
        const unsigned char* source = nullptr;
        const unsigned char* blurred = nullptr;
        unsigned char* destination = nullptr;
        unsigned long bytes = 0;
    };
    // Empty (0 bytes) when the copy is missing or does not match the source's size.
    WorkerBytes WorkerShare(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                            unsigned char threadCount) const;

private:
    unsigned int m_radius;
    double m_renderScale;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    std::shared_ptr<KvImage8> m_blurred;
};

} // namespace kvn::image
