#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"
#include "Modules/App/Model/Items/Filters/TransparencyFilterItem.h"
#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"

#include "KvMaths/KvPoint2F.h"
#include "KvMaths/KvQuadF.h"

#include "App/CompositeTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace compositetest;

QSize const kCanvas(8, 8);
QColor const kRed(200, 30, 20);
QColor const kBlue(20, 60, 220);
QColor const kYellow(230, 220, 10);

class CanvasCompositeTest : public testing::Test {
protected:
    void SetUp() override
    {
        scene = MakeScene(kCanvas, true);
        ASSERT_TRUE(scene.processor);
    }

    QImage Render(kvn::image::KvDownsampleFactor factor, TSerr expected = TSSuccess)
    {
        QImage picture;
        EXPECT_EQ(scene.processor->RenderCanvasImage(factor, picture), expected);
        return picture;
    }

    Scene scene;
};

TEST_F(CanvasCompositeTest, AnEmptyCanvasIsItsColourOrTransparentAtBothScales)
{
    scene.manager->SetCurrentForegroundId(QUuid());
    for (auto factor : {kFull, kQuarter}) {
        SCOPED_TRACE(int(factor));
        scene.canvas->SetUseCanvasColor(false);
        QImage picture = Render(factor);
        EXPECT_EQ(picture.size(), factor == kFull ? QSize(8, 8) : QSize(2, 2));
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(AllPixels(picture, Bytes {0, 0, 0, 0}));

        scene.canvas->SetUseCanvasColor(true);
        scene.canvas->SetCanvasColor(QColor(200, 100, 50, 7)); // its own alpha is not used
        picture = Render(factor);
        EXPECT_TRUE(AllPixels(picture, Bytes {50, 100, 200, 255}));
    }
}

TEST_F(CanvasCompositeTest, ScreenSizedWindowGivesFullAndQuarterPictures)
{
    Scene screen = MakeScene(QSize(1920, 1080), true);
    screen.manager->SetCurrentForegroundId(QUuid());
    QImage picture;
    ASSERT_EQ(screen.processor->RenderCanvasImage(kFull, picture), TSSuccess);
    EXPECT_EQ(picture.size(), QSize(1920, 1080));
    ASSERT_EQ(screen.processor->RenderCanvasImage(kQuarter, picture), TSSuccess);
    EXPECT_EQ(picture.size(), QSize(480, 270));
}

// From the bottom: the background, an extra layer below the foreground slot, the foreground, an
// extra layer above it, the overlay last. Each layer covers a different part of the canvas, and
// where they overlap the upper one must win.
TEST_F(CanvasCompositeTest, LayersAreCompositedInOrderWithTheOverlayOnTop)
{
    std::shared_ptr<ImageLayer> const below = scene.AddExtra(1); // between the background and the slot
    std::shared_ptr<ImageLayer> const above = scene.AddExtra(3); // above the slot
    QImage half = Solid(kCanvas, Qt::transparent);
    auto paint = [](QImage picture, QRect const& area, QColor const& colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                picture.setPixelColor(x, y, colour);
        return picture;
    };
    QColor const green(30, 180, 40);
    QColor const white(250, 250, 250);
    scene.Give(scene.background, Solid(kCanvas, kBlue));
    scene.Give(below, paint(half, QRect(0, 0, 8, 2), green));        // rows 0-1
    scene.Give(scene.foreground, paint(half, QRect(0, 1, 8, 2), kRed)); // rows 1-2
    scene.Give(above, paint(half, QRect(0, 2, 8, 2), kYellow));      // rows 2-3
    scene.Give(scene.overlay, paint(half, QRect(0, 3, 8, 2), white)); // rows 3-4

    QImage const picture = Render(kFull);
    EXPECT_EQ(PixelOf(picture, 3, 0), BytesOf(green));
    EXPECT_EQ(PixelOf(picture, 3, 1), BytesOf(kRed));
    EXPECT_EQ(PixelOf(picture, 3, 2), BytesOf(kYellow));
    EXPECT_EQ(PixelOf(picture, 3, 3), BytesOf(white));
    EXPECT_EQ(PixelOf(picture, 3, 4), BytesOf(white));
    EXPECT_EQ(PixelOf(picture, 3, 6), BytesOf(kBlue));

    // Every layer was brought up to date by the composite itself.
    RenderLevel restart = KeyLevel;
    for (auto const& layer : {std::shared_ptr<ImageLayer>(scene.foreground), scene.background, below, above, scene.overlay})
        EXPECT_TRUE(scene.processor->IsCacheValid(layer, kFull, restart));
}

// A keyed green-screen subject over a background with the default key stack; spill and light spill
// act near the subject's edges only, so the inside of the subject and the far background are exact.
TEST_F(CanvasCompositeTest, KeyedForegroundLiesOverTheBackground)
{
    QSize const size(96, 72);
    scene = MakeScene(size, false);
    QColor const subject(170, 90, 60);
    scene.Give(scene.background, Solid(size, kBlue));
    scene.Give(scene.foreground, GreenScreen(size, QRect(24, 16, 48, 40), subject));

    QImage const full = Render(kFull);
    EXPECT_EQ(PixelOf(full, 48, 36), BytesOf(subject));
    EXPECT_EQ(PixelOf(full, 2, 2), BytesOf(kBlue));
    EXPECT_EQ(PixelOf(full, 93, 69), BytesOf(kBlue));

    QImage const quarter = Render(kQuarter);
    ASSERT_EQ(quarter.size(), QSize(24, 18));
    EXPECT_EQ(PixelOf(quarter, 12, 9), BytesOf(subject));
    EXPECT_EQ(PixelOf(quarter, 0, 0), BytesOf(kBlue));
    EXPECT_EQ(PixelOf(quarter, 23, 17), BytesOf(kBlue));
}

TEST_F(CanvasCompositeTest, TransparencyLetsTheBackgroundThrough)
{
    auto transparency = std::make_shared<TransparencyFilterItem>(0.25);
    scene.Settings().Filters().Add(transparency);
    scene.Give(scene.background, Solid(kCanvas, QColor(0, 0, 0)));
    scene.Give(scene.foreground, Solid(kCanvas, QColor(200, 200, 200)));
    Bytes const blended = PixelOf(Render(kFull), 4, 4);
    EXPECT_TRUE(Near(blended, Bytes {150, 150, 150, 255}, 1)) << int(blended[0]);

    transparency->SetEnabled(false); // an active item that is switched off counts as 0
    EXPECT_EQ(PixelOf(Render(kFull), 4, 4), (Bytes {200, 200, 200, 255}));
}

// Matte view: only the canvas fill and the foreground's matte.
TEST_F(CanvasCompositeTest, MatteViewShowsOnlyTheMatte)
{
    scene.canvas->SetUseCanvasColor(true);
    scene.canvas->SetCanvasColor(QColor(10, 10, 10));
    std::shared_ptr<ImageLayer> const extra = scene.AddExtra(2);
    QImage subject = Solid(kCanvas, Qt::transparent);
    subject.setPixelColor(2, 2, QColor(90, 80, 70, 255));
    subject.setPixelColor(5, 5, QColor(90, 80, 70, 100));
    scene.Give(scene.background, Solid(kCanvas, kBlue));
    scene.Give(extra, Solid(kCanvas, kYellow));
    scene.Give(scene.overlay, Solid(kCanvas, kYellow));
    scene.Give(scene.foreground, subject);
    auto tint = std::make_shared<TintCompositeItem>();
    tint->SetEnabled(true);
    scene.Settings().Compositors().Add(tint);
    scene.processor->EnableMatteView(true);

    QImage const picture = Render(kFull);
    EXPECT_EQ(PixelOf(picture, 2, 2), (Bytes {255, 255, 255, 255}));
    EXPECT_EQ(PixelOf(picture, 5, 5), (Bytes {100, 100, 100, 255}));
    EXPECT_EQ(PixelOf(picture, 0, 7), (Bytes {0, 0, 0, 255})) << "transparent matte, drawn opaque over the fill";
}

// The shadow cast lies under the foreground and over the background; switching the item off drops
// the shadow images.
TEST_F(CanvasCompositeTest, ShadowIsCastUnderTheForeground)
{
    scene = MakeScene(QSize(32, 32), true);
    auto shadow = std::make_shared<ShadowCastFilterItem>();
    shadow->SetShadowQuad(kvn::maths::KvQuadF(kvn::maths::KvPoint2F(0, 16), kvn::maths::KvPoint2F(32, 16),
                                              kvn::maths::KvPoint2F(32, 32), kvn::maths::KvPoint2F(0, 32)));
    shadow->SetBlur(0);
    shadow->SetTransparency(0.0);
    shadow->SetColor(QColor(0, 0, 0));
    shadow->SetBlendMode(kvn::image::BlendNormal);
    shadow->SetEnabled(true); // its active flag is not looked at
    shadow->SetActive(false);
    scene.Settings().Filters().Add(shadow);
    scene.Settings().Keys().Add(std::make_shared<CropKeyItem>());
    QImage subject = Solid(QSize(32, 32), Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            subject.setPixelColor(x, y, kRed);
    scene.Give(scene.background, Solid(QSize(32, 32), QColor(250, 250, 250)));
    scene.Give(scene.foreground, subject);

    QImage const picture = Render(kFull);
    EXPECT_EQ(PixelOf(picture, 16, 4), BytesOf(kRed));
    Bytes const shaded = PixelOf(picture, 16, 20); // where the subject's upper half is cast
    EXPECT_LT(int(shaded[0]), 100) << "the shadow darkens the background";
    EXPECT_EQ(shaded[3], 255);
    EXPECT_TRUE(scene.State().m_shadowValid.value(kFull));

    shadow->SetEnabled(false);
    EXPECT_EQ(PixelOf(Render(kFull), 16, 20), (Bytes {250, 250, 250, 255}));
    EXPECT_TRUE(scene.State().m_shadowImages.isEmpty());
}

TEST_F(CanvasCompositeTest, ALayerThatCannotBeBroughtUpToDateFailsWithAClearedPicture)
{
    scene.canvas->SetUseCanvasColor(true);
    scene.canvas->SetCanvasColor(kBlue);
    scene.Give(scene.foreground, Solid(kCanvas, kRed));
    // A valid, enabled background that never received its picture.
    QImage picture = Render(kFull);
    scene.background->SetIsValid(true);
    picture = Render(kFull, TSCanvasRenderRefused);
    ASSERT_EQ(picture.size(), QSize(8, 8));
    EXPECT_TRUE(AllPixels(picture, Bytes {0, 0, 0, 0}));

    // So does a foreground that never got its picture.
    Scene fresh = MakeScene(kCanvas, true);
    QImage other;
    EXPECT_EQ(fresh.processor->RenderCanvasImage(kQuarter, other), TSCanvasRenderRefused);
    EXPECT_EQ(other.size(), QSize(2, 2));
}

// The picture shares the pipeline's pixels, and keeps them after the pipeline object is gone.
TEST_F(CanvasCompositeTest, ThePictureOutlivesItsRenderObject)
{
    scene.Give(scene.foreground, Solid(kCanvas, kRed));
    QImage picture = Render(kFull);
    EXPECT_EQ(picture.constBits(), kvn::image::AsImage8(*scene.State().m_canvasImages.value(kFull)).Buffer())
        << "handed over without a copy";

    scene.processor.reset();
    scene.project.reset();
    EXPECT_TRUE(AllPixels(picture, BytesOf(kRed)));
}

} // namespace
} // namespace tsr::app
