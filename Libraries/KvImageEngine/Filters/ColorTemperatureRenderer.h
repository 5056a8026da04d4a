#pragma once

#include "KvImageEngine/Filters/ClaimedPieces.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// The CIE 1931 2-degree standard observer, 380..780 nm in 5 nm steps: x-bar, y-bar, z-bar.
extern const double cie_colour_match[81][3];

// Spectral radiance of a black body at temperature kelvin and a wavelength in nanometres
// (Planck's law with the radiation constants 3.74183e-16 W m2 and 0.014388 m K).
double BlackBodySpectrum(double kelvin, double nanometres);

// Chromaticity x, y, z of a black body at temperature kelvin, integrated over the observer table.
void SpectrumToXYZ(double kelvin, double* x, double* y, double* z);

// Tints the image with the colour of a black body: one gain per colour channel, from the black
// body's chromaticity, applied through a table per channel. Near 5000 K the gains are close to 1;
// hotter raises blue and lowers red. Honours both channel orders (2 is alpha, red, green, blue;
// anything else is taken as order 1); alpha is copied.
class ColorTemperatureRenderer : public ColorFilterRenderer
{
public:
    // kelvin 1500..13500.
    explicit ColorTemperatureRenderer(double kelvin);

    void Setup(KvAbstractImage* source) override;
    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

    // The gains Setup derives, for a temperature: red, green, blue.
    static void ChannelGains(double kelvin, double& red, double& green, double& blue);

private:
    double m_kelvin;
    unsigned char m_redTable[256] = {};
    unsigned char m_greenTable[256] = {};
    unsigned char m_blueTable[256] = {};
    mutable ClaimedPieces m_pieces;
};

} // namespace kvn::image
