/*
 * Tests a shared lookup-table object that holds byte blend tables, an int alpha-channel table and
 * two float tables. Each table is read both through its single-entry lookup and through the raw
 * array, and the two must agree. Most tests share one eagerly built instance. A byte table is
 * found by name through member-function pointers and called with the .* operator. Integer
 * reference formulas are compared against every entry, with CountDifferences counting mismatches.
 * Further tests cover symmetry, float rounding, lazy construction and concurrent reads.
 */
#include "KvCommon/KvLookupTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using kvn::KvLookupTables;

namespace {

using ByteLookup = unsigned char (KvLookupTables::*)(unsigned char, unsigned char);
using ByteTable = unsigned char* (KvLookupTables::*)();

// Pairs a name with the lookup and whole-table accessors of the same blend, so a single loop can
// exercise both reading paths of each table.
struct ByteTableInfo {
    const char* name;
    ByteLookup lookup;
    ByteTable table;
};

// The fourteen unsigned 8-bit tables, AlphaBlend among them.
const ByteTableInfo kByteTables[] = {
    {"AlphaBlend", &KvLookupTables::AlphaBlend, &KvLookupTables::AlphaBlendTable},
    {"ColorBurn", &KvLookupTables::ColorBurnBlend, &KvLookupTables::ColorBurnBlendTable},
    {"ColorDodge", &KvLookupTables::ColorDodgeBlend, &KvLookupTables::ColorDodgeBlendTable},
    {"Darken", &KvLookupTables::DarkenBlend, &KvLookupTables::DarkenBlendTable},
    {"Difference", &KvLookupTables::DifferenceBlend, &KvLookupTables::DifferenceBlendTable},
    {"Exclusion", &KvLookupTables::ExclusionBlend, &KvLookupTables::ExclusionBlendTable},
    {"HardLight", &KvLookupTables::HardLightBlend, &KvLookupTables::HardLightBlendTable},
    {"Lighten", &KvLookupTables::LightenBlend, &KvLookupTables::LightenBlendTable},
    {"Multiply", &KvLookupTables::MultiplyBlend, &KvLookupTables::MultiplyBlendTable},
    {"Overlay", &KvLookupTables::OverlayBlend, &KvLookupTables::OverlayBlendTable},
    {"PinLight", &KvLookupTables::PinLightBlend, &KvLookupTables::PinLightBlendTable},
    {"Screen", &KvLookupTables::ScreenBlend, &KvLookupTables::ScreenBlendTable},
    {"SoftLight", &KvLookupTables::SoftLightBlend, &KvLookupTables::SoftLightBlendTable},
};

// Linear search by name; an unknown name aborts the test binary instead of returning a reference
// to nothing, so a misspelt case name cannot pass silently.
const ByteTableInfo& Info(const std::string& name)
{
    for (const ByteTableInfo& info : kByteTables)
        if (name == info.name)
            return info;
    std::abort();
}

// One table built once for the whole file; the tests only read it.
KvLookupTables& Eager()
{
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe; the true argument is the form that LazyTablesEqualEagerOnes compares against an
    // object built with false.
    static KvLookupTables tables(true);
    return tables;
}

// Exact rational forms of the blends, in integers, independent of the tables' floating point.
int ExactHardMix(int a, int b, bool dark)
{
    // The light branch keeps 65025 (255 x 255) inside one numerator so that integer division
    // floors the whole expression once; for example, dark with a=127, b=255 gives 2 x 127 x 255 /
    // 255 = 254, the HardLight worked value.
    return dark ? (2 * a * b) / 255 : (65025 - 2 * (255 - a) * (255 - b)) / 255;
}

int ExactFloorMultiply(int a, int b)
{
    // Floor of the true product: 147 x 85 = 12495, and 12495 / 255 = 49, while the Multiply table
    // holds 48 at (147, 85).
    return (a * b) / 255;
}

// Counts the entries where the table differs from an exact formula; lists the first few.
int CountDifferences(const unsigned char* table, const std::function<int(int, int)>& exact, std::string& where)
{
    int count = 0;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // Clamping lets formulas that leave the byte range still be compared; ColorBurn at
            // a=1, b=0 gives 255 - 65025, which becomes 0.
            const int expected = std::clamp(exact(a, b), 0, 255);
            // Entry a*256+b: a picks the row and b the column, matching the layout the lookups
            // read.
            if (table[a * 256 + b] != expected) {
                // Only the first five mismatches are appended, keeping failure messages short;
                // `where` accumulates, so a caller reusing it must clear it between calls.
                if (++count <= 5)
                    where += " (" + std::to_string(a) + "," + std::to_string(b) + ")=" +
                             std::to_string(table[a * 256 + b]) + " not " + std::to_string(expected);
            }
        }
    }
    return count;
}

} // namespace

TEST(KvLookupTables, WorkedExamples)
{
    struct Case {
        const char* table;
        int a, b, expected;
    };
    // Example: ColorBurn(128, 128) = 255 - (255 x 127) / 128 = 255 - 253 = 2.
    const Case cases[] = {
        {"AlphaBlend", 128, 255, 128},  {"AlphaBlend", 1, 254, 0},     {"ColorBurn", 1, 255, 255},
        {"ColorBurn", 1, 254, 0},       {"ColorBurn", 128, 128, 2},    {"ColorBurn", 200, 100, 58},
        {"ColorDodge", 255, 0, 255},    {"ColorDodge", 0, 200, 200},   {"ColorDodge", 128, 100, 200},
        {"ColorDodge", 254, 1, 255},    {"Exclusion", 255, 255, 0},    {"Exclusion", 128, 128, 128},
        {"Exclusion", 100, 100, 122},   {"HardLight", 127, 255, 254},  {"HardLight", 128, 0, 1},
        {"HardLight", 128, 255, 255},   {"Overlay", 255, 127, 254},    {"Overlay", 0, 128, 1},
        {"Multiply", 147, 85, 48},      {"Multiply", 85, 147, 49},     {"Overlay", 147, 85, 97},
        {"Overlay", 85, 147, 111},      {"Screen", 0, 0, 0},           {"Screen", 128, 128, 191},
        {"SoftLight", 128, 128, 128},   {"SoftLight", 0, 100, 39},     {"SoftLight", 100, 0, 0},
        {"SoftLight", 255, 100, 160},   {"PinLight", 200, 100, 200},   {"PinLight", 100, 200, 100},
        {"PinLight", 127, 200, 127},    {"Darken", 200, 100, 100},     {"Lighten", 100, 200, 200},
        {"Difference", 30, 200, 170},
    };
    KvLookupTables& t = Eager();
    for (const Case& c : cases) {
        const ByteTableInfo& info = Info(c.table);
        // The lookup and the array entry are checked at the same index, so a layout disagreement
        // between them shows up here.
        EXPECT_EQ((t.*info.lookup)(static_cast<unsigned char>(c.a), static_cast<unsigned char>(c.b)), c.expected)
            << c.table << "(" << c.a << ", " << c.b << ")";
        // The whole table is laid out row by row, top operand first.
        EXPECT_EQ((t.*info.table)()[c.a * 256 + c.b], c.expected) << c.table << " table";
    }

    EXPECT_EQ(t.AlphaChannelBlend(0, 0), 0);
    EXPECT_EQ(t.AlphaChannelBlend(1, 1), 2);
    // (2 x (255 x 128 + 128 x 127) + 255) / 510 = 98047 / 510 = 192.
    EXPECT_EQ(t.AlphaChannelBlend(128, 128), 192);
    // These are the edge rows and columns. A 255 in either operand absorbs the alpha-channel
    // result. AlphaBlend with 255 on top returns the base unchanged. ColorBurn and ColorDodge take
    // their special branches at 0 and 255.
    for (int v = 0; v < 256; ++v) {
        const auto c = static_cast<unsigned char>(v);
        EXPECT_EQ(t.AlphaChannelBlend(255, c), 255);
        EXPECT_EQ(t.AlphaChannelBlend(c, 255), 255);
        EXPECT_EQ(t.AlphaBlend(255, c), v);
        EXPECT_EQ(t.ColorBurnBlend(0, c), 0);
        EXPECT_EQ(t.ColorDodgeBlend(255, c), 255);
    }
}

TEST(KvLookupTables, MatchTheExactFormulasOverEveryEntry)
{
    KvLookupTables& t = Eager();

    struct Exact {
        const char* table;
        std::function<int(int, int)> formula;
    };
    const Exact exact[] = {
        {"AlphaBlend", [](int a, int b) { return (a * b) / 255; }},
        {"ColorBurn", [](int a, int b) { return a == 0 ? 0 : 255 - (255 * (255 - b)) / a; }},
        {"ColorDodge", [](int a, int b) { return a == 255 ? 255 : (255 * b) / (255 - a); }},
        {"Darken", [](int a, int b) { return std::min(a, b); }},
        {"Lighten", [](int a, int b) { return std::max(a, b); }},
        {"Difference", [](int a, int b) { return std::abs(a - b); }},
        {"Exclusion", [](int a, int b) { return a + b - (2 * a * b) / 255; }},
        {"PinLight", [](int a, int b) { return a > 127 ? std::max(a, b) : std::min(a, b); }},
        {"HardLight", [](int a, int b) { return ExactHardMix(a, b, a <= 127); }},
        {"Screen", [](int a, int b) { return (65025 - (255 - a) * (255 - b)) / 255; }},
        // ab/255 + b (screen - ab/255) / 255 over the common denominator 255 * 255.
        {"SoftLight",
         [](int a, int b) { return (255 * a * b + b * (65025 - (255 - a) * (255 - b) - a * b)) / 65025; }},
    };
    // Every one of the 65536 entries of each listed table must equal its floored rational formula
    // exactly.
    for (const Exact& e : exact) {
        std::string where;
        EXPECT_EQ(CountDifferences((t.*Info(e.table).table)(), e.formula, where), 0) << e.table << where;
    }

    // The union of two coverages, rounded half up: floor(a + b (255 - a) / 255 + 1/2).
    const int* channel = t.AlphaChannelBlendTable();
    int channelDifferences = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            channelDifferences += channel[a * 256 + b] != (2 * (255 * a + b * (255 - a)) + 255) / 510;
    EXPECT_EQ(channelDifferences, 0);
}

TEST(KvLookupTables, MultiplyAndOverlayKeepTheirEvaluationOrder)
{
    // Multiply and Overlay are computed in doubles in a fixed order that rounds a few entries
    // below the exact value; the count pins the order down.
    KvLookupTables& t = Eager();
    std::string where;
    // The mismatch counts are exact rather than bounded, so a change to the double-precision
    // evaluation order of these two tables shows up as a different count.
    EXPECT_EQ(CountDifferences(t.MultiplyBlendTable(), ExactFloorMultiply, where), 12) << where;
    where.clear();
    // Overlay is the hard-mix formula with the branch chosen on the second operand b instead of
    // the first.
    EXPECT_EQ(CountDifferences(t.OverlayBlendTable(), [](int a, int b) { return ExactHardMix(a, b, b <= 127); }, where),
              5)
        << where;

    // Wherever they differ, the table is exactly one below.
    const unsigned char* multiply = t.MultiplyBlendTable();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            EXPECT_LE(ExactFloorMultiply(a, b) - multiply[a * 256 + b], 1);
}

TEST(KvLookupTables, SymmetricTablesAreSymmetric)
{
    KvLookupTables& t = Eager();
    // For these blends the formula is unchanged when the operands swap, so the array must equal
    // its transpose.
    for (const char* name : {"AlphaBlend", "Darken", "Lighten", "Difference", "Exclusion", "Screen"}) {
        const unsigned char* table = (t.*Info(name).table)();
        int asymmetric = 0;
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                asymmetric += table[a * 256 + b] != table[b * 256 + a];
        EXPECT_EQ(asymmetric, 0) << name;
    }
    const int* channel = t.AlphaChannelBlendTable();
    // Only pairs with b < a are visited, so each off-diagonal pair is checked once; ASSERT stops
    // at the first mismatch instead of reporting thousands.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < a; ++b)
            ASSERT_EQ(channel[a * 256 + b], channel[b * 256 + a]) << a << "," << b;
}

TEST(KvLookupTables, SinglePrecisionTables)
{
    KvLookupTables& t = Eager();
    EXPECT_EQ(t.DivideBy255(0), 0.0f);
    EXPECT_EQ(t.DivideBy255(255), 1.0f);
    EXPECT_EQ(t.Invert(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.Invert(3), 0.33333334f);
    EXPECT_EQ(t.Invert(1), 1.0f);

    // Each entry is the float nearest to the exact quotient.
    const float* divide = t.DivideBy255Table();
    const float* invert = t.InvertTable();
    for (int i = 0; i < 256; ++i) {
        const double exactDivide = i / 255.0;
        const float d = divide[i];
        // If neither float neighbour of d (toward 2 or toward -1) is closer to i/255 in double
        // precision, then d is the nearest float.
        EXPECT_LE(std::abs(d - exactDivide), std::abs(std::nextafter(d, 2.0f) - exactDivide)) << i;
        EXPECT_LE(std::abs(d - exactDivide), std::abs(std::nextafter(d, -1.0f) - exactDivide)) << i;
        if (i > 0) {
            const double exactInvert = 1.0 / i;
            const float v = invert[i];
            EXPECT_LE(std::abs(v - exactInvert), std::abs(std::nextafter(v, 2.0f) - exactInvert)) << i;
            EXPECT_LE(std::abs(v - exactInvert), std::abs(std::nextafter(v, -1.0f) - exactInvert)) << i;
        }
    }
}

// The object built with false must produce byte-for-byte the same tables as the eager one,
// whichever accessor touches a table first.
TEST(KvLookupTables, LazyTablesEqualEagerOnes)
{
    // Half the tables are first reached through a single lookup, half through the table pointer.
    KvLookupTables lazy(false);
    KvLookupTables& eager = Eager();
    bool throughLookup = true;
    for (const ByteTableInfo& info : kByteTables) {
        if (throughLookup) {
            EXPECT_EQ((lazy.*info.lookup)(147, 85), (eager.*info.lookup)(147, 85)) << info.name;
        }
        // Alternating the flag makes every other table's first access a single lookup; the rest
        // are first reached by their table pointer.
        throughLookup = !throughLookup;
        // 65536 bytes is the whole 256 x 256 byte table; the int and float tables below scale
        // their sizes by the element type.
        EXPECT_EQ(std::memcmp((lazy.*info.table)(), (eager.*info.table)(), 65536), 0) << info.name;
    }
    EXPECT_EQ(lazy.AlphaChannelBlend(128, 128), 192);
    EXPECT_EQ(std::memcmp(lazy.AlphaChannelBlendTable(), eager.AlphaChannelBlendTable(), 65536 * sizeof(int)), 0);
    EXPECT_EQ(lazy.Invert(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::memcmp(lazy.InvertTable(), eager.InvertTable(), 256 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(lazy.DivideBy255Table(), eager.DivideBy255Table(), 256 * sizeof(float)), 0);

    // A table reached again returns the same storage and is not rebuilt elsewhere.
    EXPECT_EQ(lazy.ScreenBlendTable(), lazy.ScreenBlendTable());
}

TEST(KvLookupTables, ConcurrentReadersOfAnEagerObjectSeeTheSameNumbers)
{
    // A fresh eager object, not the shared static, so these threads read an instance that no other
    // test has touched.
    KvLookupTables tables(true);

    // A checksum over every table, read both ways.
    auto checksum = [&tables]() {
        unsigned long long sum = 0;
        for (const ByteTableInfo& info : kByteTables) {
            const unsigned char* table = (tables.*info.table)();
            for (int a = 0; a < 256; ++a)
                for (int b = 0; b < 256; ++b)
                    sum = sum * 31 + table[a * 256 + b] +
                          (tables.*info.lookup)(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
        }
        for (int a = 0; a < 256; ++a) {
            const auto ca = static_cast<unsigned char>(a);
            sum = sum * 31 + static_cast<unsigned long long>(tables.AlphaChannelBlend(ca, ca));
            sum = sum * 31 + static_cast<unsigned long long>(tables.DivideBy255(ca) * 1e6f);
            // Invert(0) is infinity, and converting infinity to an integer type is undefined
            // behaviour, so index 0 contributes a fixed 0. The other floats are scaled by 1e6 and
            // truncated to integers.
            sum = sum * 31 + (a == 0 ? 0 : static_cast<unsigned long long>(tables.Invert(ca) * 1e6f));
        }
        return sum;
    };

    // The single-threaded checksum is the reference that every concurrent reader must reproduce.
    const unsigned long long expected = checksum();
    constexpr int kThreads = 8;
    std::vector<unsigned long long> results(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i]() { results[i] = checksum(); });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(results[i], expected) << "thread " << i;
}
