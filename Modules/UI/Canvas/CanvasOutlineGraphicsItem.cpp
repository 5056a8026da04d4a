/*
 * Paints the fixed frame around the canvas each time the scene repaints it: a near-opaque black
 * shade over the screen area outside the rectangle from CanvasWorkspaceRect, a one-pixel grey
 * border on that rectangle and, for cards sized by page, a dashed rectangle with a centred label
 * beside it. Nothing is cached. The project, canvas and screen size are read from the application
 * on each paint, and without a project nothing is drawn.
 */
#include "Modules/UI/Canvas/CanvasOutlineGraphicsItem.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Canvas/CanvasWorkspaceRect.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Project/Project.h"

#include <QPainter>
#include <QPainterPath>

namespace tsr::ui {

namespace {

Application* App()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

} // namespace

CanvasOutlineGraphicsItem::CanvasOutlineGraphicsItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // With z 102 the frame is drawn above any sibling item of lower z.
    setZValue(102.0);
}

CanvasOutlineGraphicsItem::~CanvasOutlineGraphicsItem() = default;

int CanvasOutlineGraphicsItem::type() const
{
    return Type;
}

QRectF CanvasOutlineGraphicsItem::boundingRect() const
{
    Application* const application = App();
    // The item claims the application's window cache rectangle, the same area CanvasScene draws
    // the rendered picture into; without an Application instance the rectangle is empty.
    return application ? QRectF(application->WindowCacheRect()) : QRectF();
}

void CanvasOutlineGraphicsItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    Application* const application = App();
    std::shared_ptr<app::Project> const project = application ? application->Document()->CurrentProject() : nullptr;
    if (!project)
        return;
    QRect const workspace = CanvasWorkspaceRect();
    QRect const screen = application->GetScreenDimensions();

    // Odd-even fill leaves the canvas itself open.
    QPainterPath shade;
    shade.addRect(QRect(0, 0, screen.width(), screen.height()));
    shade.addRect(workspace);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setOpacity(1.0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 220));
    painter->drawPath(shade);

    QPen frame(QColor(77, 77, 77), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen stays one device pixel wide whatever the view transform.
    frame.setCosmetic(true);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(workspace);

    app::Canvas const& canvas = *project->GetCanvas();
    bool const sizedByPage = canvas.DimensionType() == app::CanvasDimensionPreset
                             || canvas.DimensionType() == app::CanvasDimensionCustom;
    if (!canvas.PrintAsCard() || !sizedByPage)
        return;

    // The back of the card lies one canvas width to the left (portrait) or one height above.
    QTransform const toBack = canvas.Orientation() == app::CanvasPortrait
                                  ? QTransform::fromTranslate(-workspace.width(), 0)
                                  : QTransform::fromTranslate(0, -workspace.height());
    // Example: a portrait workspace at (300, 100) sized 400 by 600 gives a back rectangle at
    // (-100, 100) of the same size.
    QRect const back = toBack.mapRect(workspace);
    QPen dashed(QColor(77, 77, 77, 200), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    dashed.setCosmetic(true);
    painter->setPen(dashed);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(back);

    QFont font(Application::DEFAULT_FONT, 11);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(QPen(QColor(77, 77, 77), 1.0, Qt::SolidLine));
    painter->drawText(back, Qt::AlignCenter, tr("Back of card"));
}

} // namespace tsr::ui
