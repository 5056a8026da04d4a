/*
 * Writes the failed check's message, file and line to standard error, then aborts the process.
 */
#include "KvCommon/KvCheck.h"

#include <cstdio>
#include <cstdlib>

namespace kvn {

void KvCheckFailed(const char* message, const char* file, int line)
{
    std::fprintf(stderr, "Fatal: %s (%s:%d)\n", message, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace kvn
