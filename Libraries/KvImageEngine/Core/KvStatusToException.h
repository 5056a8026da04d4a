#pragma once

#include "KvImageEngine/Core/KvEngineStatus.h"

#include <new>
#include <stdexcept>

namespace kvn::image {

// Setup code that runs a nested engine or a fan-out of its own gets a status back, but must report
// failure by throwing: this rethrows a status as the exception the engine boundary turns back into
// the same code (8, 7, 4, 3; anything else as a runtime error, 2). Status 0 returns.
inline void ThrowOnFailureStatus(int status, const char* what)
{
    switch (status) {
    case KvSuccess:
        return;
    case KvOutOfMemory:
        throw std::bad_alloc();
    case KvOutOfRange:
        throw std::out_of_range(what);
    case KvInvalidArgument:
        throw std::invalid_argument(what);
    case KvLogicError:
        throw std::logic_error(what);
    default:
        throw std::runtime_error(what);
    }
}

} // namespace kvn::image
