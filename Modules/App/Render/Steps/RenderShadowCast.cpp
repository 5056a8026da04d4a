/*
 * Builds ShadowCastArguments for a foreground's shadow and composites it onto the picture in
 * place. The item's shadow quad corners are scaled by ds and mapped through the canvas or
 * workspace transformation combined with the foreground's placement. The source rectangle comes
 * from the foreground's crop key. The blur is the item's own value, multiplied by the canvas zoom
 * in the preview. A compositor at opacity 1 then draws this single shadow layer.
 */
#include "Modules/App/Render/Steps/RenderShadowCast.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/EngineDistanceLimit.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/Steps/CombineTransformations.h"
#include "Modules/App/Render/Steps/EngineResult.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Core/KvImage8.h"

#include <QPointF>
#include <QTransform>

#include <limits>

namespace tsr::app::helper {

namespace {

// The value is converted to int within int's full range, so a huge mapped coordinate cannot
// overflow the conversion.
int Truncated(double value)
{
    return ToIntegerInRange<int>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// For example, corner (100, 50) with ds 0.5 is mapped as the point (50, 25).
kvn::maths::KvPoint2 MapCorner(QTransform const& transform, kvn::maths::KvPoint2F const& corner, double ds)
{
    QPointF const mapped = transform.map(QPointF(corner.X() * ds, corner.Y() * ds));
    return kvn::maths::KvPoint2(Truncated(mapped.x()), Truncated(mapped.y()));
}

// An absent, invalid or disabled background counts as not shown, and this reaches the compositor
// as backgroundShown.
bool BackgroundShown(Project const& project)
{
    auto const manager = project.GetLayerManager();
    auto const background = manager ? manager->GetBackground() : nullptr;
    return background && background->IsValid() && background->IsEnabled();
}

} // namespace

// Stops at the first failed lookup and returns its status, and arguments may be partly filled by
// then. The transformation lookup comes before the crop lookup.
TSerr ShadowCastArgumentsFor(ShadowCastFilterItem const& item, ForegroundImageLayerSettings const& settings,
                             kvn::image::KvAbstractImage const& shadowImage, kvn::image::KvAbstractImage const& picture,
                             std::shared_ptr<Project> const& project, kvn::image::KvDownsampleFactor factor,
                             bool exportRender, ShadowCastArguments& arguments)
{
    QTransform transform;
    // An export maps through the picture's own size with no downsample, and the preview maps
    // through the workspace at the current factor.
    if (exportRender)
        CombineCanvasTransformation(picture.Width(), picture.Height(), transform, kvn::image::KvDownsampleNone);
    else
        CombineWorkspaceTransformation(project, transform, factor);

    std::shared_ptr<AbstractTransformItem> found;
    // A missing transformation item returns the list's own status, and one of another class gives
    // TSTransformItemNotFound.
    if (TSerr const status = settings.Transforms().GetFilterByType(TransformItemTransformation, found);
        status != TSSuccess)
        return status;
    auto const placement = std::dynamic_pointer_cast<TransformationTransformItem>(found);
    if (!placement)
        return TSTransformItemNotFound;
    Canvas const* canvas = project->GetCanvas();
    // The foreground's placement is added on top of the canvas or workspace transformation, sized
    // by the shadow image and the canvas.
    CombineLayerTransformation(placement.get(), shadowImage.Width(), shadowImage.Height(), canvas->Width(),
                               canvas->Height(), transform, factor);

    double const ds = kvn::image::DownsampleValue(factor);
    kvn::maths::KvQuadF const quad = item.ShadowQuad();
    arguments.targetQuad = kvn::maths::KvQuad(MapCorner(transform, quad.TopLeft(), ds),
                                              MapCorner(transform, quad.TopRight(), ds),
                                              MapCorner(transform, quad.BottomRight(), ds),
                                              MapCorner(transform, quad.BottomLeft(), ds));

    // Only red, green and blue are taken; the strength comes from the item's transparency.
    QColor const colour = item.Color();
    arguments.colour.red = static_cast<std::uint8_t>(colour.red());
    arguments.colour.green = static_cast<std::uint8_t>(colour.green());
    arguments.colour.blue = static_cast<std::uint8_t>(colour.blue());

    std::shared_ptr<AbstractKeyItem> cropFound;
    // A failed crop lookup also ends the call, even though a crop item that is absent or inactive
    // is otherwise allowed.
    if (TSerr const status = settings.Keys().GetFilterByType(KeyItemCrop, cropFound); status != TSSuccess)
        return status;
    auto const crop = std::dynamic_pointer_cast<CropKeyItem>(cropFound);
    double const w = shadowImage.Width();
    double const h = shadowImage.Height();
    // Crop fractions are cut from each edge. An image of 1000 x 500 with left 0.1, top 0, right
    // 0.2 and bottom 0.1 gives the corners (100, 0) and (800, 450).
    if (crop && crop->IsActive() && crop->IsEnabled()) {
        arguments.sourceRect = kvn::maths::KvRect(kvn::maths::KvPoint2(Truncated(w * crop->Left()), Truncated(h * crop->Top())),
                                                  kvn::maths::KvPoint2(Truncated(w - w * crop->Right()),
                                                                       Truncated(h - h * crop->Bottom())));
    } else {
        // Without an active crop, the whole shadow image from (0, 0) to (w, h) is used.
        arguments.sourceRect = kvn::maths::KvRect(kvn::maths::KvPoint2(0, 0), kvn::maths::KvPoint2(Truncated(w), Truncated(h)));
    }

    // A blur read from a file may be any number: past the picture's larger side it blurs no more.
    double const blur = exportRender ? static_cast<double>(item.Blur())
                                     : item.Blur() * static_cast<double>(project->GetCanvas()->Scale());
    // In the preview, a blur of 30 at canvas scale 0.5 gives 15, capped by EngineDistanceLimit.
    arguments.blur = ToIntegerInRange<unsigned int>(blur, 0u, EngineDistanceLimit(&picture, factor));
    // A transparency of 0.25 gives an opacity of 0.75.
    arguments.opacity = 1.0 - item.Transparency();
    arguments.mode = item.BlendMode();
    arguments.backgroundShown = BackgroundShown(*project);
    return TSSuccess;
}

TSerr RenderShadowCast(std::shared_ptr<ShadowCastFilterItem> const& item,
                       std::shared_ptr<ForegroundImageLayerSettings> const& settings, RenderImagePtr shadowImage,
                       kvn::image::KvImage8* picture, std::shared_ptr<Project> const& project,
                       kvn::KvLookupTables& tables, kvn::image::KvDownsampleFactor factor, bool exportRender)
{
    // A missing item, settings or project is not an error: nothing is drawn and success is
    // returned. Only missing images count as errors.
    if (!item || !settings || !project)
        return TSSuccess;
    if (!shadowImage || picture == nullptr)
        return TSNoInputImage;

    ShadowCastArguments a;
    if (TSerr const status =
            ShadowCastArgumentsFor(*item, *settings, *shadowImage, *picture, project, factor, exportRender, a);
        status != TSSuccess)
        return status;

    // The compositor works directly on the picture, so the shadow lands on what is already
    // composed.
    kvn::image::KvImageCompositor compositor(picture, 1.0, tables, factor);
    compositor.AddShadowCastLayer(shadowImage, a.sourceRect, a.targetQuad, a.blur, a.opacity, a.colour, a.mode,
                                  a.backgroundShown, factor);
    // TSCanvasRenderRefused is passed as a second argument to EngineResultToStatus, unlike the
    // effect step.
    return EngineResultToStatus(compositor.Render(), TSCanvasRenderRefused);
}

} // namespace tsr::app::helper
