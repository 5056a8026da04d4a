/*
 * Precomputes 8-bit blend and arithmetic tables in one heap object, either all at once from the
 * constructor or each table on its first request through its accessor. Every two-operand table is
 * filled with a in the outer loop, so entry a * 256 + b holds f(a, b), which is the indexing the
 * per-value lookups at the end use. Each Init method writes only its own array and then sets its
 * own flag, and each accessor tests that flag before returning the pointer. The double-precision
 * blends share LimitAndTruncate and HardMix, and the stored values depend on their evaluation
 * order.
 */
#include "KvCommon/KvLookupTables.h"

#include <limits>

namespace kvn {

namespace {
// Operand values per axis; a two-operand table therefore holds kSide * kSide = 65536 entries.
constexpr int kSide = 256;
constexpr int kEntries = kSide * kSide;

// Used by the integer blends, whose raw formulas fall below 0 (ColorBurn) or rise above 255
// (ColorDodge).
unsigned char ClampToByte(int value)
{
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The double-precision blends are limited to 0..255 and then truncated.
unsigned char LimitAndTruncate(double v)
{
    // Clamping first means the value is never negative when it is truncated, so truncation acts as
    // floor, and no out-of-range double reaches the int conversion.
    if (v > 255.0)
        v = 255.0;
    if (v < 0.0)
        v = 0.0;
    return static_cast<unsigned char>(static_cast<int>(v));
}

// The "hard" half of HardLight and Overlay: 2ab/255 when the choosing value is dark, the screened
// form otherwise. The expressions are evaluated strictly left to right, in doubles, because the
// stored numbers depend on that order.
unsigned char HardMix(int a, int b, bool dark)
{
    double v;
    if (dark) {
        // Dark branch, e.g. (100, 200): 100 / 255 * 200 / 255 * 255 = 78.43, doubled to 156.86,
        // stored as 156.
        const double x = a / 255.0 * b / 255.0 * 255.0;
        v = x + x;
    } else {
        // Light branch, e.g. (200, 100): 55 / 255 * 155 / 255 * 255 = 33.43, times -2 plus 255
        // gives 188.14, stored as 188.
        v = (255 - a) / 255.0 * (255 - b) / 255.0 * 255.0 * (-2.0) + 255.0;
    }
    return LimitAndTruncate(v);
}
} // namespace

// Each table is followed by its built flag; the object is one allocation.
class KvLookupTables::LookupTables_Private
{
public:
    // A user-provided constructor means not even value-initialisation zeroes the arrays; the flags
    // still start false from their member initialisers.
    LookupTables_Private() {}

    void InitAlphaChannelBlend();
    void InitAlphaBlend();
    void InitDivideBy255();
    void InitColorBurnBlend();
    void InitColorDodgeBlend();
    void InitDarkenBlend();
    void InitDifferenceBlend();
    void InitExclusionBlend();
    void InitHardLightBlend();
    void InitInvert();
    void InitLightenBlend();
    void InitMultiplyBlend();
    void InitOverlayBlend();
    void InitPinLightBlend();
    void InitScreenBlend();
    void InitSoftLightBlend();

    // Each Init writes only its own array and flag and reads no other table, so the order of these
    // calls changes no stored value.
    void InitAll()
    {
        InitAlphaChannelBlend();
        InitAlphaBlend();
        InitDivideBy255();
        InitColorBurnBlend();
        InitColorDodgeBlend();
        InitDarkenBlend();
        InitDifferenceBlend();
        InitExclusionBlend();
        InitHardLightBlend();
        InitInvert();
        InitLightenBlend();
        InitMultiplyBlend();
        InitOverlayBlend();
        InitPinLightBlend();
        InitScreenBlend();
        InitSoftLightBlend();
    }

    // Fills a two-operand byte table from f(a, b), a (top) in the outer loop.
    template <typename F>
    static void Fill(unsigned char* table, F f)
    {
        // The index a * kSide + b matches the lookups at the end of the file; swapping the loops
        // would transpose every asymmetric table.
        for (int a = 0; a < kSide; ++a)
            for (int b = 0; b < kSide; ++b)
                table[a * kSide + b] = f(a, b);
    }

    // The arrays are left uninitialised on purpose: each is written in full before its flag is set.
    int alphaChannelBlend[kEntries];
    // Each flag is set only at the end of its Init, after the last entry is written; an accessor
    // sees false until then and rebuilds.
    bool alphaChannelBlendBuilt = false;
    unsigned char alphaBlend[kEntries];
    bool alphaBlendBuilt = false;
    // This table and invert are indexed by a single operand, so they hold only kSide entries.
    float divideBy255[kSide];
    bool divideBy255Built = false;
    unsigned char colorBurn[kEntries];
    bool colorBurnBuilt = false;
    unsigned char colorDodge[kEntries];
    bool colorDodgeBuilt = false;
    unsigned char darken[kEntries];
    bool darkenBuilt = false;
    unsigned char difference[kEntries];
    bool differenceBuilt = false;
    unsigned char exclusion[kEntries];
    bool exclusionBuilt = false;
    unsigned char hardLight[kEntries];
    bool hardLightBuilt = false;
    float invert[kSide];
    bool invertBuilt = false;
    unsigned char lighten[kEntries];
    bool lightenBuilt = false;
    unsigned char multiply[kEntries];
    bool multiplyBuilt = false;
    unsigned char overlay[kEntries];
    bool overlayBuilt = false;
    unsigned char pinLight[kEntries];
    bool pinLightBuilt = false;
    unsigned char screen[kEntries];
    bool screenBuilt = false;
    unsigned char softLight[kEntries];
    bool softLightBuilt = false;
};

// e.g. (128, 128): 128 * 127 / 255 = 63.75, plus 128 = 191.75, plus 0.5 truncated gives 192. When
// a = 255, every b gives 255, and no entry exceeds 255.
void KvLookupTables::LookupTables_Private::InitAlphaChannelBlend()
{
    for (int a = 0; a < kSide; ++a) {
        for (int b = 0; b < kSide; ++b) {
            float t = static_cast<float>(b * (255 - a)) / 255.0f;
            t = t + static_cast<float>(a);
            alphaChannelBlend[a * kSide + b] = static_cast<int>(static_cast<double>(t) + 0.5);
        }
    }
    alphaChannelBlendBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitAlphaBlend()
{
    // a / 255.0f is exactly 1 at a = 255, so that row returns b unchanged; e.g. (128, 200):
    // 0.50196 * 200 = 100.39, stored as 100.
    Fill(alphaBlend, [](int a, int b) {
        const float coverage = static_cast<float>(a) / 255.0f;
        return static_cast<unsigned char>(static_cast<int>(static_cast<float>(b) * coverage));
    });
    alphaBlendBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitDivideBy255()
{
    for (int i = 0; i < kSide; ++i)
        divideBy255[i] = static_cast<float>(i) / 255.0f;
    divideBy255Built = true;
}

void KvLookupTables::LookupTables_Private::InitColorBurnBlend()
{
    Fill(colorBurn, [](int a, int b) {
        // a = 0 would be the divisor. Otherwise integer division truncates, e.g. (100, 200): 255 *
        // 55 / 100 = 140, so 255 - 140 = 115; (50, 100) gives 255 - 790, which is clamped to 0.
        if (a == 0)
            return static_cast<unsigned char>(0);
        return ClampToByte(255 - (255 * (255 - b)) / a);
    });
    colorBurnBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitColorDodgeBlend()
{
    Fill(colorDodge, [](int a, int b) {
        // a = 255 would make the divisor zero. e.g. (100, 100): 25500 / 155 = 164; (200, 100):
        // 463, which is clamped to 255.
        if (a == 255)
            return static_cast<unsigned char>(255);
        return ClampToByte((255 * b) / (255 - a));
    });
    colorDodgeBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitDarkenBlend()
{
    Fill(darken, [](int a, int b) { return static_cast<unsigned char>(a < b ? a : b); });
    darkenBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitDifferenceBlend()
{
    Fill(difference, [](int a, int b) { return static_cast<unsigned char>(a > b ? a - b : b - a); });
    differenceBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitExclusionBlend()
{
    // 2ab / 255 is floored by integer division before it is subtracted, e.g. (128, 128): 256 -
    // 32768 / 255 = 256 - 128 = 128.
    Fill(exclusion, [](int a, int b) { return static_cast<unsigned char>(a + b - (2 * a * b) / 255); });
    exclusionBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitHardLightBlend()
{
    // The top value chooses the branch: a of 0..127 takes the doubled product, 128..255 the
    // screened form.
    Fill(hardLight, [](int a, int b) { return HardMix(a, b, a <= 127); });
    hardLightBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitInvert()
{
    // Entry 0 is set explicitly rather than by dividing by zero.
    invert[0] = std::numeric_limits<float>::infinity();
    for (int i = 1; i < kSide; ++i)
        invert[i] = 1.0f / static_cast<float>(i);
    invertBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitLightenBlend()
{
    Fill(lighten, [](int a, int b) { return static_cast<unsigned char>(a > b ? a : b); });
    lightenBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitMultiplyBlend()
{
    // The quotient a / 255.0 is formed first; this order makes twelve entries differ from the
    // exact ab / 255 (e.g. (147, 85) is 48, not 49); the composites are expected to match it.
    Fill(multiply, [](int a, int b) { return LimitAndTruncate(b * (a / 255.0) / 255.0 * 255.0); });
    multiplyBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitOverlayBlend()
{
    // The same mix as HardLight, but the base value b chooses the branch, so the table differs
    // from HardLight's.
    Fill(overlay, [](int a, int b) { return HardMix(a, b, b <= 127); });
    overlayBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitPinLightBlend()
{
    Fill(pinLight, [](int a, int b) {
        // A top value above 127 keeps the lighter of the two, otherwise the darker: (200, 100)
        // gives 200, (100, 200) gives 100.
        if (a > 127)
            return static_cast<unsigned char>(a > b ? a : b);
        return static_cast<unsigned char>(a < b ? a : b);
    });
    pinLightBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitScreenBlend()
{
    Fill(screen, [](int a, int b) {
        // e.g. (100, 200): 55 * (155 / 255) = 33.43, divided by 255 and times -255 gives -33.43,
        // plus 255 is 221.57, stored as 221.
        return LimitAndTruncate((255 - b) * ((255 - a) / 255.0) / 255.0 * (-255.0) + 255.0);
    });
    screenBuilt = true;
}

void KvLookupTables::LookupTables_Private::InitSoftLightBlend()
{
    Fill(softLight, [](int a, int b) {
        // In exact arithmetic s is the screen value minus ab / 255, and the result is p + b * s /
        // 255. e.g. (100, 200): p = 78.43, s = 221.57 - 78.43 = 143.14, 78.43 + 200 * 143.14 / 255
        // = 190.70, stored as 190.
        const int product = a * b;
        const int inverseProduct = (255 - a) * (255 - b);
        const double p = product / 255.0;
        double s = inverseProduct / (-255.0) + 255.0;
        s = s + product / (-255.0);
        return LimitAndTruncate(p + b * s / 255.0);
    });
    softLightBuilt = true;
}

// All tables live in this one allocation. With buildAll false every flag stays false, and each
// accessor builds its table on demand.
KvLookupTables::KvLookupTables(bool buildAll) : d(new LookupTables_Private)
{
    if (buildAll)
        d->InitAll();
}

// Defaulted here, where LookupTables_Private is complete, because the unique_ptr's deleter needs
// the complete type.
KvLookupTables::~KvLookupTables() = default;

// Each accessor builds its table on first use; with an eager object the flag is always set and
// the test is a read only, so concurrent readers never write.
#define KV_LOOKUP_TABLE(Type, Accessor, Member, Init) \
    Type* KvLookupTables::Accessor()                  \
    {                                                 \
        if (!d->Member##Built)                        \
            d->Init();                                \
        return d->Member;                             \
    }

// Each line defines one pointer accessor. The Init it names must fill the member it names, or a
// lazy object would return a table that was never written.
KV_LOOKUP_TABLE(int, AlphaChannelBlendTable, alphaChannelBlend, InitAlphaChannelBlend)
KV_LOOKUP_TABLE(unsigned char, AlphaBlendTable, alphaBlend, InitAlphaBlend)
KV_LOOKUP_TABLE(float, DivideBy255Table, divideBy255, InitDivideBy255)
KV_LOOKUP_TABLE(unsigned char, ColorBurnBlendTable, colorBurn, InitColorBurnBlend)
KV_LOOKUP_TABLE(unsigned char, ColorDodgeBlendTable, colorDodge, InitColorDodgeBlend)
KV_LOOKUP_TABLE(unsigned char, DarkenBlendTable, darken, InitDarkenBlend)
KV_LOOKUP_TABLE(unsigned char, DifferenceBlendTable, difference, InitDifferenceBlend)
KV_LOOKUP_TABLE(unsigned char, ExclusionBlendTable, exclusion, InitExclusionBlend)
KV_LOOKUP_TABLE(unsigned char, HardLightBlendTable, hardLight, InitHardLightBlend)
KV_LOOKUP_TABLE(float, InvertTable, invert, InitInvert)
KV_LOOKUP_TABLE(unsigned char, LightenBlendTable, lighten, InitLightenBlend)
KV_LOOKUP_TABLE(unsigned char, MultiplyBlendTable, multiply, InitMultiplyBlend)
KV_LOOKUP_TABLE(unsigned char, OverlayBlendTable, overlay, InitOverlayBlend)
KV_LOOKUP_TABLE(unsigned char, PinLightBlendTable, pinLight, InitPinLightBlend)
KV_LOOKUP_TABLE(unsigned char, ScreenBlendTable, screen, InitScreenBlend)
KV_LOOKUP_TABLE(unsigned char, SoftLightBlendTable, softLight, InitSoftLightBlend)

#undef KV_LOOKUP_TABLE

int KvLookupTables::AlphaChannelBlend(unsigned char a, unsigned char b) { return AlphaChannelBlendTable()[a * kSide + b]; }
// Each lookup goes through its table accessor, so on a lazy object the first single lookup builds
// the whole table. Operands of type unsigned char keep a * 256 + b within 0..65535.
unsigned char KvLookupTables::AlphaBlend(unsigned char a, unsigned char b) { return AlphaBlendTable()[a * kSide + b]; }
float KvLookupTables::DivideBy255(unsigned char i) { return DivideBy255Table()[i]; }
// Invert(0) returns +infinity, so callers dividing by a zero value get no finite result.
float KvLookupTables::Invert(unsigned char i) { return InvertTable()[i]; }
unsigned char KvLookupTables::ColorBurnBlend(unsigned char a, unsigned char b) { return ColorBurnBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::ColorDodgeBlend(unsigned char a, unsigned char b) { return ColorDodgeBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::DarkenBlend(unsigned char a, unsigned char b) { return DarkenBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::DifferenceBlend(unsigned char a, unsigned char b) { return DifferenceBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::ExclusionBlend(unsigned char a, unsigned char b) { return ExclusionBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::HardLightBlend(unsigned char a, unsigned char b) { return HardLightBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::LightenBlend(unsigned char a, unsigned char b) { return LightenBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::MultiplyBlend(unsigned char a, unsigned char b) { return MultiplyBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::OverlayBlend(unsigned char a, unsigned char b) { return OverlayBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::PinLightBlend(unsigned char a, unsigned char b) { return PinLightBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::ScreenBlend(unsigned char a, unsigned char b) { return ScreenBlendTable()[a * kSide + b]; }
unsigned char KvLookupTables::SoftLightBlend(unsigned char a, unsigned char b) { return SoftLightBlendTable()[a * kSide + b]; }

} // namespace kvn
