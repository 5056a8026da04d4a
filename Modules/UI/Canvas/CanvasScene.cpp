/*
 * Paints the composite as the scene background: black, then a checker tile under the canvas
 * rectangle, then the image the Application renders, stretched into its window cache rectangle.
 * Refresh requests from the Application only record the pending work (layer id, render level,
 * downsample factor and a RedrawMode) and invalidate the scene. drawBackground then renders
 * according to that state and falls back to RedrawCached. A change of scene rect switches drawing
 * off and starts a debounce timer, whose expiry refits the canvas and asks for a full redraw.
 * Model notifications reset the picture on project load, toggle the unique rectangle and refit on
 * request.
 */
#include "Modules/UI/Canvas/CanvasScene.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasOutlineGraphicsItem.h"
#include "Modules/UI/Canvas/CanvasResources.h"
#include "Modules/UI/Canvas/CanvasWorkspaceRect.h"
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/TSerr.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimerEvent>

namespace tsr::ui {

using kvn::image::KvDownsampleFactor;

namespace {

QColor const UniqueRectColor(253, 248, 39);

Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

std::shared_ptr<app::Project> CurrentProject()
{
    Application* const application = App();
    return application ? application->Document()->CurrentProject() : nullptr;
}

} // namespace

class CanvasScene::CanvasSceneImpl {
public:
    // Created here and handed to the scene in the constructor, which owns it from then on.
    CanvasOutlineGraphicsItem* m_outline = new CanvasOutlineGraphicsItem;
    QPixmap m_checkerPixmap{QStringLiteral(":/Canvas/CheckBackground.png")};
    bool m_isDrawingEnabled = true;
    bool m_isUniqueRectVisible = false;
    app::RenderLevel m_renderLevel = app::TransformLevel;
    KvDownsampleFactor m_downsampleFactor = kvn::image::KvDownsampleNone;
    int m_redrawMode = RedrawCached;
    QImage m_canvasImage;
    QUuid m_layerId;
    QBasicTimer m_resizeTimer;
};

CanvasScene::CanvasScene(QObject* parent)
    : QGraphicsScene(parent)
    , d((LoadCanvasResources(), std::make_unique<CanvasSceneImpl>()))
{
    addItem(d->m_outline);
    setBackgroundBrush(QColor(0, 0, 0, 255));
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // Every scene rect change goes through the debounce in SlotSceneRectChanged, including the one
    // CanvasView sets on resize.
    connect(this, &QGraphicsScene::sceneRectChanged, this, &CanvasScene::SlotSceneRectChanged);
    if (Application* const application = App()) {
        connect(application, qOverload<KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested), this,
                qOverload<KvDownsampleFactor>(&CanvasScene::SlotRedrawScene));
        connect(application,
                qOverload<QUuid, app::RenderLevel, KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested),
                this, qOverload<QUuid const&, app::RenderLevel, KvDownsampleFactor>(&CanvasScene::SlotRedrawScene));
    }
}

CanvasScene::~CanvasScene()
{
    d->m_resizeTimer.stop();
}

void CanvasScene::SetUniqueRectVisible(bool visible)
{
    d->m_isUniqueRectVisible = visible;
    invalidate(QRectF(), QGraphicsScene::ForegroundLayer);
}

bool CanvasScene::IsUniqueRectVisible() const
{
    return d->m_isUniqueRectVisible;
}

CanvasOutlineGraphicsItem* CanvasScene::Outline() const
{
    return d->m_outline;
}

int CanvasScene::PendingRedrawMode() const
{
    return d->m_redrawMode;
}

bool CanvasScene::IsDrawingEnabled() const
{
    return d->m_isDrawingEnabled;
}

QImage const& CanvasScene::CanvasImage() const
{
    return d->m_canvasImage;
}

bool CanvasScene::IsFirstViewVisible() const
{
    QList<QGraphicsView*> const all = views();
    return !all.isEmpty() && all.first()->isVisible();
}

void CanvasScene::drawBackground(QPainter* painter, QRectF const&)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 255));
    painter->drawRect(QRect(0, 0, int(sceneRect().width()), int(sceneRect().height())));
    // While a resize is being debounced or the first view is hidden, only black is drawn, and the
    // pending redraw mode is kept for the first paint after that.
    if (!d->m_isDrawingEnabled || !IsFirstViewVisible())
        return;

    painter->setPen(Qt::NoPen);
    painter->drawTiledPixmap(QRectF(CanvasWorkspaceRect()), d->m_checkerPixmap, QPointF(0, 0));

    Application* const application = App();
    if (!application)
        return;
    app::TSerr status = app::TSSuccess;
    // A layer request is tested first. Each slot assigns the mode rather than adding a bit, so
    // only the latest request before a paint decides what is rendered.
    if (d->m_redrawMode & RedrawLayer)
        status = application->RenderCanvasImage(d->m_canvasImage, d->m_layerId, d->m_renderLevel, d->m_downsampleFactor);
    else if (d->m_redrawMode & RedrawAll)
        status = application->RenderCanvasImage(d->m_canvasImage, d->m_downsampleFactor);
    // On out-of-memory the picture is dropped and the event loop is asked to exit with that error
    // code as its return value.
    if (status == app::TSOutOfMemory) {
        d->m_canvasImage = QImage();
        QCoreApplication::exit(app::TSOutOfMemory);
    }
    // Whatever image is held, newly rendered or kept from an earlier paint, is scaled from its
    // full size into the window cache rectangle.
    if (!d->m_canvasImage.isNull() && d->m_canvasImage.constBits()) {
        painter->drawImage(QRectF(application->WindowCacheRect()), d->m_canvasImage,
                           QRectF(0, 0, d->m_canvasImage.width(), d->m_canvasImage.height()), Qt::AutoColor);
    }
    // Resetting here makes later paints reuse the stored image until the next refresh request, so
    // a burst of requests costs one render.
    d->m_layerId = QUuid();
    d->m_redrawMode = RedrawCached;
}

void CanvasScene::drawForeground(QPainter* painter, QRectF const&)
{
    if (!d->m_isUniqueRectVisible)
        return;
    painter->setPen(QPen(UniqueRectColor, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The top 31 pixels, under the action bar, stay free.
    painter->drawRect(QRect(0, 31, int(sceneRect().width()), int(sceneRect().height() - 31.0)));
}

void CanvasScene::SlotRedrawScene(KvDownsampleFactor factor)
{
    d->m_downsampleFactor = factor;
    d->m_redrawMode = RedrawAll;
    // Invalidating all layers repaints background and foreground; the rendering itself waits for
    // drawBackground.
    invalidate(QRectF(), QGraphicsScene::AllLayers);
}

void CanvasScene::SlotRedrawScene(QUuid const& layerId, app::RenderLevel level, KvDownsampleFactor factor)
{
    d->m_layerId = layerId;
    d->m_renderLevel = level;
    d->m_downsampleFactor = factor;
    d->m_redrawMode = RedrawLayer;
    invalidate(QRectF(), QGraphicsScene::AllLayers);
}

void CanvasScene::SlotSceneRectChanged(QRectF const&)
{
    d->m_isDrawingEnabled = false;
    // Restarting the timer on each change means drawing resumes only 250 ms after the last change.
    d->m_resizeTimer.start(ResizeDebounceMs, this);
}

void CanvasScene::timerEvent(QTimerEvent* event)
{
    // While the view is hidden the timer keeps running and drawing stays off.
    if (IsFirstViewVisible() && event->timerId() == d->m_resizeTimer.timerId()) {
        d->m_resizeTimer.stop();
        d->m_isDrawingEnabled = true;
        FocusCanvas();
        // FocusCanvas already requests a full redraw when it succeeds; this call covers its early
        // returns, such as having no project.
        SlotRedrawScene(kvn::image::KvDownsampleNone);
    }
    QGraphicsScene::timerEvent(event);
}

void CanvasScene::FocusCanvas()
{
    Application* const application = App();
    std::shared_ptr<app::Project> const project = CurrentProject();
    if (!application || !project)
        return;
    int const padding = application->GetCanvasPadding();
    app::Canvas& canvas = *project->GetCanvas();
    // Empty canvases are never loaded; guarding keeps the division defined all the same.
    if (canvas.Width() == 0 || canvas.Height() == 0)
        return;
    float const width = float(canvas.Width());
    float const height = float(canvas.Height());
    // Example: a 1200 by 900 scene, a toolset 200 wide, zoom, navigation bars and padding of 40,
    // 40 and 20 leave 960 by 780.
    int const availableWidth = int(sceneRect().width()) - application->GetToolsetWidth() - 2 * padding;
    int const availableHeight = int(sceneRect().height()) - application->GetZoomHeight()
                                - application->GetNavigationHeight() - 2 * padding;
    if (availableWidth < 0 || availableHeight < 0)
        return;
    // The side with the larger ratio to its space decides. A 2000 by 1000 canvas in 960 by 780 has
    // aspect 2.0 against about 1.23, so the scale is 960 / 2000 = 0.48.
    float const scale = width / height >= float(availableWidth) / float(availableHeight)
                            ? float(availableWidth) / width
                            : float(availableHeight) / height;
    canvas.SetScale(scale);
    canvas.SetPosition(0, 0);
    if (std::shared_ptr<TsrModel> const model = Model())
        model->NotifyDataChanged(DataCanvas, model->Document()->Id(), FieldCanvasZoom);
    // The render engine's layers and mask cache are invalidated, with a quarter downsample factor,
    // before the full-resolution redraw is requested.
    application->InvalidateAllRenderEngineLayers(kvn::image::KvDownsampleQuarter);
    application->InvalidateAllRenderEngineMaskCache();
    SlotRedrawScene(kvn::image::KvDownsampleNone);
}

void CanvasScene::ModelDataChanged(DataType type, QUuid const&, FieldType field)
{
    if (type == DataProject && field == FieldProjectLoaded) {
        // The previous project's picture is dropped so it is never drawn over the new canvas.
        d->m_canvasImage = QImage();
        d->m_isUniqueRectVisible = false;
        invalidate(QRectF(), QGraphicsScene::ForegroundLayer);
    } else if (type == DataProject && field == FieldNewImage) {
        if (std::shared_ptr<app::Project> const project = CurrentProject())
            d->m_isUniqueRectVisible = project->GetLayerManager()->IsCurrentForegroundUnique();
        invalidate(QRectF(), QGraphicsScene::ForegroundLayer);
    } else if (type == DataCanvas && field == FieldFocusCanvas) {
        FocusCanvas();
    }
}

} // namespace tsr::ui
