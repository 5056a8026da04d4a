#include "Modules/App/Render/Steps/CombineTransformations.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Project/Project.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tsr::app {

namespace {

// The offset uses the scale's magnitude in single precision, as the layer handles on the canvas
// do, so the image and its handles agree to the pixel. A file may hold a factor beyond the float
// range; it becomes infinite here and the travel is clamped below.
double SinglePrecisionMagnitude(double value)
{
    double const magnitude = std::fabs(value);
    if (magnitude > static_cast<double>(std::numeric_limits<float>::max()))
        return std::isnan(magnitude) ? magnitude : std::numeric_limits<double>::infinity();
    return static_cast<double>(static_cast<float>(magnitude));
}

// Whole pixels of travel, clamped to the 32-bit range (NaN gives 0).
double Travel(double travel)
{
    return ToIntegerInRange<std::int32_t>(travel, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max());
}

} // namespace

void CombineLayerTransformation(TransformationTransformItem const* item, unsigned int imageWidth,
                                unsigned int imageHeight, unsigned int canvasWidth, unsigned int canvasHeight,
                                QTransform& transform, kvn::image::KvDownsampleFactor factor)
{
    if (item == nullptr)
        return;
    double const ds = kvn::image::DownsampleValue(factor);
    double const ax = SinglePrecisionMagnitude(item->ScaleX());
    double const ay = SinglePrecisionMagnitude(item->ScaleY());
    double const imageW = imageWidth;
    double const imageH = imageHeight;

    double const dx = Travel(0.5 * imageW * ax + ds * canvasWidth * 0.5) * item->TranslateX();
    double const dy = Travel(ds * canvasHeight * 0.5 + 0.5 * imageH * ay) * item->TranslateY();

    transform.translate(dx, dy);
    transform.rotate(item->Rotation());
    transform.scale(item->ScaleX(), item->ScaleY());
    transform.translate(-0.5 * imageW, -0.5 * imageH);
}

void CombineCanvasTransformation(unsigned int width, unsigned int height, QTransform& transform,
                                 kvn::image::KvDownsampleFactor factor)
{
    double const ds = kvn::image::DownsampleValue(factor);
    transform.translate(ds * width * 0.5, ds * height * 0.5);
}

void CombineWorkspaceTransformation(std::shared_ptr<Project> project, QTransform& transform,
                                    kvn::image::KvDownsampleFactor factor)
{
    if (!project)
        return;
    // The canvas builds the same three steps for its own view at a preview scale.
    transform = project->GetCanvas()->WorkspaceTransform(factor) * transform;
}

} // namespace tsr::app
