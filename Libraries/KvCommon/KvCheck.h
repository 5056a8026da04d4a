#pragma once

// An always-on check for states the program must never continue from (it stays on in release
// builds, unlike assert): the message goes to standard error and the program stops.
namespace kvn {

[[noreturn]] void KvCheckFailed(const char* message, const char* file, int line);

} // namespace kvn

#define KV_CHECK(condition, message)                              \
    do {                                                          \
        if (!(condition)) ::kvn::KvCheckFailed((message), __FILE__, __LINE__); \
    } while (false)
