/*
 * Declares a keyer that queues keying operations over a source and a destination image and renders
 * them in order. The header only forward-declares KvLookupTables and the private queue, so callers
 * need neither definition. The unique_ptr member lets the destructor be defined where the private
 * type is complete. Copying is disabled because each keyer owns its private queue alone.
 */
#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvAbstractImageKeyer.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <functional>
#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

class KvImageKeyer_Private;

// Runs a queue of keying operations, exactly like KvImageProcessor runs filters.
class KvImageKeyer : public KvAbstractImageKeyer
{
public:
    KvImageKeyer(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                 KvDownsampleFactor factor);
    // Stores only the raw pointers; the shared pointers are not retained.
    KvImageKeyer(const std::shared_ptr<KvAbstractImage>& source, const std::shared_ptr<KvAbstractImage>& destination,
                 KvLookupTables& tables, KvDownsampleFactor factor);
    ~KvImageKeyer() override;

    KvImageKeyer(const KvImageKeyer&) = delete;
    KvImageKeyer& operator=(const KvImageKeyer&) = delete;

    // Returns the source pointer given at construction.
    KvAbstractImage* SourceImage() const override;
    unsigned short RenderQueueCount() const override;
    int ClearRenderQueue() override;
    int Render() override;

    int SetAlphaCrop(double left, double top, double right, double bottom);
    int SetAlphaStackBlur(unsigned int radius, bool horizontal, bool vertical);
    int SetAlphaSuperContrast(double blackLevel, double whiteLevel);
    int SetAutoColorDifferenceKey(KvKeyColor keyColor, double keyDetail, double greyDetail, double greyThreshold);
    int SetSpillSuppression(KvChannel channel, KvSpillType type, double opacity, double redStrength,
                            double greenStrength, double blueStrength, double advancedBias);
    int SetWhiteErode(KvWhiteErodeDirection direction, int distance);
    int SetYUVBlur(unsigned int radius, KvYUVBlurType type);

    KvDownsampleFactor DownsampleFactor() const;
    KvLookupTables& LookupTables() const;
    // The general route for queuing: make is called once, immediately, and what it returns is
    // appended. A standard exception becomes a status and leaves the queue unchanged.
    int AddOperation(const std::function<std::shared_ptr<AbstractRenderer>()>& make);

private:
    std::unique_ptr<KvImageKeyer_Private> d;
};

} // namespace kvn::image
