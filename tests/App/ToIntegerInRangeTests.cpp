/*
 * Checks ToIntegerInRange<T>(value, low, high). NaN counts as 0 before clamping, so it gives 0 in
 * [-5, 5] but 3 in [3, 5]. Values outside [low, high], infinities and 1e300 included, clamp to the
 * nearer end. The rest truncate toward zero, so 2.7 gives 2, -2.7 gives -2 and -0.5 gives 0.
 */
#include "Modules/App/Model/Items/ToIntegerInRange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tsr::app {
namespace {

TEST(ToIntegerInRange, NaNIsZeroThenClampedAndTruncated)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        int low, high, expected;
    };
    Row const rows[] = {
        {2.7, 0, 10, 2},   {-2.7, -10, 10, -2}, {-0.5, 0, 10, 0}, {-3, 0, 10, 0}, {10.9, 0, 10, 10},
        {1e300, 0, 10, 10}, {-inf, -5, 5, -5},  {inf, -5, 5, 5},  {nan, -5, 5, 0}, {nan, 3, 5, 3},
    };
    for (Row const& row : rows)
        EXPECT_EQ(ToIntegerInRange<int>(row.value, row.low, row.high), row.expected) << row.value;

    unsigned int const largest = std::numeric_limits<unsigned int>::max();
    EXPECT_EQ(ToIntegerInRange<unsigned int>(4294967295.9, 0, largest), largest);
    EXPECT_EQ(ToIntegerInRange<unsigned int>(4294967294.5, 0, largest), 4294967294u);
    EXPECT_EQ(ToIntegerInRange<std::int32_t>(-3e9, std::numeric_limits<std::int32_t>::min(), 0),
              std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace tsr::app
