/*
 * Fans one callable out over POSIX threads. Each thread gets a record with its index, the thread
 * count and a pointer to the shared callable, runs it, and hands back a status through its exit
 * value. RunWorkerThreads joins every thread it started before reporting a creation or join
 * failure, so no thread outlives the records it reads.
 */
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include "KvCommon/KvSystem.h"
#include "KvImageEngine/Core/KvEngineStatus.h"

#include <cstdint>
#include <exception>
#include <pthread.h>
#include <stdexcept>
#include <vector>

namespace kvn::image {

namespace {
struct WorkerRecord
{
    unsigned char threadIndex;
    unsigned char threadCount;
    // Points at the caller's function, which lives until every thread is joined.
    const std::function<void(unsigned char, unsigned char)>* work;
};

void* WorkerEntryPoint(void* argument)
{
    const auto* record = static_cast<WorkerRecord*>(argument);
    // The status travels as an integer cast into the pointer that the thread returns.
    std::intptr_t status = KvSuccess;
    try {
        (*record->work)(record->threadIndex, record->threadCount);
    } catch (const std::exception& exception) {
        status = ConvertExceptionToKverr(exception, KvWorkerThreadFailure);
    } catch (...) {
        status = KvWorkerThreadFailure;
    }
    return reinterpret_cast<void*>(status);
}
} // namespace

unsigned char WorkerThreadCount()
{
    return static_cast<unsigned char>(KvSystem::GetCPUCoreCount());
}

int RunWorkerThreads(unsigned char threadCount, const std::function<void(unsigned char, unsigned char)>& work)
{
    if (threadCount == 0)
        threadCount = 1;
    // The records are sized up front and never resized, so the addresses handed to threads stay
    // valid.
    std::vector<WorkerRecord> records(threadCount);
    std::vector<pthread_t> threads;
    threads.reserve(threadCount);
    bool createFailed = false;
    for (unsigned int index = 0; index < threadCount; ++index) {
        records[index] = WorkerRecord{static_cast<unsigned char>(index), threadCount, &work};
        pthread_t thread;
        if (pthread_create(&thread, nullptr, &WorkerEntryPoint, &records[index]) != 0) {
            createFailed = true;
            // Stops starting threads but still joins the ones already running.
            break;
        }
        threads.push_back(thread);
    }

    int result = KvSuccess;
    bool joinFailed = false;
    for (pthread_t thread : threads) {
        void* exitValue = nullptr;
        if (pthread_join(thread, &exitValue) != 0) {
            joinFailed = true;
            continue;
        }
        // A later failing thread overwrites an earlier status, so the highest failing index wins.
        const int status = static_cast<int>(reinterpret_cast<std::intptr_t>(exitValue));
        if (status != KvSuccess)
            result = status;
    }
    // Thrown only after the join loop, so no worker is left running.
    if (createFailed)
        throw std::runtime_error("Cannot create thread");
    if (joinFailed)
        throw std::runtime_error("Cannot join thread");
    return result;
}

} // namespace kvn::image
