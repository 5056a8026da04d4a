/*
 * Holds a background image, a reference to the lookup tables, a downsample factor and an ordered
 * queue of shared compositing operations, and plays that queue into the background. AddOperation
 * builds each operation with a factory the caller supplies and appends it. Render then runs the
 * steps in queue order. Each public entry point turns a standard exception into a status code.
 */
#include "KvImageEngine/Compositors/KvImageCompositor.h"

#include "KvImageEngine/Compositors/KvLayerOpacity.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <exception>
#include <vector>

namespace kvn::image {

class KvImageCompositor_Private
{
public:
    KvImageCompositor_Private(KvAbstractImage* background, double backgroundOpacity, KvLookupTables& tables,
                              KvDownsampleFactor factor)
        : m_background(background), m_backgroundOpacity(backgroundOpacity), m_tables(tables), m_factor(factor)
    {
    }

    KvAbstractImage* m_background;
    double m_backgroundOpacity;
    KvLookupTables& m_tables;
    KvDownsampleFactor m_factor;
    std::vector<std::shared_ptr<AbstractCompositor>> m_queue;
};

KvImageCompositor::KvImageCompositor(KvAbstractImage* background, double backgroundOpacity, KvLookupTables& tables,
                                     KvDownsampleFactor factor)
    : d(std::make_unique<KvImageCompositor_Private>(background, backgroundOpacity, tables, factor))
{
    // This is applied once, here, so repeated Render calls never rescale the alpha. An opacity of
    // 1.0 or above, or NaN, leaves the alpha untouched.
    if (backgroundOpacity < 1.0)
        ChangeLayerOpacity(background, backgroundOpacity);
}

// Only background.get() is kept, so this overload holds no reference count on the image.
KvImageCompositor::KvImageCompositor(const std::shared_ptr<KvAbstractImage>& background, double backgroundOpacity,
                                     KvLookupTables& tables, KvDownsampleFactor factor)
    : KvImageCompositor(background.get(), backgroundOpacity, tables, factor)
{
}

KvImageCompositor::~KvImageCompositor() = default;

KvAbstractImage* KvImageCompositor::BackgroundLayer() const { return d->m_background; }
// The size is narrowed to unsigned short, so a queue of 65536 steps would report 0.
unsigned short KvImageCompositor::RenderQueueCount() const { return static_cast<unsigned short>(d->m_queue.size()); }
KvDownsampleFactor KvImageCompositor::DownsampleFactor() const { return d->m_factor; }
KvLookupTables& KvImageCompositor::LookupTables() const { return d->m_tables; }

int KvImageCompositor::ClearRenderQueue()
{
    try {
        d->m_queue.clear();
    } catch (const std::exception& exception) {
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return KvSuccess;
}

int KvImageCompositor::AddOperation(const std::function<std::shared_ptr<AbstractCompositor>()>& make)
{
    try {
        // make() runs before anything is appended, and push_back leaves the vector unchanged if it
        // throws, so a failed call queues nothing.
        std::shared_ptr<AbstractCompositor> operation = make();
        d->m_queue.push_back(std::move(operation));
    } catch (const std::exception& exception) {
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return KvSuccess;
}

int KvImageCompositor::Render()
{
    int result = KvSuccess;
    try {
        // The worker count is read once per Render, so every step splits its work into the same
        // number of shares.
        const unsigned char workers = WorkerThreadCount();
        KvAbstractImage* background = d->m_background;
        // Each step sees the finished result of the one before: all workers of a step are joined
        // before the next step's Setup.
        for (const std::shared_ptr<AbstractCompositor>& operation : d->m_queue) {
            operation->Setup(background);
            const int status = RunWorkerThreads(workers, [&](unsigned char index, unsigned char count) {
                operation->Render(background, index, count);
            });
            // A failed step doesn't stop the later ones; the last non-success status among all the
            // steps is what gets returned.
            if (status != KvSuccess)
                result = status;
        }
    } catch (const std::exception& exception) {
        // An exception thrown out of a Setup or the worker run ends the pass at once; steps that
        // already ran stay painted into the background.
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return result;
}

} // namespace kvn::image
