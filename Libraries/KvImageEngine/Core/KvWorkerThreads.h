#pragma once

#include <functional>

namespace kvn::image {

// Runs work(threadIndex, threadCount) on threadCount POSIX threads started in index order and
// joins them all in index order. Returns the last non-zero status a worker returned (0 when all
// succeeded). A worker's standard exception becomes its status through ConvertExceptionToKverr
// with 1001 as the default. Throws std::runtime_error("Cannot create thread" / "Cannot join
// thread") after joining every thread it did start.
int RunWorkerThreads(unsigned char threadCount, const std::function<void(unsigned char, unsigned char)>& work);

// The worker count of every fan-out: the processor count, 1..255.
unsigned char WorkerThreadCount();

} // namespace kvn::image
