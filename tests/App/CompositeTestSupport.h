#pragma once

// Fixtures of the layer stage, canvas composite and export render tests: the built-in default
// project with a current foreground, a canvas that fills a small window exactly (so every layer of
// the canvas's size is drawn 1:1 into the window image), and synthetic pictures.

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderProcessor.h"

#include "App/RenderProcessorInspector.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tsr::app::compositetest {

using rendertest::Bytes;
using rendertest::kFull;
using rendertest::kQuarter;

inline QImage Solid(QSize size, QColor const& colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// A green-screen photograph: the screen colour everywhere but the subject rectangle, whose outer
// 4 pixels are half subject, half screen, like a soft edge. Those mixed pixels are the weakest
// screen pixels, from which the key measures its range (a flawless screen gives it none); at 4
// pixels the quarter-size picture still has them.
inline QImage GreenScreen(QSize size, QRect const& subject, QColor const& subjectColour,
                          QColor const& screen = QColor(40, 200, 50))
{
    QImage picture = Solid(size, screen);
    QColor const edge((subjectColour.red() + screen.red()) / 2, (subjectColour.green() + screen.green()) / 2,
                      (subjectColour.blue() + screen.blue()) / 2);
    QRect const inside = subject.adjusted(4, 4, -4, -4);
    for (int y = subject.top(); y <= subject.bottom(); ++y)
        for (int x = subject.left(); x <= subject.right(); ++x)
            picture.setPixelColor(x, y, inside.contains(x, y) ? subjectColour : edge);
    return picture;
}

inline Bytes BytesOf(QColor const& colour)
{
    return {static_cast<unsigned char>(colour.blue()), static_cast<unsigned char>(colour.green()),
            static_cast<unsigned char>(colour.red()), static_cast<unsigned char>(colour.alpha())};
}

// Pixel (x, y) of a 32-bit picture as it lies in memory: blue, green, red, alpha.
inline Bytes PixelOf(QImage const& picture, int x, int y)
{
    unsigned char const* p = picture.constScanLine(y) + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool Near(Bytes const& actual, Bytes const& expected, int tolerance)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return false;
    return true;
}

inline bool AllPixels(QImage const& picture, Bytes const& expected)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (PixelOf(picture, x, y) != expected)
                return false;
    return true;
}

struct Scene {
    std::shared_ptr<Project> project;
    std::shared_ptr<LayerManager> manager;
    std::unique_ptr<RenderProcessor> processor;
    std::shared_ptr<ForegroundImageLayer> foreground;
    std::shared_ptr<ImageLayer> background;
    std::shared_ptr<ImageLayer> overlay;
    Canvas* canvas = nullptr;

    ForegroundImageLayerSettings& Settings() const { return *manager->GetForegroundSettings(); }
    ImageLayerSettings& LayerSettings(ImageLayer const& layer) const { return *manager->GetLayerSettings(layer.Id()); }
    RenderProcessorImpl& State() const { return RenderProcessorInspector::State(*processor); }

    // What the application does when a layer receives its picture.
    void Give(std::shared_ptr<ImageLayer> const& layer, QImage const& picture) const
    {
        layer->SetDimensions(picture.size());
        layer->SetIsValid(true);
        ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
    }

    // A new extra image layer at position `index` of the composite order.
    std::shared_ptr<ImageLayer> AddExtra(qsizetype index) const
    {
        auto layer = std::make_shared<ImageLayer>(LayerTypeImage, QStringLiteral("extra"), QString());
        EXPECT_EQ(manager->AddLayer(layer), TSSuccess);
        QList<QUuid> order = manager->LayerList()->CompositeOrder();
        order.insert(index, layer->Id());
        manager->UpdateCompositionOrderList(order);
        return layer;
    }

    RenderImagePtr LayerImage(ImageLayer const& layer, kvn::image::KvDownsampleFactor factor) const
    {
        return State().m_layerImages.value(layer.Id()).value(factor);
    }
};

// The default project with a current foreground and a canvas of canvasSize centred in a window of
// the same size at zoom 1, so that a picture of the canvas's size lands 1:1 on the window image.
// With plainLists the foreground's key, filter and effect lists are emptied: pictures then pass
// through the stages unchanged.
inline Scene MakeScene(QSize canvasSize, bool plainLists)
{
    Scene scene;
    TSerr status = TSContentError;
    scene.project = std::make_shared<Project>(status);
    EXPECT_EQ(status, TSSuccess);
    scene.manager = scene.project->GetLayerManager();
    scene.canvas = scene.project->GetCanvas();
    scene.canvas->SetDimensions(std::uint32_t(canvasSize.width()), std::uint32_t(canvasSize.height()));
    scene.canvas->SetCentre(canvasSize.width() / 2, canvasSize.height() / 2);
    scene.canvas->SetPosition(0, 0);
    scene.canvas->SetScale(1.0f);

    scene.foreground = std::make_shared<ForegroundImageLayer>(QStringLiteral("subject.png"), QString());
    EXPECT_EQ(scene.manager->AddForegroundLayer(scene.foreground), TSSuccess);
    scene.manager->SetCurrentForegroundId(scene.foreground->Id());
    scene.background = scene.manager->GetBackground();
    scene.overlay = scene.manager->GetOverlay();
    if (plainLists) {
        scene.Settings().Keys().Clear();
        scene.Settings().Filters().Clear();
        scene.Settings().Compositors().Clear();
    }
    scene.processor = rendertest::MakeProcessor(scene.project, QRect(QPoint(0, 0), canvasSize));
    EXPECT_TRUE(scene.processor);
    return scene;
}

} // namespace tsr::app::compositetest
