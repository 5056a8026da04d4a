/*
 * Tests CreateCropPainterPath, which cuts an image rectangle by the margins of a crop key in a
 * KeyList and maps it through a transform. Corners reduces the path to its single polygon and
 * Rectangle builds the expected closed polygon in the order top-left, top-right, bottom-right,
 * bottom-left, so whole rectangles compare at once, margins truncated to whole pixels.
 */
#include "Modules/App/Render/Steps/CreateCropPainterPath.h"

#include "Modules/App/Model/Items/CropKeyItem.h"

#include "App/RenderStepTestSupport.h"

#include <QPolygonF>

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;

// The path's one rectangle as its corners, in the order the path visits them.
QPolygonF Corners(QPainterPath const& path)
{
    QList<QPolygonF> const polygons = path.toSubpathPolygons();
    // One subpath is expected; on any other count the first is compared and the count failure is
    // reported as well.
    EXPECT_EQ(polygons.size(), 1);
    return polygons.isEmpty() ? QPolygonF() : polygons.front();
}

QPolygonF Rectangle(double left, double top, double right, double bottom)
{
    return QPolygonF({QPointF(left, top), QPointF(right, top), QPointF(right, bottom), QPointF(left, bottom),
                      QPointF(left, top)});
}

TEST(CreateCropPainterPathTest, EnabledCropItemCutsItsMarginsTruncated)
{
    struct Case {
        char const* name;
        std::shared_ptr<CropKeyItem> crop;
        QPolygonF expected;
    } const cases[] = {
        {"no crop item", nullptr, Rectangle(0, 0, 101, 51)},
        {"disabled", WithFlags(std::make_shared<CropKeyItem>(0.25, 0.25, 0.1, 0.1), false, true),
         Rectangle(0, 0, 101, 51)},
        {"no margins", WithFlags(std::make_shared<CropKeyItem>(0.0, 0.0, 0.0, 0.0), true, true),
         Rectangle(0, 0, 101, 51)},
        // 25.25 -> 25 and 75.75 -> 75; top 5.1 -> 5, bottom 45.9 -> 45. The active flag is not read.
        {"margins", WithFlags(std::make_shared<CropKeyItem>(0.25, 0.25, 0.1, 0.1), true, false),
         Rectangle(25, 5, 75, 45)},
        {"overlapping margins", WithFlags(std::make_shared<CropKeyItem>(0.75, 0.5, 0.0, 0.0), true, true),
         Rectangle(75, 0, 50, 51)},
    };
    for (Case const& c : cases) {
        KeyList keys;
        if (c.crop)
            keys.Add(c.crop);
        EXPECT_EQ(Corners(helper::CreateCropPainterPath(QSize(101, 51), keys, QTransform())), c.expected) << c.name;
    }
}

TEST(CreateCropPainterPathTest, MapsTheRectangleThroughTheTransform)
{
    KeyList keys;
    keys.Add(std::make_shared<CropKeyItem>(0.1, 0.0, 0.0, 0.5));
    QTransform transform;
    transform.translate(10, 20).scale(2, 2);
    // The 0.1 margin cuts x to 4 through 40 and the 0.5 margin cuts y to 5 through 10; doubled and
    // moved by (10, 20) that is (18, 30) to (90, 40).
    EXPECT_EQ(Corners(helper::CreateCropPainterPath(QSize(40, 10), keys, transform)), Rectangle(18, 30, 90, 40));
}

} // namespace
} // namespace tsr::app
