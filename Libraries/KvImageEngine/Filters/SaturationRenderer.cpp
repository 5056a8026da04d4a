/*
 * Scales HSV saturation in 8-bit BGRA pictures, eight pixels at a time. Setup loads the factor
 * into m_step and restarts m_pieces, so it has to run before each pass. Render8 ignores its thread
 * arguments and hands the whole picture as one run to m_pieces.ForEachClaimed, whose callback
 * filters each run it is given. SetSaturation checks the range before adding the step.
 */
#include "KvImageEngine/Filters/SaturationRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

SaturationRenderer::SaturationRenderer(double saturation, const float* divideBy255)
    : m_saturation(saturation), m_divideBy255(divideBy255)
{
}

void SaturationRenderer::Setup(KvAbstractImage*)
{
    m_step.Fill(m_saturation);
    m_pieces.Restart();
}

void SaturationRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void SaturationRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char, unsigned char) const
{
    // Only this order is handled, because the lanes below read blue, green and red from bytes 0, 1
    // and 2.
    KV_CHECK(source.PixelChannelOrder() == KvChannelOrderBGRA, "Not implemented");
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [this](const PixelRun& run) {
        lanes::ForEachEightPixels(run.source, run.destination, run.byteCount,
                                  [this](const unsigned char* from, unsigned char* to) {
                                      // Channel order 1: blue, green, red, alpha.
                                      lanes::EightPixels eight = lanes::LoadEightPixels(from);
                                      // Only the three colour lanes go to the step, so alpha is
                                      // stored back as it was loaded.
                                      m_step.ApplyEight(eight.bytes[2], eight.bytes[1], eight.bytes[0]);
                                      lanes::StoreEightPixels(to, eight);
                                  });
    });
}

int KvImageProcessor::SetSaturation(double saturation)
{
    // An out-of-range factor adds nothing and returns the error code.
    if (IsOutside(saturation, 0.0, 2.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        return std::make_shared<SaturationRenderer>(saturation, LookupTables().DivideBy255Table());
    });
}

} // namespace kvn::image
