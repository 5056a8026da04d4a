/*
 * Serves two item classes through one template path. The public DepthOfFieldArgumentsFor overloads
 * only compute engine arguments. The Render functions first check the item and the picture, then
 * compute the same arguments and pass them to one KvImageProcessor that reads and writes the same
 * picture. The focus point comes from mapping the item's origin offset either through the export
 * picture's canvas transformation or through the preview's workspace transformation. The status
 * the Render functions return reflects only these checks, never what the engine did.
 */
#include "Modules/App/Render/Steps/RenderDepthOfField.h"

#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/Filters/BackgroundDepthOfFieldFilterItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Render/Steps/CombineTransformations.h"

#include "KvImageEngine/Core/KvAbstractImage.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <QPointF>
#include <QTransform>

#include <algorithm>

namespace tsr::app::helper {

namespace {

// Both item classes carry the same values under the same names.
template <typename Item>
DepthOfFieldArguments ArgumentsFor(Item const& item, kvn::image::KvAbstractImage const* picture, unsigned int width,
                                   unsigned int height, std::shared_ptr<Project> const& project, double scale,
                                   kvn::maths::KvRect const& canvasRect, kvn::image::KvDownsampleFactor factor,
                                   bool exportRender)
{
    // The same ds scales both the origin offset and the length below.
    double const ds = kvn::image::DownsampleValue(factor);
    unsigned int const larger = std::max(width, height);

    QPointF const origin = item.Origin();
    // An origin of (0.25, -0.1) on a 1000 x 800 canvas with ds 1 gives the offset (250, -80)
    // before mapping.
    QPointF const offset(width * origin.x() * ds, height * origin.y() * ds);
    QTransform transform;
    // An export maps through the picture's own size with no downsample, and a null picture counts
    // as 0 x 0. The preview maps through the project's workspace at the current factor.
    if (exportRender) {
        unsigned int const pictureWidth = picture != nullptr ? picture->Width() : 0;
        unsigned int const pictureHeight = picture != nullptr ? picture->Height() : 0;
        CombineCanvasTransformation(pictureWidth, pictureHeight, transform, kvn::image::KvDownsampleNone);
    } else {
        CombineWorkspaceTransformation(project, transform, factor);
    }
    QPointF const focus = transform.map(offset);

    // A blur read from a file may be any number: past the picture's larger side it blurs no more.
    double const blur = exportRender ? static_cast<double>(item.Blur()) : item.Blur() * scale;
    // For example, a blur of 40 in the preview at scale 0.5 gives a radius of 20, as long as
    // EngineDistanceLimit allows it.
    unsigned int const radius = ToIntegerInRange<unsigned int>(blur, 0u, EngineDistanceLimit(picture, factor));

    DepthOfFieldArguments arguments;
    arguments.type = item.DOFType();
    arguments.focusPoint = kvn::maths::KvPoint2F(focus.x(), -focus.y());
    arguments.angle = item.Angle();
    arguments.radius = radius;
    arguments.spread = item.Spread();
    arguments.range = item.Range();
    arguments.transparency = item.Transparency();
    // A 1920 x 1080 canvas at scale 0.5 with ds 1 gives a length of 960.
    arguments.length = ds * larger * scale;
    arguments.bounds = canvasRect;
    arguments.renderScale = scale;
    return arguments;
}

// The checks run in order: a null item is an error; an inactive or disabled item returns success
// without touching the picture; only then is a null picture an error.
template <typename Item>
TSerr Render(std::shared_ptr<Item> const& item, kvn::image::KvAbstractImage* picture, unsigned int width,
             unsigned int height, std::shared_ptr<Project> const& project, double scale,
             kvn::maths::KvRect& canvasRect, kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor,
             bool exportRender)
{
    if (!item)
        return TSEffectItemNotFound;
    if (!item->IsActive() || !item->IsEnabled())
        return TSSuccess;
    if (picture == nullptr)
        return TSNoInputImage;

    DepthOfFieldArguments const a =
        ArgumentsFor(*item, picture, width, height, project, scale, canvasRect, factor, exportRender);
    // Source and destination are the same picture, so the blur replaces its pixels in place.
    kvn::image::KvImageProcessor processor(picture, picture, tables, factor);
    processor.SetDepthOfField(a.type, a.focusPoint, a.angle, a.radius, a.spread, a.range, a.transparency, a.length,
                              a.bounds, a.renderScale);
    // A failed blur leaves the picture as the engine left it; the canvas is still worth showing.
    processor.Render();
    return TSSuccess;
}

} // namespace

// Both overloads forward to the one template, so the two item classes get identical arguments.
DepthOfFieldArguments DepthOfFieldArgumentsFor(DepthOfFieldCompositeItem const& item,
                                               kvn::image::KvAbstractImage const* picture, unsigned int width,
                                               unsigned int height, std::shared_ptr<Project> const& project,
                                               double scale, kvn::maths::KvRect const& canvasRect,
                                               kvn::image::KvDownsampleFactor factor, bool exportRender)
{
    return ArgumentsFor(item, picture, width, height, project, scale, canvasRect, factor, exportRender);
}

DepthOfFieldArguments DepthOfFieldArgumentsFor(BackgroundDepthOfFieldFilterItem const& item,
                                               kvn::image::KvAbstractImage const* picture, unsigned int width,
                                               unsigned int height, std::shared_ptr<Project> const& project,
                                               double scale, kvn::maths::KvRect const& canvasRect,
                                               kvn::image::KvDownsampleFactor factor, bool exportRender)
{
    return ArgumentsFor(item, picture, width, height, project, scale, canvasRect, factor, exportRender);
}

// The picture and canvasRect pass through unchanged to the shared template.
TSerr RenderCompositeDepthOfField(std::shared_ptr<DepthOfFieldCompositeItem> const& item,
                                  kvn::image::KvAbstractImage* picture, unsigned int width, unsigned int height,
                                  std::shared_ptr<Project> const& project, double scale,
                                  kvn::maths::KvRect& canvasRect, kvn::KvLookupTables& tables,
                                  kvn::image::KvDownsampleFactor factor, bool exportRender)
{
    return Render(item, picture, width, height, project, scale, canvasRect, tables, factor, exportRender);
}

// The same path as the composite item, except the item comes from a layer's filter list.
TSerr RenderBackgroundDepthOfField(std::shared_ptr<BackgroundDepthOfFieldFilterItem> const& item,
                                   kvn::image::KvAbstractImage* picture, unsigned int width, unsigned int height,
                                   std::shared_ptr<Project> const& project, double scale,
                                   kvn::maths::KvRect& canvasRect, kvn::KvLookupTables& tables,
                                   kvn::image::KvDownsampleFactor factor, bool exportRender)
{
    return Render(item, picture, width, height, project, scale, canvasRect, tables, factor, exportRender);
}

} // namespace tsr::app::helper
