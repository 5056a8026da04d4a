/*
 * Checks the render queue that KvImageProcessor and KvImageKeyer share, as a typed test over both
 * engines. Operations are added as factories and run in order by Render: each is set up once with
 * its input, then rendered once per worker with that worker's index and the worker count. A single
 * operation reads the source and writes the destination, while longer queues chain through
 * zero-filled temporaries. StandInRenderer records what it was handed, so the tests can check the
 * chaining, the threading and the status reported when a setup or a worker throws.
 */
#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

using namespace kvn::image;
using enginetest::Bytes;
using enginetest::ScopedWorkerCount;

namespace {

// A test operation: adds a constant to every byte of its worker's range (or fills the range with
// a constant), and records what the engine handed it. Hooks let a test throw from Setup or from
// chosen workers.
class StandInRenderer : public AbstractRenderer
{
public:
    // One record per completed worker call; outputRangeWasZero tells whether the worker's share of
    // the output was all zero before it wrote.
    struct Call
    {
        KvAbstractImage* input;
        KvAbstractImage* output;
        unsigned char threadIndex;
        unsigned char threadCount;
        bool outputRangeWasZero;
    };

    // Adding and Filling share one byte field: Adding adds it to each source byte, and Filling
    // writes it as it is.
    static std::shared_ptr<StandInRenderer> Adding(unsigned char increment)
    {
        auto renderer = std::make_shared<StandInRenderer>();
        renderer->increment = increment;
        return renderer;
    }
    static std::shared_ptr<StandInRenderer> Filling(unsigned char value)
    {
        auto renderer = std::make_shared<StandInRenderer>();
        renderer->fill = true;
        renderer->increment = value;
        return renderer;
    }

    int Type() const override { return 1; }

    // Records the input before running the hook, so a setup that throws still appears in
    // setupInputs.
    void Setup(KvAbstractImage* input) override
    {
        setupInputs.push_back(input);
        if (onSetup)
            onSetup();
    }

    void Render(KvAbstractImage* input, KvAbstractImage* output, unsigned char threadIndex,
                unsigned char threadCount) override
    {
        // The hook runs first, so a worker that throws writes nothing and leaves no Call.
        if (onWorker)
            onWorker(threadIndex);
        unsigned long offset = 0, count = 0;
        // The range is in bytes, with the width taken from the input and the height from the
        // output. The two agree only because every image here, temporaries included, has the
        // source's size.
        GetBufferSizePerThread(input->Width(), output->Height(), threadIndex, threadCount, offset, count);
        const unsigned char* from = AsImage8(*input).Buffer() + offset;
        unsigned char* to = AsImage8(*output).Buffer() + offset;
        // Checked before writing, so it shows what the engine handed over.
        const bool wasZero = std::all_of(to, to + count, [](unsigned char b) { return b == 0; });
        for (unsigned long i = 0; i < count; ++i)
            to[i] = fill ? increment : static_cast<unsigned char>(from[i] + increment);
        // Workers run at the same time, so each record is added under the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(Call{input, output, threadIndex, threadCount, wasZero});
    }

    // Copies under the lock and orders by thread index, since workers may finish in any order.
    std::vector<Call> SortedCalls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Call> sorted = calls;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Call& a, const Call& b) { return a.threadIndex < b.threadIndex; });
        return sorted;
    }

    unsigned char increment = 0;
    bool fill = false;
    // Public hooks that a test sets before queueing; onWorker receives the worker index.
    std::function<void()> onSetup;
    std::function<void(unsigned char)> onWorker;
    std::vector<KvAbstractImage*> setupInputs;

private:
    std::mutex mutex;
    std::vector<Call> calls;
};

// Gives the expected bytes for an Adding step: every byte plus the increment, wrapping modulo 256.
Bytes Plus(Bytes bytes, int increment)
{
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(b + increment);
    return bytes;
}

// Source and destination of odd size; the destination starts out as 0xEE everywhere.
struct EngineImages
{
    // 7 x 5 pixels give 140 bytes, which do not split evenly over 3 workers.
    explicit EngineImages(KvPixelChannelOrder order = KvChannelOrderBGRA)
        : source(enginetest::MakeNoiseImage(7, 5, 11, order)),
          destination(enginetest::MakeFilledImage(7, 5, {0xEE, 0xEE, 0xEE, 0xEE}, order))
    {
    }
    std::shared_ptr<KvImage8> source;
    std::shared_ptr<KvImage8> destination;
};

// The factory hands back the same renderer on each call, so the test keeps a handle to read its
// records. An ASSERT here leaves only this helper, not the test.
template <class Engine>
void Queue(Engine& engine, const std::shared_ptr<StandInRenderer>& renderer)
{
    ASSERT_EQ(engine.AddOperation([&] { return renderer; }), kvn::KvSuccess);
}

} // namespace

template <class Engine>
class RenderQueueTest : public testing::Test
{
};
using Engines = testing::Types<KvImageProcessor, KvImageKeyer>;
TYPED_TEST_SUITE(RenderQueueTest, Engines);

TYPED_TEST(RenderQueueTest, EmptyQueueRendersNothing)
{
    EngineImages images;
    TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
    EXPECT_EQ(engine.RenderQueueCount(), 0);
    EXPECT_EQ(engine.SourceImage(), images.source.get());
    EXPECT_EQ(engine.Render(), kvn::KvSuccess);
    // No operation means no copy either, so the destination keeps its 0xEE.
    EXPECT_EQ(enginetest::Pixels(*images.destination), Bytes(7 * 5 * 4, 0xEE));
}

TYPED_TEST(RenderQueueTest, OneOperationReadsTheSourceAndWritesTheDestinationOnEveryWorker)
{
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        ScopedWorkerCount forced(workers);
        EngineImages images;
        auto step = StandInRenderer::Adding(1);
        TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
        Queue(engine, step);
        EXPECT_EQ(engine.RenderQueueCount(), 1);
        EXPECT_EQ(engine.Render(), kvn::KvSuccess);

        // Setup runs once per Render, however many workers there are.
        EXPECT_EQ(step->setupInputs, std::vector<KvAbstractImage*>{images.source.get()});
        const auto calls = step->SortedCalls();
        ASSERT_EQ(calls.size(), std::size_t(workers));
        for (int t = 0; t < workers; ++t) {
            EXPECT_EQ(calls[t].threadIndex, t);
            EXPECT_EQ(calls[t].threadCount, workers);
            EXPECT_EQ(calls[t].input, images.source.get());
            EXPECT_EQ(calls[t].output, images.destination.get());
        }
        // A single step reads the source and writes the destination directly, with no temporary.
        EXPECT_EQ(enginetest::Pixels(*images.destination), Plus(enginetest::Pixels(*images.source), 1));
    }
}

TYPED_TEST(RenderQueueTest, ThreeOperationsChainThroughTwoZeroFilledTemporaries)
{
    ScopedWorkerCount forced(3);
    EngineImages images(KvChannelOrderARGB);
    const Bytes original = enginetest::Pixels(*images.source);
    auto first = StandInRenderer::Adding(1), second = StandInRenderer::Adding(2), third = StandInRenderer::Adding(4);
    // Uses ARGB order and a quarter downsample factor, yet the temporaries still come out at the
    // source's size and order.
    TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleQuarter);
    Queue(engine, first);
    Queue(engine, second);
    Queue(engine, third);
    ASSERT_EQ(engine.RenderQueueCount(), 3);
    ASSERT_EQ(engine.Render(), kvn::KvSuccess);

    // Each step's first call reveals its output, which the next step must take as its input.
    KvAbstractImage* temporary1 = first->SortedCalls().front().output;
    KvAbstractImage* temporary2 = second->SortedCalls().front().output;
    for (KvAbstractImage* temporary : {temporary1, temporary2}) {
        EXPECT_NE(temporary, images.source.get());
        EXPECT_NE(temporary, images.destination.get());
    }
    EXPECT_NE(temporary1, temporary2);
    EXPECT_EQ(first->setupInputs, std::vector<KvAbstractImage*>{images.source.get()});
    EXPECT_EQ(second->setupInputs, std::vector<KvAbstractImage*>{temporary1});
    EXPECT_EQ(third->setupInputs, std::vector<KvAbstractImage*>{temporary2});
    for (const auto& [step, input, output] :
         {std::tuple{first, (KvAbstractImage*)images.source.get(), temporary1}, std::tuple{second, temporary1, temporary2},
          std::tuple{third, temporary2, (KvAbstractImage*)images.destination.get()}}) {
        for (const auto& call : step->SortedCalls()) {
            EXPECT_EQ(call.input, input);
            EXPECT_EQ(call.output, output);
            // Temporaries are zero-filled; the destination is not touched before its step.
            EXPECT_EQ(call.outputRangeWasZero, output != images.destination.get());
        }
    }
    // The stand-in's recorded temporaries had the source's size and order (it read the
    // destination's height from them); the chain adds up.
    EXPECT_EQ(enginetest::Pixels(*images.destination), Plus(original, 7));
    EXPECT_EQ(enginetest::Pixels(*images.source), original);
}

TYPED_TEST(RenderQueueTest, LastFailingWorkerOfAStepDecidesTheStatus)
{
    struct Case { const char* name; std::function<void()> thread0, thread1; int expected; };
    // Workers 0 and 1 throw and worker 2 never does. The higher index wins either way round, and a
    // later success does not clear an earlier failure. A length_error thrown by a worker gives
    // 1001.
    const Case cases[] = {
        {"2 then 1001", [] { throw std::runtime_error("x"); }, [] { throw std::length_error("x"); }, 1001},
        {"1001 then 2", [] { throw std::length_error("x"); }, [] { throw std::runtime_error("x"); }, 2},
        {"8 then success", [] { throw std::bad_alloc(); }, [] {}, 8},
        {"success then 7", [] {}, [] { throw std::out_of_range("x"); }, 7},
    };
    ScopedWorkerCount forced(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineImages images;
        auto step = StandInRenderer::Adding(1);
        step->onWorker = [&](unsigned char index) {
            if (index == 0)
                c.thread0();
            if (index == 1)
                c.thread1();
        };
        TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
        Queue(engine, step);
        EXPECT_EQ(engine.Render(), c.expected);
    }
}

TYPED_TEST(RenderQueueTest, FailingWorkerDoesNotStopTheQueue)
{
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        ScopedWorkerCount forced(workers);
        EngineImages images;
        auto first = StandInRenderer::Adding(1);
        // The first step fails on every worker with domain_error, and the second fails only on
        // worker 0 with bad_alloc.
        first->onWorker = [](unsigned char) { throw std::domain_error("x"); };
        auto second = StandInRenderer::Adding(1);
        second->onWorker = [](unsigned char index) {
            if (index == 0)
                throw std::bad_alloc();
        };
        auto third = StandInRenderer::Filling(0x5A);
        TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
        Queue(engine, first);
        Queue(engine, second);
        Queue(engine, third);
        // The out-of-memory of the second step is the last failure; the third step still ran.
        EXPECT_EQ(engine.Render(), kvn::KvOutOfMemory);
        EXPECT_EQ(third->SortedCalls().size(), std::size_t(workers));
        // The third step overwrites the whole destination, so its bytes show it ran on every
        // worker despite the earlier failures.
        EXPECT_EQ(enginetest::Pixels(*images.destination), Bytes(7 * 5 * 4, 0x5A));
    }
}

TYPED_TEST(RenderQueueTest, FailingSetupEndsRenderWithTheConvertedCode)
{
    struct Case { const char* name; std::function<void()> raise; int expected; };
    // Here length_error gives 2, unlike a worker's length_error, which gives 1001.
    const Case cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, 8},
        {"runtime_error", [] { throw std::runtime_error("x"); }, 2},
        {"out_of_range", [] { throw std::out_of_range("x"); }, 7},
        {"length_error", [] { throw std::length_error("x"); }, 2},
    };
    ScopedWorkerCount forced(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineImages images;
        auto first = StandInRenderer::Adding(1), second = StandInRenderer::Adding(1), third = StandInRenderer::Adding(1);
        second->onSetup = c.raise;
        TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
        Queue(engine, first);
        Queue(engine, second);
        Queue(engine, third);
        EXPECT_EQ(engine.Render(), c.expected);
        // The first step rendered on both workers, into a temporary, so the destination keeps its
        // 0xEE. The second step had no worker calls, and the third was never set up.
        EXPECT_EQ(first->SortedCalls().size(), 2u);
        EXPECT_TRUE(second->SortedCalls().empty());
        EXPECT_TRUE(third->setupInputs.empty());
        EXPECT_EQ(enginetest::Pixels(*images.destination), Bytes(7 * 5 * 4, 0xEE));
        // The queue is kept; a later render runs it again.
        EXPECT_EQ(engine.RenderQueueCount(), 3);
    }
}

TYPED_TEST(RenderQueueTest, RefusedOperationLeavesTheQueueUnchanged)
{
    EngineImages images;
    TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
    Queue(engine, StandInRenderer::Adding(1));
    struct Case { const char* name; std::function<std::shared_ptr<AbstractRenderer>()> make; int expected; };
    // A factory that throws: bad_alloc gives 8, invalid_argument 4 and a plain exception 2, and in
    // each case the queue keeps only its one earlier step.
    const Case cases[] = {
        {"out of memory", []() -> std::shared_ptr<AbstractRenderer> { throw std::bad_alloc(); }, 8},
        {"invalid argument", []() -> std::shared_ptr<AbstractRenderer> { throw std::invalid_argument("x"); }, 4},
        {"other exception", []() -> std::shared_ptr<AbstractRenderer> { throw std::exception(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.AddOperation(c.make), c.expected);
        EXPECT_EQ(engine.RenderQueueCount(), 1);
    }
    EXPECT_EQ(engine.Render(), kvn::KvSuccess);
    EXPECT_EQ(enginetest::Pixels(*images.destination), Plus(enginetest::Pixels(*images.source), 1));
}

TYPED_TEST(RenderQueueTest, RenderTwiceRunsTheQueueTwice)
{
    ScopedWorkerCount forced(2);
    EngineImages images;
    const Bytes original = enginetest::Pixels(*images.source);
    auto step = StandInRenderer::Adding(3);
    // In place, so the second run visibly starts from the first run's result.
    TypeParam engine(images.source, images.source, enginetest::Tables(), KvDownsampleNone);
    Queue(engine, step);
    EXPECT_EQ(engine.Render(), kvn::KvSuccess);
    EXPECT_EQ(engine.Render(), kvn::KvSuccess);
    // Two renders give two setups and, with 2 workers, four worker calls, adding 3 + 3 = 6 in all.
    EXPECT_EQ(step->setupInputs.size(), 2u);
    EXPECT_EQ(step->SortedCalls().size(), 4u);
    EXPECT_EQ(enginetest::Pixels(*images.source), Plus(original, 6));
}

TYPED_TEST(RenderQueueTest, ClearRenderQueueReleasesTheOperations)
{
    EngineImages images;
    std::weak_ptr<StandInRenderer> watched;
    {
        TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
        auto step = StandInRenderer::Adding(1);
        watched = step;
        Queue(engine, step);
        // The same renderer is queued twice; after step.reset() only the engine's references keep
        // it alive.
        Queue(engine, step);
        step.reset();
        EXPECT_FALSE(watched.expired());
        EXPECT_EQ(engine.ClearRenderQueue(), kvn::KvSuccess);
        EXPECT_TRUE(watched.expired());
        EXPECT_EQ(engine.RenderQueueCount(), 0);
        // An empty queue renders successfully and writes nothing.
        EXPECT_EQ(engine.Render(), kvn::KvSuccess);
        EXPECT_EQ(enginetest::Pixels(*images.destination), Bytes(7 * 5 * 4, 0xEE));

        auto kept = StandInRenderer::Adding(1);
        watched = kept;
        Queue(engine, kept);
    }
    // The destructor releases the queue as well.
    EXPECT_TRUE(watched.expired());
}

TYPED_TEST(RenderQueueTest, EngineNeverHoldsTheImages)
{
    EngineImages images;
    const long sourceUses = images.source.use_count(), destinationUses = images.destination.use_count();
    std::shared_ptr<KvAbstractImage> source = images.source, destination = images.destination;
    TypeParam engine(source, destination, enginetest::Tables(), KvDownsampleNone);
    // The one extra use is the local copy made above; the engine adds none.
    EXPECT_EQ(images.source.use_count(), sourceUses + 1);
    EXPECT_EQ(images.destination.use_count(), destinationUses + 1);
    EXPECT_EQ(engine.SourceImage(), images.source.get());
    EXPECT_EQ(engine.DownsampleFactor(), KvDownsampleNone);
    // LookupTables returns the very tables object passed in, not a copy.
    EXPECT_EQ(&engine.LookupTables(), &enginetest::Tables());
}

TYPED_TEST(RenderQueueTest, QueueCountWrapsAtSixteenBits)
{
    EngineImages images;
    TypeParam engine(images.source, images.destination, enginetest::Tables(), KvDownsampleNone);
    auto step = StandInRenderer::Adding(0);
    for (int i = 0; i < 65537; ++i)
        ASSERT_EQ(engine.AddOperation([&] { return step; }), kvn::KvSuccess);
    // The queue count is 16 bits wide, so 65537 additions read back as 65537 - 65536 = 1.
    EXPECT_EQ(engine.RenderQueueCount(), 1);
}
