#pragma once

#include <exception>

namespace kvn {

// Status codes returned by every public call of the image engine (0 is success).
enum KvEngineStatus : int {
    KvSuccess = 0,
    KvRuntimeError = 2,
    KvLogicError = 3,
    KvInvalidArgument = 4,
    KvOutOfRange = 7,
    KvOutOfMemory = 8,
    KvNotImplemented = 10,
    KvImagesDoNotMatch = 1000,
    KvWorkerThreadFailure = 1001,
};

// Maps an exception's exact dynamic type to a status code; derived types give the default.
int ConvertExceptionToKverr(const std::exception& exception, int defaultCode);

} // namespace kvn
