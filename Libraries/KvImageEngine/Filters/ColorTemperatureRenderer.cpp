/*
 * Turns a colour temperature into three channel gains. It integrates Planck's black-body spectrum
 * against the CIE observer table, maps the resulting chromaticity to red, green and blue with a
 * fixed linear map, and bakes each gain into a 256-entry table in Setup. Render skips sources that
 * are not 8-bit; otherwise every worker draws pieces of the whole image from one shared
 * ClaimedPieces counter, which Setup resets, and maps them through the tables in the source's
 * channel order.
 */
#include "KvImageEngine/Filters/ColorTemperatureRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Filters/ChannelLayout.h"

#include <cmath>
#include <memory>

namespace kvn::image {

// CIE 1931 2-degree standard observer colour-matching functions (public data), 380..780 nm in
// 5 nm steps, rounded to four decimals: x-bar, y-bar, z-bar.
const double cie_colour_match[81][3] = {
    {0.0014, 0.0000, 0.0065}, // 380 nm
    {0.0022, 0.0001, 0.0105}, // 385 nm
    {0.0042, 0.0001, 0.0201}, // 390 nm
    {0.0077, 0.0002, 0.0362}, // 395 nm
    {0.0143, 0.0004, 0.0679}, // 400 nm
    {0.0232, 0.0006, 0.1102}, // 405 nm
    {0.0435, 0.0012, 0.2074}, // 410 nm
    {0.0776, 0.0022, 0.3713}, // 415 nm
    {0.1344, 0.0040, 0.6456}, // 420 nm
    {0.2148, 0.0073, 1.0391}, // 425 nm
    {0.2839, 0.0116, 1.3856}, // 430 nm
    {0.3285, 0.0168, 1.6230}, // 435 nm
    {0.3483, 0.0230, 1.7471}, // 440 nm
    {0.3481, 0.0298, 1.7826}, // 445 nm
    {0.3362, 0.0380, 1.7721}, // 450 nm
    {0.3187, 0.0480, 1.7441}, // 455 nm
    {0.2908, 0.0600, 1.6692}, // 460 nm
    {0.2511, 0.0739, 1.5281}, // 465 nm
    {0.1954, 0.0910, 1.2876}, // 470 nm
    {0.1421, 0.1126, 1.0419}, // 475 nm
    {0.0956, 0.1390, 0.8130}, // 480 nm
    {0.0580, 0.1693, 0.6162}, // 485 nm
    {0.0320, 0.2080, 0.4652}, // 490 nm
    {0.0147, 0.2586, 0.3533}, // 495 nm
    {0.0049, 0.3230, 0.2720}, // 500 nm
    {0.0024, 0.4073, 0.2123}, // 505 nm
    {0.0093, 0.5030, 0.1582}, // 510 nm
    {0.0291, 0.6082, 0.1117}, // 515 nm
    {0.0633, 0.7100, 0.0782}, // 520 nm
    {0.1096, 0.7932, 0.0573}, // 525 nm
    {0.1655, 0.8620, 0.0422}, // 530 nm
    {0.2257, 0.9149, 0.0298}, // 535 nm
    {0.2904, 0.9540, 0.0203}, // 540 nm
    {0.3597, 0.9803, 0.0134}, // 545 nm
    {0.4334, 0.9950, 0.0087}, // 550 nm
    {0.5121, 1.0000, 0.0057}, // 555 nm
    {0.5945, 0.9950, 0.0039}, // 560 nm
    {0.6784, 0.9786, 0.0027}, // 565 nm
    {0.7621, 0.9520, 0.0021}, // 570 nm
    {0.8425, 0.9154, 0.0018}, // 575 nm
    {0.9163, 0.8700, 0.0017}, // 580 nm
    {0.9786, 0.8163, 0.0014}, // 585 nm
    {1.0263, 0.7570, 0.0011}, // 590 nm
    {1.0567, 0.6949, 0.0010}, // 595 nm
    {1.0622, 0.6310, 0.0008}, // 600 nm
    {1.0456, 0.5668, 0.0006}, // 605 nm
    {1.0026, 0.5030, 0.0003}, // 610 nm
    {0.9384, 0.4412, 0.0002}, // 615 nm
    {0.8544, 0.3810, 0.0002}, // 620 nm
    {0.7514, 0.3210, 0.0001}, // 625 nm
    {0.6424, 0.2650, 0.0000}, // 630 nm
    {0.5419, 0.2170, 0.0000}, // 635 nm
    {0.4479, 0.1750, 0.0000}, // 640 nm
    {0.3608, 0.1382, 0.0000}, // 645 nm
    {0.2835, 0.1070, 0.0000}, // 650 nm
    {0.2187, 0.0816, 0.0000}, // 655 nm
    {0.1649, 0.0610, 0.0000}, // 660 nm
    {0.1212, 0.0446, 0.0000}, // 665 nm
    {0.0874, 0.0320, 0.0000}, // 670 nm
    {0.0636, 0.0232, 0.0000}, // 675 nm
    {0.0468, 0.0170, 0.0000}, // 680 nm
    {0.0329, 0.0119, 0.0000}, // 685 nm
    {0.0227, 0.0082, 0.0000}, // 690 nm
    {0.0158, 0.0057, 0.0000}, // 695 nm
    {0.0114, 0.0041, 0.0000}, // 700 nm
    {0.0081, 0.0029, 0.0000}, // 705 nm
    {0.0058, 0.0021, 0.0000}, // 710 nm
    {0.0041, 0.0015, 0.0000}, // 715 nm
    {0.0029, 0.0010, 0.0000}, // 720 nm
    {0.0020, 0.0007, 0.0000}, // 725 nm
    {0.0014, 0.0005, 0.0000}, // 730 nm
    {0.0010, 0.0004, 0.0000}, // 735 nm
    {0.0007, 0.0002, 0.0000}, // 740 nm
    {0.0005, 0.0002, 0.0000}, // 745 nm
    {0.0003, 0.0001, 0.0000}, // 750 nm
    {0.0002, 0.0001, 0.0000}, // 755 nm
    {0.0002, 0.0001, 0.0000}, // 760 nm
    {0.0001, 0.0000, 0.0000}, // 765 nm
    {0.0001, 0.0000, 0.0000}, // 770 nm
    {0.0001, 0.0000, 0.0000}, // 775 nm
    {0.0000, 0.0000, 0.0000}, // 780 nm
};

// The wavelength is converted to metres because both radiation constants are in SI units; only the
// proportions of the result matter once SpectrumToXYZ normalises.
double BlackBodySpectrum(double kelvin, double nanometres)
{
    const double metres = nanometres * 1e-9;
    return 3.74183e-16 * std::pow(metres, -5.0) / (std::exp(0.014388 / (metres * kelvin)) - 1.0);
}

void SpectrumToXYZ(double kelvin, double* x, double* y, double* z)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    // A plain sum over the 81 samples; the constant 5 nm step width is left out because it cancels
    // in the division below.
    for (int row = 0; row < 81; ++row) {
        const double radiance = BlackBodySpectrum(kelvin, 380.0 + 5.0 * row);
        X += radiance * cie_colour_match[row][0];
        Y += radiance * cie_colour_match[row][1];
        Z += radiance * cie_colour_match[row][2];
    }
    // Dividing by the total makes x + y + z equal 1, so the absolute scale of the radiance drops
    // out and only the black body's colour remains.
    const double sum = (Y + X) + Z;
    *x = X / sum;
    *y = Y / sum;
    *z = Z / sum;
}

void ColorTemperatureRenderer::ChannelGains(double kelvin, double& red, double& green, double& blue)
{
    double x = 0.0, y = 0.0, z = 0.0;
    SpectrumToXYZ(kelvin, &x, &y, &z);
    double X = 0.0, Y = 0.0, Z = 0.0;
    // Rebuilds a colour with luminance Y = 1 from the chromaticity. If y is 0, all three values
    // stay 0, and so do every gain and every table entry.
    if (y != 0.0) {
        X = x / y;
        Y = 1.0;
        Z = (1.0 - x - y) / y;
    }
    // The gains are not limited here; Setup's tables clamp each product to 0..255.
    red = 1.78276 * X - 0.496985 * Y - 0.26901 * Z;
    green = -0.959362 * X + 1.9478 * Y - 0.0275807 * Z;
    blue = 0.0859318 * X - 0.174467 * Y + 1.32283 * Z;
}

namespace {
template <class Layout>
void ApplyGains(const ColorFilterRenderer::PixelRun& run, const unsigned char* red, const unsigned char* green,
                const unsigned char* blue)
{
    const unsigned char* from = run.source;
    unsigned char* to = run.destination;
    // Reads all four bytes of a pixel before writing so that in-place runs work. Layout supplies
    // compile-time offsets, so one loop serves both channel orders.
    for (std::size_t i = 0; i < run.byteCount; i += 4) {
        const unsigned char r = from[i + Layout::red], g = from[i + Layout::green], b = from[i + Layout::blue];
        const unsigned char a = from[i + Layout::alpha];
        to[i + Layout::red] = red[r];
        to[i + Layout::green] = green[g];
        to[i + Layout::blue] = blue[b];
        to[i + Layout::alpha] = a;
    }
}
} // namespace

ColorTemperatureRenderer::ColorTemperatureRenderer(double kelvin) : m_kelvin(kelvin) {}

void ColorTemperatureRenderer::Setup(KvAbstractImage*)
{
    double red = 0.0, green = 0.0, blue = 0.0;
    ChannelGains(m_kelvin, red, green, blue);
    // Uses the same truncate-and-clamp as the other table filters: a red gain of 1.2 maps level
    // 220 to 264, which is kept at 255, and a negative gain maps every level to 0.
    for (int i = 0; i < 256; ++i) {
        m_redTable[i] = ClampToByte(red * i);
        m_greenTable[i] = ClampToByte(green * i);
        m_blueTable[i] = ClampToByte(blue * i);
    }
    // This reset must follow the table build and come before the workers start. After a render the
    // counter is left past the last piece, so without the reset a second render would find every
    // piece taken and write nothing.
    m_pieces.Restart();
}

void ColorTemperatureRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination,
                                      unsigned char threadIndex, unsigned char threadCount)
{
    if (!IsQuietSourceUsable(*source))
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ColorTemperatureRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char,
                                       unsigned char) const
{
    // Order 2 is ARGB, and any other value is treated as BGRA.
    const bool argb = source.PixelChannelOrder() == KvChannelOrderARGB;
    // The thread index and count are ignored: the run covers the whole image as worker 0 of 1, and
    // ForEachClaimed splits it among whichever workers call in, with each piece claimed exactly
    // once.
    m_pieces.ForEachClaimed(ThreadRun(source, destination, 0, 1), [&](const PixelRun& run) {
        if (argb)
            ApplyGains<ArgbLayout>(run, m_redTable, m_greenTable, m_blueTable);
        else
            ApplyGains<BgraLayout>(run, m_redTable, m_greenTable, m_blueTable);
    });
}

int KvImageProcessor::SetColorTemperature(double kelvin)
{
    // Temperatures outside 1500..13500 are refused before any renderer is created.
    if (IsOutside(kelvin, 1500.0, 13500.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<ColorTemperatureRenderer>(kelvin); });
}

} // namespace kvn::image
