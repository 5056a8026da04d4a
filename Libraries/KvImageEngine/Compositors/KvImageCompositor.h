#pragma once

#include "KvImageEngine/Compositors/AbstractCompositor.h"
#include "KvImageEngine/Compositors/KvAbstractImageCompositor.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <functional>
#include <memory>

namespace kvn {
class KvLookupTables;
}
namespace kvn::maths {
class KvRect;
class KvQuad;
}

namespace kvn::image {

class KvImageCompositor_Private;

// Paints a queue of layer operations, one after the other and each on every processor core,
// directly into a background image. It never owns an image or the tables: the caller keeps them
// alive until Render has returned. Every Add call checks its parameters, queues one operation and
// returns a status code; a refused call leaves the queue unchanged. Each Add call is defined beside
// the operation it queues.
class KvImageCompositor : public KvAbstractImageCompositor
{
public:
    // A background opacity below 1.0 scales the background's alpha at once (ChangeLayerOpacity).
    KvImageCompositor(KvAbstractImage* background, double backgroundOpacity, KvLookupTables& tables,
                      KvDownsampleFactor factor);
    KvImageCompositor(const std::shared_ptr<KvAbstractImage>& background, double backgroundOpacity,
                      KvLookupTables& tables, KvDownsampleFactor factor);
    ~KvImageCompositor() override;

    KvImageCompositor(const KvImageCompositor&) = delete;
    KvImageCompositor& operator=(const KvImageCompositor&) = delete;

    KvAbstractImage* BackgroundLayer() const override;
    unsigned short RenderQueueCount() const override;
    int ClearRenderQueue() override;
    int Render() override;

    int AddLayer(KvAbstractImage* layer, double opacity, KvBlendMode mode, KvCompositeType type);
    int AddLayer(const std::shared_ptr<KvAbstractImage>& layer, double opacity, KvBlendMode mode,
                 KvCompositeType type);
    int AddLightSpillLayer(KvAbstractImage* layer, int radius, double strength, KvBlendMode mode,
                           KvDownsampleFactor factor);
    int AddLightSpillLayer(const std::shared_ptr<KvAbstractImage>& layer, int radius, double strength,
                           KvBlendMode mode, KvDownsampleFactor factor);
    int AddShadowCastLayer(KvAbstractImage* layer, const kvn::maths::KvRect& sourceRect,
                           const kvn::maths::KvQuad& targetQuad, unsigned int blur, double opacity,
                           KvPixel8_RGB colour, KvBlendMode mode, bool keepAlpha, KvDownsampleFactor factor);
    int AddShadowCastLayer(const std::shared_ptr<KvAbstractImage>& layer, const kvn::maths::KvRect& sourceRect,
                           const kvn::maths::KvQuad& targetQuad, unsigned int blur, double opacity,
                           KvPixel8_RGB colour, KvBlendMode mode, bool keepAlpha, KvDownsampleFactor factor);

    // For the Add calls: the compositor's preview scale and tables, and the one way to queue.
    KvDownsampleFactor DownsampleFactor() const;
    KvLookupTables& LookupTables() const;
    // Appends what make() returns; a standard exception becomes its status (default 2) and the
    // queue stays as it was.
    int AddOperation(const std::function<std::shared_ptr<AbstractCompositor>()>& make);

private:
    std::unique_ptr<KvImageCompositor_Private> d;
};

} // namespace kvn::image
