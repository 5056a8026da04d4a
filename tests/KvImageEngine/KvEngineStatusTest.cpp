/*
 * Checks kvn::ConvertExceptionToKverr, which maps an exception to a status code by its exact
 * dynamic type. Five standard types have fixed codes, and every other type, subclasses of those
 * five included, gets the default passed in.
 */
#include "KvImageEngine/Core/KvEngineStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {
// Derived from std::bad_alloc so the table shows that a subclass does not inherit code 8.
struct DerivedAllocationFailure : std::bad_alloc {};

struct Case
{
    const char* name;
    std::function<void()> raise;
    // Each case is checked with defaults 2 and 1001; runtime_error's own code is 2, so only the
    // 1001 column tells it apart from a default.
    int withDefault2;
    int withDefault1001;
};
} // namespace

// Only the exact type decides: anything derived from one of the five types gets the default.
TEST(ConvertExceptionToKverr, ExactTypesHaveCodesAndEverythingElseTheDefault)
{
    const Case cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, 8, 8},
        {"runtime_error", [] { throw std::runtime_error("x"); }, 2, 2},
        {"logic_error", [] { throw std::logic_error("x"); }, 3, 3},
        {"invalid_argument", [] { throw std::invalid_argument("x"); }, 4, 4},
        {"out_of_range", [] { throw std::out_of_range("x"); }, 7, 7},
        {"length_error", [] { throw std::length_error("x"); }, 2, 1001},
        {"domain_error", [] { throw std::domain_error("x"); }, 2, 1001},
        {"range_error", [] { throw std::range_error("x"); }, 2, 1001},
        {"overflow_error", [] { throw std::overflow_error("x"); }, 2, 1001},
        {"bad_array_new_length", [] { throw std::bad_array_new_length(); }, 2, 1001},
        {"derived bad_alloc", [] { throw DerivedAllocationFailure(); }, 2, 1001},
        {"exception", [] { throw std::exception(); }, 2, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            FAIL() << "nothing thrown";
        } catch (const std::exception& exception) {
            EXPECT_EQ(kvn::ConvertExceptionToKverr(exception, 2), c.withDefault2);
            EXPECT_EQ(kvn::ConvertExceptionToKverr(exception, 1001), c.withDefault1001);
        }
    }
}
