#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvAbstractImageProcessor.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <functional>
#include <memory>

namespace kvn {
class KvLookupTables;
}
namespace kvn::maths {
class KvRect;
class KvPoint2F;
}

namespace kvn::image {

class KvImageProcessor_Private;

// Runs a queue of filters and effects from a source image into a destination image (they may be
// the same image). It never owns the images or the tables; the caller keeps them alive.
// Every Set call checks its parameters, queues one operation and returns a status code; a refused
// call leaves the queue unchanged. Each call is defined beside the operation it queues.
class KvImageProcessor : public KvAbstractImageProcessor
{
public:
    KvImageProcessor(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                     KvDownsampleFactor factor);
    KvImageProcessor(const std::shared_ptr<KvAbstractImage>& source, const std::shared_ptr<KvAbstractImage>& destination,
                     KvLookupTables& tables, KvDownsampleFactor factor);
    ~KvImageProcessor() override;

    KvImageProcessor(const KvImageProcessor&) = delete;
    KvImageProcessor& operator=(const KvImageProcessor&) = delete;

    KvAbstractImage* SourceImage() const override;
    unsigned short RenderQueueCount() const override;
    int ClearRenderQueue() override;
    int Render() override;

    int SetBleachBypass(double contrast, double saturation, double strength);
    int SetBoundedStackBlur(unsigned int radius, bool horizontal, bool vertical, KvChannelsToProcess channels,
                            const kvn::maths::KvRect& bounds, double renderScale);
    int SetBrightness(double brightness, KvChannelsToProcess channels);
    int SetColorBalance(double red, double green, double blue);
    int SetColorTemperature(double kelvin);
    int SetContrast(double contrast, KvChannelsToProcess channels);
    int SetDefocus(unsigned int radius, double bloom, double renderScale);
    int SetDepthOfField(KvDepthOfFieldType type, const kvn::maths::KvPoint2F& focusPoint, double angle,
                        unsigned int radius, double spread, double range, double transparency, double length,
                        const kvn::maths::KvRect& bounds, double renderScale);
    int SetDiffuse(unsigned int radius, double opacity, double renderScale);
    int SetHueColorize(double hue, double strength);
    int SetHueShift(double hue, double strength);
    int SetMatteView();
    int SetMirror(bool horizontal, bool vertical);
    int SetOpacity(double opacity);
    int SetSaturation(double saturation);
    int SetSharpen(unsigned int radius, double sharpness, double threshold, double renderScale);
    int SetSilhouette(KvPixel8_RGB colour);
    int SetSoftFocus(KvBlendMode mode, unsigned int radius, double opacity, const kvn::maths::KvRect& bounds,
                     double renderScale);
    int SetStackBlur(unsigned int radius, bool horizontal, bool vertical, KvChannelsToProcess channels);
    int SetSuperContrast(double blackLevel, double whiteLevel, KvChannelsToProcess channels);
    int SetThreeStripColor(double red, double green, double blue);
    int SetTint(KvTintType type, double strength);
    int SetVignette(const KvPixel8_RGB& colour, double horizontalStretch, double verticalStretch, double softness,
                    double curvature, double opacity, const kvn::maths::KvRect& bounds);
    int SetYUVBlur(unsigned int radius, KvYUVBlurType type);

    // For the Set calls: the engine's preview scale and tables, and the one way to queue.
    KvDownsampleFactor DownsampleFactor() const;
    KvLookupTables& LookupTables() const;
    int AddOperation(const std::function<std::shared_ptr<AbstractRenderer>()>& make);

private:
    std::unique_ptr<KvImageProcessor_Private> d;
};

} // namespace kvn::image
