#pragma once

#include "Modules/App/Model/TSerr.h"

#include "KvImageEngine/Core/KvEngineStatus.h"

namespace tsr::app::helper {

// What an engine's Render() result means to the pipeline: running out of memory is reported as
// such so that the program can offer to save; every other failure is a failed render.
inline TSerr EngineResultToStatus(int engineResult, TSerr failure = TSEngineFailed)
{
    if (engineResult == kvn::KvSuccess)
        return TSSuccess;
    if (engineResult == kvn::KvOutOfMemory)
        return TSOutOfMemory;
    return failure;
}

} // namespace tsr::app::helper
