/*
 * Builds, while compiling, tone tables that map each grey level 0..255 to an RGB tint. Each
 * channel runs through seven points: black 0, five samples and white 255. Curve evaluates a cubic
 * Hermite segment per grey with the slopes from Slope and rounds to a byte; ToneTable runs Curve
 * for each channel and interleaves the three curves into rows.
 */
#include "KvImageEngine/Filters/KvToneTables.h"

#include <array>

namespace kvn::image {

namespace {

// Each process is measured at seven grey levels; the rows in between follow a monotone cubic
// through those samples (Fritsch-Carlson slopes), so a curve never overshoots or turns back
// between two samples and every sample row is reproduced exactly.
constexpr int kSampleCount = 7;
constexpr std::array<int, kSampleCount> kSampleGreys{0, 32, 64, 128, 192, 224, 255};

struct ToneSamples
{
    // red, green, blue at the grey levels 32, 64, 128, 192 and 224 (0 is black, 255 white).
    std::array<std::array<int, 3>, 5> rows;
};

constexpr double Slope(double before, double after, double widthBefore, double widthAfter)
{
    // Secants of opposite sign or a flat one give slope 0, so the curve flattens at a local
    // extreme rather than overshooting it.
    if (before * after <= 0.0)
        return 0.0;
    const double w1 = 2.0 * widthAfter + widthBefore;
    const double w2 = widthAfter + 2.0 * widthBefore;
    // A weighted harmonic mean of the two secants, which stays between them; secants 1 and 2 with
    // widths 32 give w1 = w2 = 96 and 192 / (96 + 48) = 1.33.
    return (w1 + w2) / (w1 / before + w2 / after);
}

constexpr std::array<unsigned char, 256> Curve(const std::array<int, kSampleCount>& values)
{
    std::array<double, kSampleCount - 1> width{};
    std::array<double, kSampleCount - 1> secant{};
    for (int k = 0; k + 1 < kSampleCount; ++k) {
        width[k] = kSampleGreys[k + 1] - kSampleGreys[k];
        secant[k] = (values[k + 1] - values[k]) / width[k];
    }
    std::array<double, kSampleCount> slope{};
    // The end points take their single neighbouring secant as slope.
    slope[0] = secant[0];
    slope[kSampleCount - 1] = secant[kSampleCount - 2];
    for (int k = 1; k + 1 < kSampleCount; ++k)
        slope[k] = Slope(secant[k - 1], secant[k], width[k - 1], width[k]);

    std::array<unsigned char, 256> curve{};
    int k = 0;
    for (int grey = 0; grey < 256; ++grey) {
        // k stops at 5 so that k + 1 is a valid sample; a grey equal to a sample stays in the
        // lower interval, so grey 64 gets k = 1, t = 1 and exactly values[2].
        while (k + 2 < kSampleCount && grey > kSampleGreys[k + 1])
            ++k;
        const double t = (grey - kSampleGreys[k]) / width[k];
        const double t2 = t * t, t3 = t2 * t;
        const double value = (2 * t3 - 3 * t2 + 1) * values[k] + (t3 - 2 * t2 + t) * width[k] * slope[k] +
                             (-2 * t3 + 3 * t2) * values[k + 1] + (t3 - t2) * width[k] * slope[k + 1];
        // Adding 0.5 before truncation rounds to nearest for non-negative values; the clamp keeps
        // the byte in 0..255.
        const int rounded = static_cast<int>(value + 0.5);
        curve[grey] = static_cast<unsigned char>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
    }
    return curve;
}

constexpr ToneTableRows ToneTable(const ToneSamples& samples)
{
    std::array<std::array<unsigned char, 256>, 3> channels{};
    for (int c = 0; c < 3; ++c) {
        std::array<int, kSampleCount> values{};
        // Fixed end points make every table map grey 0 to black and grey 255 to white: grey 255
        // falls in the last interval with t = (255 - 224) / 31 = 1.
        values[0] = 0;
        for (int k = 0; k < 5; ++k)
            values[k + 1] = samples.rows[k][c];
        values[kSampleCount - 1] = 255;
        channels[c] = Curve(values);
    }
    ToneTableRows table{};
    for (int grey = 0; grey < 256; ++grey)
        table[grey] = KvPixel8_RGB{channels[0][grey], channels[1][grey], channels[2][grey]};
    return table;
}

} // namespace

// Built while compiling; the samples are red, green, blue at grey 32, 64, 128, 192 and 224.
constinit const ToneTableRows BronzeToneLT =
    ToneTable({{{{40, 31, 16}, {79, 62, 36}, {149, 124, 93}, {214, 188, 155}, {239, 221, 199}}}});
// constinit makes each table a compile-time constant; a table that cannot be computed while
// compiling fails the build.
constinit const ToneTableRows CyanotypeToneLT =
    ToneTable({{{{21, 33, 57}, {40, 70, 98}, {92, 138, 174}, {160, 201, 231}, {202, 230, 252}}}});
constinit const ToneTableRows EmeraldToneLT =
    ToneTable({{{{33, 33, 25}, {65, 66, 48}, {131, 130, 110}, {195, 194, 174}, {227, 225, 212}}}});
constinit const ToneTableRows GoldToneLT =
    ToneTable({{{{38, 32, 18}, {72, 64, 43}, {138, 129, 98}, {206, 192, 155}, {239, 225, 178}}}});
constinit const ToneTableRows PalladiumToneLT =
    ToneTable({{{{38, 31, 23}, {79, 60, 45}, {145, 124, 105}, {210, 188, 167}, {235, 221, 208}}}});
constinit const ToneTableRows PlatinumToneLT =
    ToneTable({{{{38, 31, 23}, {71, 63, 52}, {132, 129, 114}, {196, 193, 178}, {227, 224, 215}}}});
constinit const ToneTableRows PlatinumPalladiumToneLT =
    ToneTable({{{{33, 32, 30}, {64, 65, 59}, {127, 131, 116}, {196, 195, 165}, {228, 228, 194}}}});
// Here red stays above green and blue at every sample, e.g. 46 against 26 and 28 at grey 32.
constinit const ToneTableRows SeleniumToneLT =
    ToneTable({{{{46, 26, 28}, {77, 58, 62}, {136, 124, 128}, {200, 188, 192}, {232, 220, 224}}}});
// The last table; all nine share the same black and white end points and differ only in their five
// sample rows.
constinit const ToneTableRows SilverToneLT =
    ToneTable({{{{29, 33, 36}, {58, 67, 66}, {121, 131, 132}, {188, 194, 194}, {223, 225, 224}}}});

} // namespace kvn::image
