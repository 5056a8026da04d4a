/*
 * Checks KvImageCompositor, which paints a queue of layers or operations onto the background image
 * it is given. The constructor scales the background's alpha by the opacity at once. AddLayer
 * checks the layer's size and order before its opacity and queues the layer only on success.
 * Render runs the queue in order onto the background each time it is called, and FailingCompositor
 * shows which status Render reports when a setup or a worker throws.
 */
#include "KvImageEngine/CompositorTestSupport.h"

#include "KvImageEngine/Compositors/AbstractCompositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

using namespace kvn::image;
using compositortest::RunCompositor;
using enginetest::Bytes;
using enginetest::MakeFilledImage;
using enginetest::MakeImage;
using enginetest::Tables;

TEST(KvImageCompositor, BackgroundOpacityScalesAlphaAtConstruction)
{
    const Bytes start{10, 20, 30, 255, 40, 50, 60, 1, 70, 80, 90, 128};
    struct Case
    {
        double opacity;
        Bytes expected;
    };
    // Alpha is scaled and truncated: 255 x 0.5 = 127.5 gives 127, 1 gives 0 and 128 gives 64. An
    // opacity above 1, or NaN, leaves alpha as it is, while -1 zeroes it; colour bytes never
    // change.
    const Case cases[] = {
        {0.5, {10, 20, 30, 127, 40, 50, 60, 0, 70, 80, 90, 64}},
        {1.0, start},
        {1.5, start},
        {-1.0, {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0}},
        {std::nan(""), start},
    };
    for (const Case& c : cases) {
        auto background = MakeImage(3, 1, start);
        KvImageCompositor compositor(background, c.opacity, Tables(), KvDownsampleNone);
        EXPECT_EQ(enginetest::Pixels(*background), c.expected) << "opacity " << c.opacity;
        EXPECT_EQ(compositor.BackgroundLayer(), background.get());
    }
}

TEST(KvImageCompositor, AddLayerChecksSizeThenOpacity)
{
    auto background = MakeFilledImage(4, 3, {1, 2, 3, 4});
    auto layer = MakeFilledImage(4, 3, {5, 6, 7, 8});
    auto narrower = MakeFilledImage(3, 3, {5, 6, 7, 8});
    auto lower = MakeFilledImage(4, 2, {5, 6, 7, 8});
    auto otherOrder = MakeFilledImage(4, 3, {5, 6, 7, 8}, KvChannelOrderARGB);
    KvImageCompositor compositor(background, 1.0, Tables(), KvDownsampleNone);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        KvAbstractImage* layer;
        double opacity;
        int expected;
    };
    // A narrower layer at opacity 2.0 still gives 1000, so the size check comes before the opacity
    // check, and a null layer also gives 1000. Opacity is allowed in [0, 1] inclusive, and NaN or
    // infinity gives 7.
    const Case cases[] = {
        {layer.get(), 1.0, 0},          {layer.get(), 0.0, 0},         {layer.get(), 1.0000001, 7},
        {layer.get(), -0.0000001, 7},   {layer.get(), nan, 7},         {layer.get(), infinity, 7},
        {narrower.get(), 0.5, 1000},    {lower.get(), 0.5, 1000},      {otherOrder.get(), 0.5, 1000},
        {narrower.get(), 2.0, 1000},    {nullptr, 0.5, 1000},
    };
    for (const Case& c : cases) {
        const unsigned short before = compositor.RenderQueueCount();
        EXPECT_EQ(compositor.AddLayer(c.layer, c.opacity, BlendNormal, CompositeOver), c.expected)
            << "opacity " << c.opacity;
        // The queue grows by one only when AddLayer returns 0.
        EXPECT_EQ(compositor.RenderQueueCount(), before + (c.expected == 0 ? 1 : 0));
    }
}

TEST(KvImageCompositor, LayersPaintInQueueOrderAndEveryRenderPaintsAgain)
{
    auto background = MakeFilledImage(3, 5, {0, 0, 0, 255});
    auto red = MakeFilledImage(3, 5, {0, 0, 200, 255});
    auto half = MakeFilledImage(3, 5, {100, 0, 0, 128});
    auto run = RunCompositor(*background, [&](KvImageCompositor& compositor) {
        // The two codes are ORed, so the lambda reports nonzero if either AddLayer failed.
        return compositor.AddLayer(red, 1.0, BlendNormal, CompositeOver)
            | compositor.AddLayer(half, 1.0, BlendNormal, CompositeOver);
    });
    // The half-covering blue lands on the red, not on the black.
    EXPECT_EQ(Bytes(run.pixels.begin(), run.pixels.begin() + 4), (Bytes{50, 0, 99, 255}));

    auto target = compositortest::CopyOf(*background);
    auto grey = MakeFilledImage(3, 5, {40, 40, 40, 255});
    KvImageCompositor compositor(target, 1.0, Tables(), KvDownsampleNone);
    ASSERT_EQ(compositor.AddLayer(grey, 1.0, BlendAdd, CompositeColourOnly), 0);
    ASSERT_EQ(compositor.Render(), 0);
    // Rendering twice paints the additive grey onto the same target twice; pixel 14 is the last of
    // the 15.
    ASSERT_EQ(compositor.Render(), 0);
    EXPECT_EQ(enginetest::Pixel(*target, 14), (Bytes{78, 78, 78, 255}));

    EXPECT_EQ(compositor.ClearRenderQueue(), 0);
    EXPECT_EQ(compositor.RenderQueueCount(), 0);
    // With the queue cleared, Render succeeds and leaves the target exactly as the earlier renders
    // left it.
    EXPECT_EQ(compositor.Render(), 0);
    EXPECT_EQ(enginetest::Pixel(*target, 14), (Bytes{78, 78, 78, 255}));
}

// An operation that fails in the ways the engine must report.
class FailingCompositor : public AbstractCompositor
{
public:
    enum class Failure { None, SetupRuntime, WorkerOutOfMemory, WorkerOther };
    FailingCompositor(Failure failure, int* renders) : m_failure(failure), m_renders(renders) {}
    int Type() const override { return 0; }
    void Setup(KvAbstractImage*) override
    {
        if (m_failure == Failure::SetupRuntime)
            throw std::runtime_error("setup failed");
    }
    // Only worker 0 counts, so rendered counts operations rather than worker calls. The last
    // worker raises bad_alloc and worker 0 a plain std::exception; with one worker both are the
    // same call.
    void Render(KvAbstractImage*, unsigned char threadIndex, unsigned char threadCount) override
    {
        if (threadIndex == 0)
            ++*m_renders;
        if (threadIndex + 1 == threadCount && m_failure == Failure::WorkerOutOfMemory)
            throw std::bad_alloc();
        if (threadIndex == 0 && m_failure == Failure::WorkerOther)
            throw std::exception();
    }

private:
    Failure m_failure;
    int* m_renders;
};

TEST(KvImageCompositor, FailuresGiveTheirStatus)
{
    using Failure = FailingCompositor::Failure;
    struct Case
    {
        std::vector<Failure> queue;
        int status;
        int rendered; // operations whose workers ran
    };
    // A plain exception from a worker gives 1001 and bad_alloc gives 8; when both steps fail, the
    // later step's status is reported, and every step still renders. A runtime_error from setup
    // gives 2 and stops the queue, so only the first step rendered.
    const Case cases[] = {
        {{Failure::WorkerOther, Failure::None}, 1001, 2},
        {{Failure::WorkerOutOfMemory, Failure::None}, 8, 2},
        {{Failure::WorkerOutOfMemory, Failure::WorkerOther}, 1001, 2},
        {{Failure::None, Failure::SetupRuntime, Failure::None}, 2, 1},
    };
    auto background = MakeFilledImage(3, 3, {1, 2, 3, 4});
    // Every case must give the same result with one worker and with four.
    for (int workers : {1, 4}) {
        enginetest::ScopedWorkerCount forced(workers);
        for (const Case& c : cases) {
            int rendered = 0;
            KvImageCompositor compositor(background, 1.0, Tables(), KvDownsampleNone);
            for (Failure failure : c.queue)
                ASSERT_EQ(compositor.AddOperation([&] { return std::make_shared<FailingCompositor>(failure, &rendered); }), 0);
            EXPECT_EQ(compositor.Render(), c.status) << workers << " workers";
            EXPECT_EQ(rendered, c.rendered) << workers << " workers";
        }
    }
    KvImageCompositor compositor(background, 1.0, Tables(), KvDownsampleNone);
    // A factory that throws bad_alloc makes AddOperation return 8 and queues nothing.
    EXPECT_EQ(compositor.AddOperation([]() -> std::shared_ptr<AbstractCompositor> { throw std::bad_alloc(); }), 8);
    EXPECT_EQ(compositor.RenderQueueCount(), 0);
}

} // namespace
