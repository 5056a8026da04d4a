/*
 * Holds the queued operations and runs them one after another. Each step reads the previous step's
 * output, or the source for the first step. Every step but the last writes a fresh zero-filled
 * temporary; the last step writes the destination. Each step calls Setup once on the calling
 * thread, then fans Render out over the worker threads with the same input and output. Every
 * standard exception is turned into a status at the method boundary.
 */
#include "KvImageEngine/Core/KvRenderQueue.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <exception>

namespace kvn::image {

KvRenderQueue::KvRenderQueue(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                             KvDownsampleFactor factor)
    : m_source(source), m_destination(destination), m_tables(tables), m_factor(factor)
{
}

int KvRenderQueue::Clear()
{
    try {
        // Releases the queued operations; the images are untouched.
        m_queue.clear();
    } catch (const std::exception& exception) {
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return KvSuccess;
}

int KvRenderQueue::Add(const std::function<std::shared_ptr<AbstractRenderer>()>& make)
{
    try {
        // make is called before push_back, so if either throws the queue is unchanged.
        std::shared_ptr<AbstractRenderer> operation = make();
        m_queue.push_back(std::move(operation));
    } catch (const std::exception& exception) {
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return KvSuccess;
}

int KvRenderQueue::Render()
{
    int result = KvSuccess;
    try {
        // Read once, so every step splits its work over the same number of workers.
        const unsigned char workers = WorkerThreadCount();
        // The previous step's temporary is freed once the step that reads it has run, so at
        // most two temporaries exist at a time.
        std::unique_ptr<KvImage8> previous;
        for (std::size_t step = 0; step < m_queue.size(); ++step) {
            KvAbstractImage* input = previous ? previous.get() : m_source;
            std::unique_ptr<KvImage8> temporary;
            KvAbstractImage* output = m_destination;
            // With a single operation, the first step writes straight into the destination. An
            // empty queue renders nothing and returns success.
            if (step + 1 < m_queue.size()) {
                // Temporaries take the input's size and channel order, so every step sees one
                // geometry.
                temporary = std::make_unique<KvImage8>(input->Width(), input->Height(),
                                                       input->PixelChannelOrder(), true);
                output = temporary.get();
            }
            std::shared_ptr<AbstractRenderer> operation = m_queue[step];
            operation->Setup(input);
            const int status = RunWorkerThreads(workers, [&](unsigned char index, unsigned char count) {
                operation->Render(input, output, index, count);
            });
            // A failing step does not stop later steps; the last non-zero status is the one
            // returned.
            if (status != KvSuccess)
                result = status;
            previous = std::move(temporary);
        }
    } catch (const std::exception& exception) {
        // A temporary that cannot be allocated, or a thread failure thrown by RunWorkerThreads,
        // ends the render here with its mapped status.
        return ConvertExceptionToKverr(exception, KvRuntimeError);
    }
    return result;
}

} // namespace kvn::image
