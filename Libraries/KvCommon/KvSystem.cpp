#include "KvCommon/KvSystem.h"

#include <atomic>
#include <sched.h>
#include <unistd.h>

namespace kvn {

namespace {
std::atomic<int> g_coreCountOverride{0};

// Linux stands in for the Mac's scheduled-processor query: the processors in this process's
// affinity mask, or the online processors when the mask cannot be read.
long PlatformScheduledProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
    return sysconf(_SC_NPROCESSORS_ONLN);
}
} // namespace

int KvSystem::ClampCoreCount(long platformAnswer)
{
    if (platformAnswer <= 0)
        return 1;
    if (platformAnswer > 255)
        return 255;
    return static_cast<int>(platformAnswer);
}

int KvSystem::GetCPUCoreCount()
{
    const int forced = g_coreCountOverride.load(std::memory_order_relaxed);
    if (forced > 0)
        return ClampCoreCount(forced);
    return ClampCoreCount(PlatformScheduledProcessors());
}

void KvSystem::SetCPUCoreCountOverride(int count)
{
    g_coreCountOverride.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

} // namespace kvn
