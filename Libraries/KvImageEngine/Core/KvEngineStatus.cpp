#include "KvImageEngine/Core/KvEngineStatus.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace kvn {

int ConvertExceptionToKverr(const std::exception& exception, int defaultCode)
{
    // Exact types only: a length_error is a logic_error but has no code of its own.
    const std::type_info& type = typeid(exception);
    if (type == typeid(std::bad_alloc))
        return KvOutOfMemory;
    if (type == typeid(std::runtime_error))
        return KvRuntimeError;
    if (type == typeid(std::logic_error))
        return KvLogicError;
    if (type == typeid(std::invalid_argument))
        return KvInvalidArgument;
    if (type == typeid(std::out_of_range))
        return KvOutOfRange;
    return defaultCode;
}

} // namespace kvn
