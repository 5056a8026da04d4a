#pragma once

#include <memory>

namespace kvn {

// The precomputed 8-bit blend and arithmetic tables that the engine's per-pixel loops read instead
// of computing. A two-operand table is 256 x 256, stored row by row: the entry for (a, b) is
// element a * 256 + b, where a is the value on top (the layer) and b the value underneath (the
// base). Callers must keep that order: ColorBurn, ColorDodge, HardLight, Overlay, PinLight,
// SoftLight and Multiply are not symmetric.
//
// Built eagerly (true), every table is complete before the object is handed out, and any number
// of threads may then read it at once. Built lazily (false), each table is filled on first use
// without a lock, so such an object must stay on one thread until every table it serves exists.
class KvLookupTables
{
public:
    explicit KvLookupTables(bool buildAll);
    ~KvLookupTables();
    KvLookupTables(const KvLookupTables&) = delete;
    KvLookupTables& operator=(const KvLookupTables&) = delete;

    // Union of two coverages, rounded half up: a + b * (255 - a) / 255.
    int AlphaChannelBlend(unsigned char a, unsigned char b);
    // b scaled by the coverage a, truncated: a * b / 255.
    unsigned char AlphaBlend(unsigned char a, unsigned char b);
    // i / 255 in single precision.
    float DivideBy255(unsigned char i);
    // 1 / i in single precision; entry 0 is +infinity.
    float Invert(unsigned char i);

    unsigned char ColorBurnBlend(unsigned char a, unsigned char b);
    unsigned char ColorDodgeBlend(unsigned char a, unsigned char b);
    unsigned char DarkenBlend(unsigned char a, unsigned char b);
    unsigned char DifferenceBlend(unsigned char a, unsigned char b);
    unsigned char ExclusionBlend(unsigned char a, unsigned char b);
    unsigned char HardLightBlend(unsigned char a, unsigned char b);
    unsigned char LightenBlend(unsigned char a, unsigned char b);
    unsigned char MultiplyBlend(unsigned char a, unsigned char b);
    unsigned char OverlayBlend(unsigned char a, unsigned char b);
    unsigned char PinLightBlend(unsigned char a, unsigned char b);
    unsigned char ScreenBlend(unsigned char a, unsigned char b);
    unsigned char SoftLightBlend(unsigned char a, unsigned char b);

    // The whole tables, for per-pixel loops that hoist the pointer out of the loop.
    // Read only: never write through them.
    int* AlphaChannelBlendTable();
    unsigned char* AlphaBlendTable();
    float* DivideBy255Table();
    unsigned char* ColorBurnBlendTable();
    unsigned char* ColorDodgeBlendTable();
    unsigned char* DarkenBlendTable();
    unsigned char* DifferenceBlendTable();
    unsigned char* ExclusionBlendTable();
    unsigned char* HardLightBlendTable();
    float* InvertTable();
    unsigned char* LightenBlendTable();
    unsigned char* MultiplyBlendTable();
    unsigned char* OverlayBlendTable();
    unsigned char* PinLightBlendTable();
    unsigned char* ScreenBlendTable();
    unsigned char* SoftLightBlendTable();

private:
    class LookupTables_Private;
    std::unique_ptr<LookupTables_Private> d;
};

} // namespace kvn
