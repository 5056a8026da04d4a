/*
 * Tests the effects step, which runs the enabled and active composite items of a list in list
 * order, each in place on the picture left by the one before. FailingRenderer and
 * FailingEffectItem add an operation whose Setup throws. This lets the tests check how the step
 * maps bad_alloc and other exceptions to status codes. Tint and Vignette build the two effects
 * whose expected pixels come from calling the processor directly. Depth-of-field items in the list
 * are shown to be handed to their own step.
 */
#include "Modules/App/Render/Steps/RenderEffects.h"

#include "Modules/App/Model/Items/DepthOfFieldCompositeItem.h"
#include "Modules/App/Model/Items/RenderItemCommon.h"
#include "Modules/App/Model/Items/TintCompositeItem.h"
#include "Modules/App/Model/Items/VignetteCompositeItem.h"
#include "Modules/App/Render/Steps/RenderDepthOfField.h"

#include "App/RenderStepTestSupport.h"

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Effects/DepthOfFieldRenderer.h"
#include "KvImageEngine/Filters/TintRenderer.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace tsr::app {
namespace {

using namespace steptest;
using kvn::image::KvDownsampleNone;

// An operation that fails when its step runs, as an effect whose blur cannot be made would.
class FailingRenderer : public kvn::image::AbstractRenderer {
public:
    // Setup throws bad_alloc for the out-of-memory case and runtime_error for any other.
    explicit FailingRenderer(bool outOfMemory) : m_outOfMemory(outOfMemory) {}
    int Type() const override { return 999; }
    void Setup(kvn::image::KvAbstractImage*) override
    {
        if (m_outOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("effect failed");
    }
    void Render(kvn::image::KvAbstractImage*, kvn::image::KvAbstractImage*, unsigned char, unsigned char) override {}

private:
    bool m_outOfMemory;
};

class FailingEffectItem : public RenderItemCommon<AbstractCompositeItem> {
public:
    explicit FailingEffectItem(bool outOfMemory) : RenderItemCommon(true, false), m_outOfMemory(outOfMemory) {}
    void ReadXml(QDomElement const&) override {}
    TSerr WriteToXml(QXmlStreamWriter&) const override { return TSSuccess; }
    CompositeItemType Type() const override { return CompositeItemTint; }
    // The flag is copied into the factory, so the operation it makes does not depend on this item
    // staying alive.
    void AddToImageProcessor(kvn::image::KvImageProcessor& processor, kvn::maths::KvRect const&, double) const override
    {
        bool const outOfMemory = m_outOfMemory;
        processor.AddOperation([outOfMemory] { return std::make_shared<FailingRenderer>(outOfMemory); });
    }
    // Pushes a copy that keeps the out-of-memory flag.
    void CopyToVector(std::vector<std::shared_ptr<AbstractCompositeItem>>& items) const override
    {
        items.push_back(std::make_shared<FailingEffectItem>(*this));
    }

private:
    bool m_outOfMemory;
};

// Sepia at strength 0.7, the same arguments the expected run passes to SetTint.
std::shared_ptr<TintCompositeItem> Tint()
{
    auto tint = WithFlags(std::make_shared<TintCompositeItem>(), true, true);
    tint->SetTintType(kvn::image::KvTintSepia);
    tint->SetStrength(0.7);
    return tint;
}

// The colour (200, 10, 20) and opacity 0.8 reappear as the first and sixth arguments of
// SetVignette in the expected run.
std::shared_ptr<VignetteCompositeItem> Vignette()
{
    auto vignette = WithFlags(std::make_shared<VignetteCompositeItem>(), true, true);
    vignette->SetColor(QColor(200, 10, 20));
    vignette->SetOpacity(0.8);
    return vignette;
}

TEST(RenderEffectsTest, EachEffectRunsInPlaceOnTheResultOfTheOnesBefore)
{
    auto const project = MakeStepProject();
    auto const source = MakeNoiseImage(19, 13);
    QRect const canvasRect(QPoint(1, 2), QPoint(17, 11)); // inclusive corners, handed over as they stand
    kvn::maths::KvRect const bounds(kvn::maths::KvPoint2(1, 2), kvn::maths::KvPoint2(17, 11));
    RunOptions const inPlace {KvDownsampleNone, true, 0};

    // Expected pixels: tint run in place on the source, then vignette run in place on the tinted
    // copy, with the canvas rectangle's corners as bounds.
    Bytes const tinted = RunProcessor(*source, [](kvn::image::KvImageProcessor& processor) {
                             return processor.SetTint(kvn::image::KvTintSepia, 0.7);
                         }, inPlace).pixels;
    auto const afterTint = MakeImage(19, 13, tinted);
    Bytes const expected = RunProcessor(*afterTint, [&](kvn::image::KvImageProcessor& processor) {
                               kvn::image::KvPixel8_RGB colour;
                               colour.red = 200;
                               colour.green = 10;
                               colour.blue = 20;
                               return processor.SetVignette(colour, 1.0, 1.0, 0.4, 1.0, 0.8, bounds);
                           }, inPlace).pixels;

    CompositeList effects;
    effects.Add(Tint());
    effects.Add(WithFlags(std::make_shared<FailingEffectItem>(false), false, true)); // off: skipped
    // Enabled but not active: also skipped, since running it would throw and the step could not
    // return success.
    effects.Add(WithFlags(std::make_shared<FailingEffectItem>(false), true, false));
    effects.Add(Vignette());
    // Both worker counts must reproduce the same expected pixels.
    for (int workers : {1, 4}) {
        ScopedWorkerCount forced(workers);
        auto const picture = CopyOf(*source);
        EXPECT_EQ(helper::RenderEffects(project, picture.get(), 16, 10, effects, Tables(), KvDownsampleNone,
                                        canvasRect, 1.0, false),
                  TSSuccess);
        EXPECT_TRUE(Pixels(*picture) == expected) << workers << " workers";
    }
}

TEST(RenderEffectsTest, DepthOfFieldEffectRunsAsItsOwnStep)
{
    auto const project = MakeStepProject();
    project->GetCanvas()->SetDimensions(16, 10);
    auto const depth = WithFlags(std::make_shared<DepthOfFieldCompositeItem>(kvn::image::KvDepthOfFieldLine,
                                                                             QPointF(0.1, 0.2), 45.0, 4, 0.0, 0.2, 0.0),
                                 true, true);
    auto const source = MakeNoiseImage(19, 13);
    QRect const canvasRect(QPoint(2, 1), QPoint(18, 11));

    // Expected pixels come from the depth-of-field step called directly, with bounds built from
    // the same corners as the canvas rectangle.
    auto const expected = CopyOf(*source);
    kvn::maths::KvRect bounds(kvn::maths::KvPoint2(2, 1), kvn::maths::KvPoint2(18, 11));
    ASSERT_EQ(helper::RenderCompositeDepthOfField(depth, expected.get(), 16, 10, project, 1.0, bounds, Tables(),
                                                  KvDownsampleNone, true),
              TSSuccess);
    // The effect must change the picture for the comparison to mean anything.
    ASSERT_FALSE(Pixels(*expected) == Pixels(*source));

    CompositeList effects;
    effects.Add(depth);
    auto const picture = CopyOf(*source);
    EXPECT_EQ(helper::RenderEffects(project, picture.get(), 16, 10, effects, Tables(), KvDownsampleNone, canvasRect,
                                    1.0, true),
              TSSuccess);
    EXPECT_TRUE(Pixels(*picture) == Pixels(*expected));
}

TEST(RenderEffectsTest, FirstFailingEffectEndsTheWalk)
{
    auto const project = MakeStepProject();
    auto const source = MakeNoiseImage(9, 7);
    Bytes const tinted = RunProcessor(*source, [](kvn::image::KvImageProcessor& processor) {
                             return processor.SetTint(kvn::image::KvTintSepia, 0.7);
                         }, RunOptions {KvDownsampleNone, true, 0}).pixels;
    struct Case {
        char const* name;
        bool outOfMemory;
        TSerr status;
    } const cases[] = {{"out of memory", true, TSOutOfMemory}, {"other failure", false, TSEngineFailed}};
    for (Case const& c : cases) {
        CompositeList effects;
        effects.Add(Tint());
        // Added without WithFlags, so it runs with the flags its constructor sets, and its Setup
        // throws.
        effects.Add(std::make_shared<FailingEffectItem>(c.outOfMemory));
        effects.Add(Vignette());
        effects.Add(WithFlags(std::make_shared<DepthOfFieldCompositeItem>(kvn::image::KvDepthOfFieldLine, QPointF(),
                                                                          0.0, 5, 0.0, 0.1, 0.0),
                              true, true));
        auto const picture = CopyOf(*source);
        // bad_alloc gives TSOutOfMemory and any other exception gives TSEngineFailed. The vignette
        // and depth-of-field items after the failure are not run.
        EXPECT_EQ(helper::RenderEffects(project, picture.get(), 9, 7, effects, Tables(), KvDownsampleNone,
                                        QRect(0, 0, 9, 7), 1.0, true),
                  c.status)
            << c.name;
        EXPECT_TRUE(Pixels(*picture) == tinted) << c.name << ": only the effect before the failure ran";
    }
    // A null picture is refused even with an empty list.
    EXPECT_EQ(helper::RenderEffects(project, nullptr, 9, 7, CompositeList(), Tables(), KvDownsampleNone, QRect(), 1.0,
                                    true),
              TSNoInputImage);
}

} // namespace
} // namespace tsr::app
