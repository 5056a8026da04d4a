#pragma once

namespace kvn {

// System queries shared by every fan-out of worker threads.
class KvSystem
{
public:
    KvSystem() = delete;

    // Number of processors the system currently schedules this process on, 1..255.
    // Worker indexes and counts are 8-bit, hence the upper bound.
    static int GetCPUCoreCount();

    // Turns a platform answer into a worker count: 0 or less gives 1, more than 255 gives 255.
    static int ClampCoreCount(long platformAnswer);

    // Tests force a worker count (1..255) to show that results do not depend on it; 0 restores
    // the platform's answer.
    static void SetCPUCoreCountOverride(int count);
};

} // namespace kvn
