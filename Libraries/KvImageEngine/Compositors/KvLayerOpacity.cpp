#include "KvImageEngine/Compositors/KvLayerOpacity.h"

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/OpacityRenderer.h"

namespace kvn::image {

void ChangeLayerOpacity(KvAbstractImage* image, double opacity)
{
    if (image->BitsPerChannel() == KvBitsPerChannel8)
        SetOpacity(&AsImage8(*image), opacity);
}

void SetOpacity(KvImage8* image, double opacity)
{
    // The opacity filter, in place, as the only worker of one.
    OpacityRenderer renderer(opacity, kvtl::CPUExtensions{});
    renderer.Render(image, image, 0, 1);
}

} // namespace kvn::image
