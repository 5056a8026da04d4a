/*
 * Builds the transform that places a layer image, from the pieces in CombineTransformations. A
 * window transform starts with the canvas's place in the workspace; an export transform starts
 * with a move to the export picture's centre. In both the layer's placement is appended last, so
 * it acts on a point first.
 */
#include "Modules/App/Render/Steps/CreateLayerTransforms.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/Steps/CombineTransformations.h"

#include <algorithm>

namespace tsr::app::helper {

namespace {

// This is null when the list has no transformation item, or the found item is of another class.
std::shared_ptr<TransformationTransformItem const> Placement(TransformList const& transforms)
{
    std::shared_ptr<AbstractTransformItem> item;
    if (transforms.GetFilterByType(TransformItemTransformation, item) != TSSuccess)
        return nullptr;
    return std::dynamic_pointer_cast<TransformationTransformItem const>(item);
}

// An invalid QSize is -1 x -1; it must not turn into a side of four billion pixels.
unsigned int Side(int side)
{
    // Example: an invalid size of -1 x -1 becomes 0 x 0 rather than wrapping to 4294967295.
    return static_cast<unsigned int>(std::max(side, 0));
}

void AppendPlacement(Project const& project, TransformationTransformItem const& item, QSize const& imageSize,
                     QTransform& transform, kvn::image::KvDownsampleFactor factor)
{
    // The canvas size is the full composition size; CombineLayerTransformation scales it by the
    // factor itself, so it is passed unscaled at every factor.
    Canvas const* canvas = project.GetCanvas();
    CombineLayerTransformation(&item, Side(imageSize.width()), Side(imageSize.height()), canvas->Width(),
                               canvas->Height(), transform, factor);
}

} // namespace

QTransform CreateCanvasTransform(std::shared_ptr<Project> const& project, QSize const& imageSize,
                                 TransformList const& transforms, kvn::image::KvDownsampleFactor factor)
{
    QTransform transform;
    auto const item = Placement(transforms);
    // Both are checked before anything is dereferenced; either one missing returns the identity.
    if (!item || !project)
        return transform;
    // The order matters: the workspace goes into T first, then the placement is appended and
    // applies before it.
    CombineWorkspaceTransformation(project, transform, factor);
    AppendPlacement(*project, *item, imageSize, transform, factor);
    return transform;
}

QTransform CreateExportTransform(std::shared_ptr<Project> const& project, QSize const& imageSize,
                                 QSize const& exportSize, TransformList const& transforms)
{
    QTransform transform;
    auto const item = Placement(transforms);
    if (!item || !project)
        return transform;
    // Exports are always full scale, and they centre on the export size, not the canvas size. For
    // example, 1920 x 1080 moves the origin by 960, 540.
    CombineCanvasTransformation(Side(exportSize.width()), Side(exportSize.height()), transform,
                                kvn::image::KvDownsampleNone);
    AppendPlacement(*project, *item, imageSize, transform, kvn::image::KvDownsampleNone);
    return transform;
}

} // namespace tsr::app::helper
