#pragma once

namespace kvtl {

// Processor-extension flags handed to some operations; the engines always clear them and the
// operations then run their portable path.
struct CPUExtensions
{
    int mmx = 0;
    int sse = 0;
    int sse2 = 0;
    int altivec = 0;
};

} // namespace kvtl
