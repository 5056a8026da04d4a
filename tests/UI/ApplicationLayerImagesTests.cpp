/*
 * Checks how Application loads a picture file into a layer, which pictures it refuses, and what it
 * removes or empties again. LayerImagesTest adds an extra image layer at the end of the composite
 * order. It names the background, the overlay, the extra layer and the static foreground slot for
 * RefreshRecorder, so each redraw request reads as a short string. Each test writes pictures into
 * a temporary folder, calls SetLayerImage, RemoveLayerImage or ResetLayerImage, and then reads the
 * layers, their thumbnails, the pipeline's cached source images, the recorded requests, the
 * protocol log and any caught message boxes. A refused picture leaves the layer's path as it was.
 */
#include "Modules/UI/Application/Application.h"

#include "UI/ApplicationTestSupport.h"
#include "UI/UiTestSupport.h"

#include "App/RenderProcessorInspector.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr::ui {
namespace {

using namespace shelltest;
using app::RenderProcessorInspector;
using kvn::image::KvDownsampleFactor;

constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

// %1 takes the picture's path. Each message is compared word for word with the caught box.
QString const kInvalidText = QStringLiteral("%1\n\nThis is not a valid image, or its type is not supported.");
QString const kTooLargeText =
    QStringLiteral("%1\n\nThis image cannot be imported because its dimensions exceed the maximum that is supported.");

// Returns a solid picture in 32-bit RGB, green unless another colour is given.
QImage Picture(int width, int height, QColor const& colour = QColor(30, 200, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class LayerImagesTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        project = CurrentProject();
        manager = project->GetLayerManager();
        background = manager->GetBackground();
        overlay = manager->GetOverlay();
        extra = std::make_shared<app::ImageLayer>(app::LayerTypeImage, QStringLiteral("extra"), QString());
        ASSERT_EQ(manager->AddLayer(extra), app::TSSuccess);
        // The extra layer is appended to the composite order, after the layers already in it.
        QList<QUuid> order = manager->LayerList()->CompositeOrder();
        order.append(extra->Id());
        manager->UpdateCompositionOrderList(order);
        // Requests addressed to the static foreground id show as "slot".
        recorder.names = {{background->Id(), "bg"},
                          {overlay->Id(), "ov"},
                          {extra->Id(), "ex"},
                          {manager->LayerList()->StaticForegroundId(), "slot"}};
    }

    // Writes the picture into the temporary folder under `name` and returns its path.
    QString Write(QString const& name, QImage const& image, char const* format = "PNG")
    {
        return WritePicture(pictures, name, image, format);
    }

    // Gives the render processor's inner state, for checking the cached source images and the
    // shadow flags.
    app::RenderProcessorImpl& Pipeline() { return RenderProcessorInspector::State(*ApplicationInspector::Processor(app)); }

    std::shared_ptr<app::ForegroundImageLayer> CurrentForeground() const
    {
        return manager->GetForeground(manager->CurrentForegroundId());
    }

    QTemporaryDir pictures;
    RefreshRecorder recorder;
    std::shared_ptr<app::Project> project;
    std::shared_ptr<app::LayerManager> manager;
    std::shared_ptr<app::ImageLayer> background, overlay, extra;
};

TEST_F(LayerImagesTest, PicturesUpTo6500By6500AreTaken)
{
    // 6500 x 6500 is the largest picture taken, while one more column (6501 x 6500) is refused.
    QImage grey(6500, 6500, QImage::Format_Grayscale8);
    grey.fill(128);
    QString const largest = Write(QStringLiteral("largest.pgm"), grey, "PGM");
    grey = QImage(6501, 6500, QImage::Format_Grayscale8);
    grey.fill(128);
    QString const tooLarge = Write(QStringLiteral("too-large.pgm"), grey, "PGM");
    // Releases the 6501 x 6500 pixel buffer before the loads run.
    grey = QImage();
    ASSERT_FALSE(largest.isEmpty());
    ASSERT_FALSE(tooLarge.isEmpty());

    MessageBoxCatcher catcher;
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, largest, QUuid()));
    EXPECT_EQ(background->Dimensions(), QSize(6500, 6500));
    EXPECT_TRUE(catcher.Boxes().empty());

    // The refusal is reported in one message box with the application's title, and the background
    // keeps the path of the 6500 x 6500 picture.
    EXPECT_FALSE(app.SetLayerImage(app::LayerTypeBackground, tooLarge, QUuid()));
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].text, kTooLargeText.arg(tooLarge));
    EXPECT_EQ(catcher.Boxes()[0].title, Application::APP_TITLE);
    EXPECT_EQ(background->Path(), largest) << "the layer keeps its picture";
}

TEST_F(LayerImagesTest, AFileThatIsNoPictureIsRefusedWithItsAbsolutePath)
{
    QString const good = Write(QStringLiteral("good.png"), Picture(8, 6));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeOverlay, good, QUuid()));
    {
        QFile text(pictures.filePath(QStringLiteral("photo.jpg")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a photograph\n");
    }
    QString const previousFolder = QDir::currentPath();
    // A relative name is resolved against the current folder, and the message must show the
    // absolute path.
    ASSERT_TRUE(QDir::setCurrent(pictures.path()));
    recorder.requests.clear();
    MessageBoxCatcher catcher;
    bool const taken = app.SetLayerImage(app::LayerTypeOverlay, QStringLiteral("photo.jpg"), QUuid());
    // The folder is restored straight after the call, before any assertion can end the test early.
    QDir::setCurrent(previousFolder);

    EXPECT_FALSE(taken);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].text, kInvalidText.arg(QFileInfo(pictures.filePath(QStringLiteral("photo.jpg"))).absoluteFilePath()));
    EXPECT_EQ(overlay->Path(), good);
    EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(LayerImagesTest, ResolutionAndUprightSizeComeFromTheFile)
{
    QImage picture = Picture(8, 6);
    // Resolution comes from the dots per metre stored in the file: 11811 x 0.0254 ≈ 299.99 reads
    // as 300 dpi, and 2835 x 0.0254 ≈ 72.01 reads as 72.
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(2835);
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, Write(QStringLiteral("dpi.png"), picture), extra->Id()));
    EXPECT_EQ(extra->DpiX(), 300u);
    EXPECT_EQ(extra->DpiY(), 72u);

    // Left half red, right half blue, 40 x 30 as stored.
    QImage halves = Picture(40, 30, Qt::red);
    // Columns 20 to 39 become blue, so a turn can be told apart by where each colour lands.
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    struct Case {
        int orientation;
        QSize layer;
        QSize thumbnail;
        bool redOnTop; // where the stored left half ends up after a quarter turn
    };
    // EXIF orientations 6 and 8 are quarter turns, so the 40 x 30 stored picture becomes a 30 x 40
    // layer. Here the thumbnails are ten times the layer size, which makes the long side 400.
    Case const cases[] = {
        {6, QSize(30, 40), QSize(300, 400), true},  // turned clockwise: the left half goes up
        {8, QSize(30, 40), QSize(300, 400), false}, // turned back: the left half goes down
        {3, QSize(40, 30), QSize(400, 300), true},  // not a quarter turn: as stored
        {0, QSize(40, 30), QSize(400, 300), true},
    };
    for (Case const& c : cases) {
        QString const path = WriteJpegWithOrientation(pictures, QStringLiteral("exif%1.jpg").arg(c.orientation), halves,
                                                      c.orientation);
        ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, path, extra->Id()));
        EXPECT_EQ(extra->Dimensions(), c.layer) << c.orientation;
        std::shared_ptr<QImage> const thumbnail = app.GetThumbnail(extra->Id());
        ASSERT_NE(thumbnail, nullptr);
        ASSERT_EQ(thumbnail->size(), c.thumbnail) << c.orientation;
        // Only upright thumbnails are checked for colour. Pixel (150, 50) lies in the top quarter
        // at mid-width, where the stored left half (red) appears after orientation 6 and the right
        // half (blue) after orientation 8.
        if (c.thumbnail.height() == 400) {
            QColor const top = thumbnail->pixelColor(150, 50);
            EXPECT_EQ(top.red() > top.blue(), c.redOnTop) << c.orientation;
        }
    }
}

TEST_F(LayerImagesTest, EachLayerTypeIsRedrawnFromItsFirstStage)
{
    // Layers start offline, so the test can show that a loaded picture brings them back online.
    for (auto const& layer : {background, overlay, extra})
        layer->SetOffline(true);
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, Write(QStringLiteral("b.png"), Picture(8, 6)), QUuid()));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeOverlay, Write(QStringLiteral("o.png"), Picture(8, 6)), QUuid()));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, Write(QStringLiteral("e.png"), Picture(8, 6)), extra->Id()));
    // Each type asks for a redraw of its own layer only, with a different first number: 3 for the
    // background and 2 for the overlay and the extra layer. None of them logs a protocol event.
    EXPECT_EQ(recorder.requests, (std::vector<std::string>{"bg 3 0", "ov 2 0", "ex 2 0"}));
    for (auto const& layer : {background, overlay, extra}) {
        EXPECT_TRUE(layer->IsValid());
        EXPECT_FALSE(layer->IsOffline());
        EXPECT_EQ(layer->Dimensions(), QSize(8, 6));
        ASSERT_NE(app.GetThumbnail(layer->Id()), nullptr);
        EXPECT_EQ(app.GetThumbnail(layer->Id())->width(), 400);
        // The decoded picture is kept in the pipeline's source images under the layer's id.
        EXPECT_TRUE(Pipeline().m_sourceImages.contains(layer->Id()));
    }
    EXPECT_TRUE(test::ProtocolLog().empty());
}

TEST_F(LayerImagesTest, LayersThatAreNotThereAreNotFilled)
{
    QString const path = Write(QStringLiteral("p.png"), Picture(8, 6));
    QUuid const stranger = QUuid::createUuid();
    // An id the manager does not know and the layer type value 7 are both refused, leaving no
    // thumbnail and no request.
    EXPECT_FALSE(app.SetLayerImage(app::LayerTypeImage, path, stranger));
    EXPECT_FALSE(app.SetLayerImage(app::LayerType(7), path, QUuid()));
    EXPECT_EQ(app.GetThumbnail(stranger), nullptr);
    EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(LayerImagesTest, ANewForegroundReplacesEveryForegroundAndTheFirstRedrawsEveryLayer)
{
    auto& state = Pipeline();
    QString const first = Write(QStringLiteral("first.png"), Picture(8, 6));
    QString const second = Write(QStringLiteral("second.png"), Picture(6, 8));

    // Both shadow flags are set, so the first foreground can be seen clearing them.
    state.m_shadowValid[kFull] = state.m_shadowValid[kQuarter] = true;
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, first, QUuid()));
    std::shared_ptr<app::ForegroundImageLayer> const firstLayer = CurrentForeground();
    ASSERT_NE(firstLayer, nullptr);
    // A foreground loaded without an id has no name, whereas the batch list case below keeps the
    // name the layer was built with.
    EXPECT_TRUE(firstLayer->Name().isEmpty());
    EXPECT_EQ(firstLayer->Path(), first);
    EXPECT_FALSE(state.m_shadowValid.value(kFull) || state.m_shadowValid.value(kQuarter));
    // The first foreground of a new project: every layer.
    EXPECT_EQ(recorder.requests, std::vector<std::string>{"all 0"});
    EXPECT_TRUE(test::ProtocolLog().empty());

    recorder.requests.clear();
    // The second picture replaces the first foreground with a new layer, leaving one foreground in
    // all, and drops the first layer's cached source image.
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, second, QUuid()));
    std::shared_ptr<app::ForegroundImageLayer> const secondLayer = CurrentForeground();
    ASSERT_NE(secondLayer, nullptr);
    EXPECT_NE(secondLayer->Id(), firstLayer->Id());
    EXPECT_EQ(manager->Count(app::LayerTypeForeground), 1u);
    EXPECT_FALSE(state.m_sourceImages.contains(firstLayer->Id()));
    EXPECT_EQ(secondLayer->Dimensions(), QSize(6, 8));
    // Later foregrounds: the foreground alone, from its key.
    EXPECT_EQ(recorder.requests, std::vector<std::string>{"slot 1 0"});
    // For the foreground, only the key stage is invalidated, and only at quarter size.
    EXPECT_EQ(test::ProtocolLog(), (std::vector<test::ProtocolEvent>{
                                       {test::ProtocolEvent::Invalidate, 0, kQuarter, app::LayerTypeForeground, app::KeyLevel}}));

    // The batch list leaves a unique foreground: every layer again.
    recorder.requests.clear();
    app.SetIsPreviousSelectedForegroundUnique(true);
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, first, QUuid()));
    EXPECT_EQ(recorder.requests, std::vector<std::string>{"all 0"});
}

TEST_F(LayerImagesTest, TheBatchListShowsOneOfItsForegroundsAndKeepsTheOthers)
{
    QString const shown = Write(QStringLiteral("shown.png"), Picture(8, 6));
    QString const chosen = Write(QStringLiteral("chosen.png"), Picture(6, 4));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, shown, QUuid()));
    std::shared_ptr<app::ForegroundImageLayer> const previous = CurrentForeground();
    // This foreground is added beside the current one. Giving its id to SetLayerImage makes it
    // current instead of replacing the others.
    auto batched = std::make_shared<app::ForegroundImageLayer>(QStringLiteral("chosen"), chosen);
    ASSERT_EQ(manager->AddForegroundLayer(batched), app::TSSuccess);

    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, chosen, batched->Id()));
    EXPECT_EQ(manager->CurrentForegroundId(), batched->Id());
    EXPECT_EQ(manager->Count(app::LayerTypeForeground), 2u);
    EXPECT_EQ(manager->GetForeground(previous->Id()), previous);
    EXPECT_EQ(batched->Name(), QStringLiteral("chosen"));
    EXPECT_EQ(batched->Dimensions(), QSize(6, 4));
    EXPECT_TRUE(batched->IsValid());
    // Only the current foreground keeps a cached source image, while the previous one stays in the
    // manager without it.
    EXPECT_FALSE(Pipeline().m_sourceImages.contains(previous->Id()));
    EXPECT_TRUE(Pipeline().m_sourceImages.contains(batched->Id()));
}

TEST_F(LayerImagesTest, RemovingAPictureTakesItAwayEverywhere)
{
    // The view records the calls made on it, so the order of the removal steps can be checked.
    RecordingCanvasView view;
    app.SetCanvas(&view);
    QString const path = Write(QStringLiteral("p.png"), Picture(8, 6));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, path, QUuid()));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, path, QUuid()));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, path, extra->Id()));
    QUuid const foregroundId = manager->CurrentForegroundId();
    recorder.requests.clear();

    // The foreground is the current one, whatever id is given.
    app.RemoveLayerImage(app::LayerTypeForeground, QUuid::createUuid());
    // A foreground loses its shadow quad first, then its layer quad, and then the text items are
    // refreshed.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RemoveShadowQuad", "RemoveLayerQuad", "RefreshTextItems"}));
    EXPECT_EQ(manager->GetForeground(foregroundId), nullptr);
    EXPECT_TRUE(manager->CurrentForegroundId().isNull());
    EXPECT_EQ(app.GetThumbnail(foregroundId), nullptr);
    EXPECT_FALSE(Pipeline().m_sourceImages.contains(foregroundId));

    // The background stays, emptied.
    view.calls.clear();
    app.RemoveLayerImage(app::LayerTypeBackground, QUuid());
    // The background has no shadow quad to remove.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"RemoveLayerQuad", "RefreshTextItems"}));
    EXPECT_EQ(manager->GetBackground(), background);
    EXPECT_FALSE(background->IsValid());
    EXPECT_TRUE(background->Path().isEmpty());
    EXPECT_EQ(app.GetThumbnail(background->Id()), nullptr);

    // An extra layer goes.
    app.RemoveLayerImage(app::LayerTypeImage, extra->Id());
    EXPECT_EQ(manager->GetLayer(extra->Id()), nullptr);
    // Each of the three removals asks for every layer to be redrawn at full size.
    EXPECT_EQ(recorder.requests, (std::vector<std::string>{"all 0", "all 0", "all 0"}));

    // Nothing there, or no canvas: nothing happens.
    recorder.requests.clear();
    app.RemoveLayerImage(app::LayerTypeForeground, QUuid());
    app.RemoveLayerImage(app::LayerType(9), QUuid());
    app.SetCanvas(nullptr);
    app.RemoveLayerImage(app::LayerTypeOverlay, QUuid());
    EXPECT_EQ(recorder.requests, std::vector<std::string>{"all 0"});
}

TEST_F(LayerImagesTest, ResettingEmptiesOnlyExtraLayersInPlace)
{
    RecordingCanvasView view;
    app.SetCanvas(&view);
    QString const path = Write(QStringLiteral("p.png"), Picture(8, 6));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, path, QUuid()));
    ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, path, extra->Id()));
    recorder.requests.clear();

    // Resetting any type other than an extra layer does nothing: no view call, no request, and the
    // background stays valid.
    for (app::LayerType type : {app::LayerTypeBackground, app::LayerTypeForeground, app::LayerTypeOverlay})
        app.ResetLayerImage(type, background->Id());
    EXPECT_TRUE(background->IsValid());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(recorder.requests.empty());

    // An extra layer is emptied but kept, as the same object in the same place of the composite
    // order with the same name. Its picture, thumbnail and cached source image go.
    app.ResetLayerImage(app::LayerTypeImage, extra->Id());
    EXPECT_EQ(manager->GetLayer(extra->Id()), extra);
    EXPECT_TRUE(manager->LayerList()->CompositeOrder().contains(extra->Id()));
    EXPECT_FALSE(extra->IsValid());
    EXPECT_TRUE(extra->Path().isEmpty());
    EXPECT_EQ(extra->Name(), QStringLiteral("extra"));
    EXPECT_EQ(app.GetThumbnail(extra->Id()), nullptr);
    EXPECT_FALSE(Pipeline().m_sourceImages.contains(extra->Id()));
    EXPECT_EQ(view.calls, std::vector<std::string>{"RemoveLayerQuad"});
    EXPECT_EQ(recorder.requests, std::vector<std::string>{"all 0"});
}

} // namespace
} // namespace tsr::ui
