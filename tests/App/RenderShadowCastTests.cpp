/*
 * Tests the shadow-cast step in two parts. helper::ShadowCastArgumentsFor turns the shadow item,
 * the foreground settings and the project into compositor arguments. helper::RenderShadowCast
 * draws the shadow onto a picture. The fixture gives the foreground one placement transform and
 * one crop key, plus a shadow item with a blur of 20, a transparency of 0.25, a colour and
 * multiply blending. The expected picture is built by driving the engine compositor directly with
 * hand-worked arguments, then compared pixel for pixel with one and with four workers.
 */
#include "Modules/App/Render/Steps/RenderShadowCast.h"

#include "Modules/App/Model/Items/CropKeyItem.h"
#include "Modules/App/Model/Items/Filters/ShadowCastFilterItem.h"

#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"

#include <gtest/gtest.h>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;
using kvn::image::KvDownsampleQuarter;
using kvn::maths::KvPoint2;
using kvn::maths::KvPoint2F;
using kvn::maths::KvQuad;
using kvn::maths::KvQuadF;
using kvn::maths::KvRect;

class RenderShadowCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = MakeStepProject(); // canvas 1000 x 800 centred at (0, 0), zoom 1
        settings = ForegroundSettingsOf(*project);
        placement = std::make_shared<TransformationTransformItem>();
        settings->Transforms().Add(placement);
        // Enabled but not active, so it does not limit the casting part until a test activates it.
        crop = WithFlags(std::make_shared<CropKeyItem>(0.1, 0.2, 0.3, 0.4), true, false);
        settings->Keys().Add(crop);
        item = std::make_shared<ShadowCastFilterItem>(ShadowCastRight, 20, 0.25, QColor(10, 20, 30),
                                                      kvn::image::BlendMultiply);
        item->SetShadowQuad(KvQuadF(KvPoint2F(1000, 500), KvPoint2F(1100, 500), KvPoint2F(1100, 600),
                                    KvPoint2F(1000, 600)));
    }

    // Builds images of the given sizes for the shadow and the picture, and fails the test unless
    // the helper succeeds. The picture size feeds the export centring and the blur limit checked
    // below.
    helper::ShadowCastArguments Arguments(unsigned int shadowWidth, unsigned int shadowHeight,
                                          kvn::image::KvDownsampleFactor factor, bool exportRender,
                                          unsigned int pictureWidth = 4000, unsigned int pictureHeight = 4000)
    {
        DeepImageStandIn const shadow(shadowWidth, shadowHeight);
        DeepImageStandIn const picture(pictureWidth, pictureHeight);
        helper::ShadowCastArguments arguments;
        EXPECT_EQ(helper::ShadowCastArgumentsFor(*item, *settings, shadow, picture, project, factor, exportRender,
                                                 arguments),
                  TSSuccess);
        return arguments;
    }

    std::shared_ptr<Project> project;
    std::shared_ptr<ForegroundImageLayerSettings> settings;
    std::shared_ptr<TransformationTransformItem> placement;
    std::shared_ptr<CropKeyItem> crop;
    std::shared_ptr<ShadowCastFilterItem> item;
};

// Corners are shifted back by half the shadow image. At full size, (1000, 500) minus (10, 5) gives
// (990, 495). At the quarter factor the corner is divided by 4 first: 1000 / 4 - 10 = 240 and 500
// / 4 - 5 = 120.
TEST_F(RenderShadowCastTest, CornersAreMappedAsTheForegroundAtTheFactorsScale)
{
    // The foreground's centre sits on the canvas centre, the window origin here.
    EXPECT_EQ(Arguments(20, 10, KvDownsampleQuarter, false).targetQuad,
              KvQuad(KvPoint2(240, 120), KvPoint2(265, 120), KvPoint2(265, 145), KvPoint2(240, 145)));
    EXPECT_EQ(Arguments(20, 10, KvDownsampleNone, false).targetQuad,
              KvQuad(KvPoint2(990, 495), KvPoint2(1090, 495), KvPoint2(1090, 595), KvPoint2(990, 595)));

    // The export centres the canvas in its picture: 3000 x 2000 inside a border of 200.
    project->GetCanvas()->SetDimensions(3000, 2000);
    project->GetCanvas()->SetScale(0.5f);
    item->SetShadowQuad(KvQuadF(KvPoint2F(0, 0), KvPoint2F(3000, 0), KvPoint2F(3000, 2000), KvPoint2F(0, 2000)));
    // For export, corner (0, 0) minus half the shadow (1500, 1000) plus half the picture (1700,
    // 1200) gives (200, 200). The canvas scale of 0.5 does not enter.
    EXPECT_EQ(Arguments(3000, 2000, KvDownsampleNone, true, 3400, 2400).targetQuad,
              KvQuad(KvPoint2(200, 200), KvPoint2(3200, 200), KvPoint2(3200, 2200), KvPoint2(200, 2200)));
}

// Mapped corners become integers by truncation, not by rounding or flooring. So -0.7 becomes 0,
// 10.9 becomes 10, -5.4 becomes -5 and -1.5 becomes -1.
TEST_F(RenderShadowCastTest, MappedCornersTruncateTowardZero)
{
    item->SetShadowQuad(KvQuadF(KvPoint2F(0.8, 12.4), KvPoint2F(2.2, 0.6), KvPoint2F(4.9, -3.9), KvPoint2F(0, 0)));
    // A 3 x 3 image moves by (-1.5, -1.5): (-0.7, 10.9), (0.7, -0.9), (3.4, -5.4), (-1.5, -1.5).
    EXPECT_EQ(Arguments(3, 3, KvDownsampleNone, false).targetQuad,
              KvQuad(KvPoint2(0, 10), KvPoint2(0, 0), KvPoint2(3, -5), KvPoint2(-1, -1)));
}

// The preview blur of 20 becomes 10 with the canvas at 0.5 and the quarter factor, while export
// keeps 20. Opacity is one minus the transparency: 1 - 0.25 = 0.75. The background counts as shown
// when it has a picture and is enabled, whether or not it is offline. It never counts once the
// background slot is cleared.
TEST_F(RenderShadowCastTest, BlurOpacityColourModeAndBackgroundFlag)
{
    project->GetCanvas()->SetScale(0.5f);
    auto const preview = Arguments(20, 10, KvDownsampleQuarter, false);
    EXPECT_EQ(preview.blur, 10u);
    EXPECT_EQ(preview.opacity, 0.75);
    EXPECT_EQ(preview.colour.red, 10);
    EXPECT_EQ(preview.colour.green, 20);
    EXPECT_EQ(preview.colour.blue, 30);
    EXPECT_EQ(preview.mode, kvn::image::BlendMultiply);
    EXPECT_EQ(Arguments(20, 10, KvDownsampleNone, true).blur, 20u);

    item->SetBlur(4000000000u); // from a file: kept within the picture's larger side
    // Of 90 and 70 the larger is 90, which caps the stored blur.
    EXPECT_EQ(Arguments(20, 10, KvDownsampleNone, true, 90, 70).blur, 90u);

    auto const background = project->GetLayerManager()->GetBackground();
    struct Case {
        char const* name;
        bool valid, enabled, offline, expected;
    } const cases[] = {
        {"shown", true, true, false, true},
        {"offline with a picture", true, true, true, true},
        {"disabled", true, false, false, false},
        {"without a picture", false, true, false, false},
    };
    for (Case const& c : cases) {
        background->SetIsValid(c.valid);
        background->SetEnabled(c.enabled);
        background->SetOffline(c.offline);
        EXPECT_EQ(Arguments(20, 10, KvDownsampleNone, true).backgroundShown, c.expected) << c.name;
    }
    project->GetLayerManager()->Clear(LayerTypeBackground);
    EXPECT_FALSE(Arguments(20, 10, KvDownsampleNone, true).backgroundShown);
}

// The crop fractions act on the sides of a 500 x 300 shadow. The left is 0.1 x 500 = 50 and the
// top 0.4 x 300 = 120. The right is 0.2 x 500 = 100 and the bottom 0.3 x 300 = 90. The crop
// applies only while it is both active and enabled; otherwise the whole image casts.
TEST_F(RenderShadowCastTest, OnlyAnActiveEnabledCropLimitsTheCastingPart)
{
    EXPECT_EQ(Arguments(500, 300, KvDownsampleNone, true).sourceRect, KvRect(KvPoint2(0, 0), KvPoint2(500, 300)));
    crop->SetActive(true);
    // left 50, top 120, right 500 - 100, bottom 300 - 90.
    EXPECT_EQ(Arguments(500, 300, KvDownsampleNone, true).sourceRect, KvRect(KvPoint2(50, 120), KvPoint2(400, 210)));
    crop->SetEnabled(false);
    EXPECT_EQ(Arguments(500, 300, KvDownsampleNone, true).sourceRect, KvRect(KvPoint2(0, 0), KvPoint2(500, 300)));
}

// The expected picture is the target after the compositor draws the same shadow with hand-worked
// arguments. The corners are offset by the canvas centre minus half the 10 x 8 shadow, (12 - 5, 9
// - 4) = (7, 5). The blur is 2, the opacity 1 - 0.3 = 0.7, and the background is shown.
TEST_F(RenderShadowCastTest, CastsTheShadowWithTheseArguments)
{
    project->GetCanvas()->SetCentre(12, 9);
    item->SetShadowQuad(KvQuadF(KvPoint2F(2, 4), KvPoint2F(9, 5), KvPoint2F(10, 9), KvPoint2F(1, 8)));
    item->SetBlur(2);
    item->SetTransparency(0.3);
    project->GetLayerManager()->GetBackground()->SetIsValid(true);
    auto const shadow = MakeNoiseImage(10, 8);
    auto const target = MakeNoiseImage(23, 17, 11);

    // The foreground's centre at (12, 9) moves the corners by (7, 5).
    KvQuad const quad(KvPoint2(9, 9), KvPoint2(16, 10), KvPoint2(17, 14), KvPoint2(8, 13));
    auto const expected = CopyOf(*target);
    {
        kvn::image::KvImageCompositor compositor(expected.get(), 1.0, Tables(), KvDownsampleNone);
        kvn::image::KvPixel8_RGB colour;
        colour.red = 10;
        colour.green = 20;
        colour.blue = 30;
        ASSERT_EQ(compositor.AddShadowCastLayer(shadow, KvRect(KvPoint2(0, 0), KvPoint2(10, 8)), quad, 2, 0.7, colour,
                                                kvn::image::BlendMultiply, true, KvDownsampleNone),
                  0);
        ASSERT_EQ(compositor.Render(), 0);
    }
    // Makes sure the shadow changes the picture, so the later comparison could fail.
    ASSERT_FALSE(Pixels(*expected) == Pixels(*target));

    item->SetEnabled(false); // the caller's business
    for (int workers : {1, 4}) {
        ScopedWorkerCount forced(workers);
        auto const picture = CopyOf(*target);
        EXPECT_EQ(helper::RenderShadowCast(item, settings, shadow, picture.get(), project, Tables(), KvDownsampleNone,
                                           false),
                  TSSuccess);
        EXPECT_TRUE(Pixels(*picture) == Pixels(*expected)) << workers << " workers";
    }
}

// Missing key or transform items are reported without drawing. With only the keys cleared, the key
// error comes back. With both lists cleared, the transform error wins, so transforms are checked
// first. A null item succeeds as a no-op, and a null shadow image is a missing input. The picture
// never changes.
TEST_F(RenderShadowCastTest, WithoutPlacementOrCropNothingIsDrawn)
{
    auto const shadow = MakeNoiseImage(10, 8);
    auto const picture = MakeNoiseImage(23, 17, 11);
    Bytes const before = Pixels(*picture);

    settings->Keys().Clear();
    EXPECT_EQ(helper::RenderShadowCast(item, settings, shadow, picture.get(), project, Tables(), KvDownsampleNone, true),
              TSKeyItemNotFound);
    settings->Transforms().Clear();
    EXPECT_EQ(helper::RenderShadowCast(item, settings, shadow, picture.get(), project, Tables(), KvDownsampleNone, true),
              TSTransformItemNotFound);
    EXPECT_EQ(helper::RenderShadowCast(nullptr, settings, shadow, picture.get(), project, Tables(), KvDownsampleNone,
                                       true),
              TSSuccess);
    EXPECT_EQ(helper::RenderShadowCast(item, settings, nullptr, picture.get(), project, Tables(), KvDownsampleNone,
                                       true),
              TSNoInputImage);
    EXPECT_EQ(Pixels(*picture), before);
}

} // namespace
} // namespace tsr::app
