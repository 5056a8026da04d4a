#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/SpillSuppressionKeyItem.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MaskList.h"

#include "KvMaths/KvPoint2F.h"
#include "KvMaths/KvQuadF.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"

#include "App/CompositeTestSupport.h"
#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/EngineTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace tsr::app {
namespace {

using namespace compositetest;

QColor const kSky(30, 90, 210);
QColor const kSubject(170, 90, 60);
QColor const kWhite(250, 250, 250);

class ExportRenderTest : public testing::Test {
protected:
    QImage Export(QUuid const& id, TSerr expected = TSSuccess)
    {
        QImage picture;
        EXPECT_EQ(scene.processor->RenderExportImage(id, picture), expected);
        return picture;
    }

    Scene scene;
};

// A green-screen subject keyed with the default key stack and laid over a background, at full size:
// the inside of the subject and the background away from it are exact (spill and light spill act
// near the subject's edges only), and the screen is gone.
TEST_F(ExportRenderTest, KeyedSubjectOverTheBackgroundAtFullSize)
{
    QSize const size(96, 72);
    scene = MakeScene(size, false);
    scene.Give(scene.background, Solid(size, kSky));
    scene.Give(scene.foreground, GreenScreen(size, QRect(24, 16, 48, 40), kSubject));

    QImage const picture = Export(scene.foreground->Id());
    ASSERT_EQ(picture.size(), size);
    ASSERT_EQ(picture.format(), QImage::Format_ARGB32);
    for (QPoint const p : {QPoint(40, 30), QPoint(48, 36), QPoint(55, 41)})
        EXPECT_EQ(PixelOf(picture, p.x(), p.y()), BytesOf(kSubject)) << p.x() << "," << p.y();
    for (QPoint const p : {QPoint(0, 0), QPoint(95, 0), QPoint(5, 70), QPoint(90, 71)})
        EXPECT_EQ(PixelOf(picture, p.x(), p.y()), BytesOf(kSky)) << p.x() << "," << p.y();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            Bytes const pixel = PixelOf(picture, x, y);
            ASSERT_EQ(pixel[3], 255);
            ASSERT_FALSE(pixel[1] > 150 && pixel[0] < 100 && pixel[2] < 100) << "screen left at " << x << "," << y;
        }
}

// The export's result does not depend on how many workers the engines use (odd sizes on purpose).
TEST_F(ExportRenderTest, ResultDoesNotDependOnTheWorkerCount)
{
    scene = MakeScene(QSize(61, 47), false);
    scene.Give(scene.background, Solid(QSize(61, 47), kSky));
    scene.Give(scene.foreground, GreenScreen(QSize(61, 47), QRect(20, 13, 27, 21), kSubject));
    QImage reference;
    for (int workers : {1, 3, 8}) {
        enginetest::ScopedWorkerCount count(workers);
        QImage const picture = Export(scene.foreground->Id());
        if (reference.isNull())
            reference = picture;
        else
            EXPECT_EQ(picture, reference) << workers << " workers";
    }
}

// The overlay lies on top of everything and is fitted to the export size by its fit item; with
// plain lists the foreground is drawn as given.
TEST_F(ExportRenderTest, OverlayIsFittedAndDrawnLast)
{
    scene = MakeScene(QSize(30, 20), true);
    scene.Give(scene.background, Solid(QSize(30, 20), kSky));
    QImage subject = Solid(QSize(30, 20), Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 30; ++x)
            subject.setPixelColor(x, y, kSubject);
    scene.Give(scene.foreground, subject);
    QImage overlay = Solid(QSize(15, 10), Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            overlay.setPixelColor(x, y, kWhite);
    scene.Give(scene.overlay, overlay);

    QImage const picture = Export(scene.foreground->Id());
    ASSERT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(PixelOf(picture, 3, 10), BytesOf(kWhite));
    EXPECT_EQ(PixelOf(picture, 14, 10), BytesOf(kSky));
    EXPECT_EQ(PixelOf(picture, 25, 10), BytesOf(kSubject));
    auto const fitted = steptest::FirstTransformation(scene.LayerSettings(*scene.overlay).Transforms());
    EXPECT_DOUBLE_EQ(fitted->ScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(fitted->ScaleY(), 2.0);
}

TEST_F(ExportRenderTest, WithoutLayersThePictureIsTheCanvasFill)
{
    scene = MakeScene(QSize(7, 5), true);
    scene.canvas->SetUseCanvasColor(false);
    QImage picture = Export(QUuid());
    EXPECT_EQ(picture.size(), QSize(7, 5));
    EXPECT_TRUE(AllPixels(picture, Bytes {0, 0, 0, 0}));

    scene.canvas->SetUseCanvasColor(true);
    scene.canvas->SetCanvasColor(QColor(200, 100, 50));
    picture = Export(QUuid::createUuid()); // an id that names no foreground
    EXPECT_TRUE(AllPixels(picture, Bytes {50, 100, 200, 255}));
}

// A foreground that is not the current one is read again from its file; the composition takes its
// size with dimension type 2, and its size, resolution and validity are stored on the layer.
TEST_F(ExportRenderTest, AnotherForegroundIsReadFromItsFile)
{
    scene = MakeScene(QSize(10, 10), true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("other.png"));
    QImage file = Solid(QSize(13, 9), kSubject);
    file.setDotsPerMeterX(11811);
    file.setDotsPerMeterY(0);
    ASSERT_TRUE(file.save(path, "PNG"));
    auto other = std::make_shared<ForegroundImageLayer>(QStringLiteral("other.png"), path);
    ASSERT_EQ(scene.manager->AddForegroundLayer(other), TSSuccess);
    scene.canvas->SetDimensionType(CanvasDimensionForeground);

    QImage const picture = Export(other->Id());
    EXPECT_EQ(picture.size(), QSize(13, 9));
    EXPECT_TRUE(AllPixels(picture, BytesOf(kSubject)));
    EXPECT_EQ(other->Dimensions(), QSize(13, 9));
    EXPECT_EQ(other->DpiX(), 300U);
    EXPECT_TRUE(other->IsValid());
    EXPECT_TRUE(scene.State().m_sourceImages.value(other->Id()).isEmpty()) << "not kept in the preview caches";

    // With the foreground list switched off it is still read, and not drawn.
    scene.manager->ForegroundLayerList()->SetEnabled(false);
    other->SetIsValid(false);
    QImage const hidden = Export(other->Id());
    EXPECT_TRUE(other->IsValid());
    EXPECT_EQ(PixelOf(hidden, 4, 4)[3], 0);
}

TEST_F(ExportRenderTest, FailuresKeepThePictureAndReportTheirCause)
{
    scene = MakeScene(QSize(10, 10), true);
    QImage const kept = Solid(QSize(2, 2), kWhite);
    auto exportInto = [&](QUuid const& id, TSerr expected) {
        SCOPED_TRACE(int(expected));
        QImage picture = kept;
        EXPECT_EQ(scene.processor->RenderExportImage(id, picture), expected);
        if (expected != TSSuccess) {
            EXPECT_EQ(picture, kept);
        }
    };

    // A file that does not read as a picture: nothing is stored on the layer.
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    auto broken = std::make_shared<ForegroundImageLayer>(QStringLiteral("broken.png"), path);
    ASSERT_EQ(scene.manager->AddForegroundLayer(broken), TSSuccess);
    exportInto(broken->Id(), TSExportRenderFailed);
    EXPECT_FALSE(broken->IsValid());
    EXPECT_EQ(broken->Dimensions(), QSize(0, 0));

    // Layers to be drawn without a picture in the pipeline.
    exportInto(scene.foreground->Id(), TSOutOfMemory); // the current foreground
    scene.Give(scene.foreground, Solid(QSize(10, 10), kSubject));
    scene.background->SetIsValid(true);
    exportInto(scene.foreground->Id(), TSOutOfMemory); // the background
    scene.background->SetIsValid(false);
    exportInto(scene.foreground->Id(), TSSuccess);

    // A composition no picture can hold.
    scene.canvas->SetDimensionType(CanvasDimensionBackground);
    scene.Give(scene.background, Solid(QSize(10, 10), kSky));
    scene.background->SetDimensions(QSize(INT_MAX, 1));
    exportInto(scene.foreground->Id(), TSOutOfMemory);
}

// Masks take the foreground away where they remove it (with the spill pass before the masks, which
// puts the colours from before suppression back where the masks keep the foreground), and the
// shadow lies under the foreground over the background.
TEST_F(ExportRenderTest, MasksAndShadowAtFullSize)
{
    QSize const size(40, 40);
    scene = MakeScene(size, true);
    ForegroundImageLayerSettings& settings = scene.Settings();
    settings.Keys().Add(std::make_shared<CropKeyItem>());
    settings.Keys().Add(std::make_shared<SpillSuppressionKeyItem>()); // applied before the masks
    auto mask = std::make_shared<Mask>(QStringLiteral("m"), true, false, true, true, 0, 1.0f, 1.0f);
    for (QPointF const point : {QPointF(-1, -1), QPointF(10, -1), QPointF(10, 41), QPointF(-1, 41)})
        ASSERT_EQ(mask->Add(std::make_shared<MaskHandle>(point)), TSSuccess);
    ASSERT_EQ(settings.Masks().Add(mask), TSSuccess);
    auto shadow = std::make_shared<ShadowCastFilterItem>();
    shadow->SetEnabled(true);
    shadow->SetShadowQuad(kvn::maths::KvQuadF(kvn::maths::KvPoint2F(0, 20), kvn::maths::KvPoint2F(40, 20),
                                              kvn::maths::KvPoint2F(40, 40), kvn::maths::KvPoint2F(0, 40)));
    shadow->SetTransparency(0.0);
    shadow->SetColor(QColor(0, 0, 0));
    shadow->SetBlendMode(kvn::image::BlendNormal);
    shadow->SetBlur(0);
    settings.Filters().Add(shadow);

    QImage subject = Solid(size, Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            subject.setPixelColor(x, y, kSubject);
    scene.Give(scene.background, Solid(size, kWhite));
    scene.Give(scene.foreground, subject);

    QImage const picture = Export(scene.foreground->Id());
    EXPECT_EQ(PixelOf(picture, 5, 5), BytesOf(kWhite)) << "removed by the mask";
    EXPECT_EQ(PixelOf(picture, 25, 5), BytesOf(kSubject));
    EXPECT_LT(int(PixelOf(picture, 25, 25)[0]), 100) << "the shadow of the subject's upper half";
    EXPECT_EQ(PixelOf(picture, 5, 25), BytesOf(kWhite)) << "masked parts cast no shadow";
}

// The export reads only the source images, so it runs while the preview caches are emptied.
TEST_F(ExportRenderTest, RunsBetweenTheCacheSwap)
{
    scene = MakeScene(QSize(10, 10), true);
    scene.Give(scene.background, Solid(QSize(10, 10), kSky));
    scene.Give(scene.foreground, Solid(QSize(10, 10), kSubject));
    scene.processor->RemoveCacheBeforeExport();
    QImage const picture = Export(scene.foreground->Id());
    EXPECT_TRUE(AllPixels(picture, BytesOf(kSubject)));
    EXPECT_EQ(scene.processor->RestoreCacheAfterExport(), TSSuccess);
}

} // namespace
} // namespace tsr::app
