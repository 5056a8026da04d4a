#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/PrinterPageSize.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>

namespace tsr::app {

// How the canvas size was chosen.
enum CanvasDimensionType : int {
    CanvasDimensionPreset = 0,
    CanvasDimensionBackground = 1, // the background image's size
    CanvasDimensionForeground = 2, // the foreground image's size
    CanvasDimensionCustom = 3,
};

enum CanvasOrientation : int {
    CanvasLandscape = 0,
    CanvasPortrait = 1,
};

// The output picture of a project and how the canvas view shows it. Canvas coordinates have
// their origin at the centre of the composition; the view shows a canvas point p at
// centre + scale * (p + position). The centre comes from the view's geometry and is never
// stored. Setters take any value; only LoadFromXml checks ranges.
class Canvas : public AbstractProjectItem {
public:
    Canvas();
    Canvas(std::uint32_t width, std::uint32_t height, std::uint32_t actualWidth, std::uint32_t actualHeight,
           std::int32_t positionX, std::int32_t positionY, float scale, CanvasOrientation orientation,
           std::uint32_t dpi, bool printAsCard, bool useCanvasColor, QColor const& canvasColor);
    ~Canvas() override;

    tsr::app::PrinterPageSize PrinterPageSize() const { return m_printerPageSize; }
    CanvasDimensionType DimensionType() const { return m_dimensionType; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t ActualWidth() const { return m_actualWidth; }
    std::uint32_t ActualHeight() const { return m_actualHeight; }
    std::int32_t PositionX() const { return m_positionX; }
    std::int32_t PositionY() const { return m_positionY; }
    float Scale() const { return m_scale; }
    std::int32_t CentreX() const { return m_centreX; }
    std::int32_t CentreY() const { return m_centreY; }
    CanvasOrientation Orientation() const { return m_orientation; }
    std::int32_t DPI() const { return m_dpi; }
    bool PrintAsCard() const { return m_printAsCard; }
    bool UseCanvasColor() const { return m_useCanvasColor; }
    QColor CanvasColor() const { return m_canvasColor; }

    void SetPrinterPageSize(tsr::app::PrinterPageSize size) { m_printerPageSize = size; }
    void SetDimensionType(CanvasDimensionType type) { m_dimensionType = type; }
    void SetDimensions(std::uint32_t width, std::uint32_t height);
    void SetActualDimensions(std::uint32_t width, std::uint32_t height);
    void SetPosition(std::int32_t x, std::int32_t y);
    void SetScale(float scale) { m_scale = scale; }
    void SetCentre(std::int32_t x, std::int32_t y);
    void SetOrientation(CanvasOrientation orientation) { m_orientation = orientation; }
    void SetDPI(std::int32_t dpi) { m_dpi = dpi; }
    void SetPrintAsCard(bool printAsCard) { m_printAsCard = printAsCard; }
    void SetUseCanvasColor(bool use) { m_useCanvasColor = use; }
    void SetCanvasColor(QColor const& color) { m_canvasColor = color; }

    // The view transform: translate by the centre, scale, translate by the position.
    QTransform GetTransform() const;
    // The view transform of a preview render: position and centre scaled by the factor's value
    // and truncated toward zero; the zoom scale is unchanged.
    QTransform WorkspaceTransform(kvn::image::KvDownsampleFactor factor) const;
    // The canvas rectangle in view coordinates; corners are inclusive, so its Qt width is one
    // more than the canvas width.
    QRect GetTransformedRect() const;
    QRectF GetTransformedRectF() const;

    // Given the project's root element; reads its first "canvas" child.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    void Load(QDomElement const& canvas);

    tsr::app::PrinterPageSize m_printerPageSize = PageCustom;
    CanvasDimensionType m_dimensionType = CanvasDimensionPreset;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_actualWidth = 0;
    std::uint32_t m_actualHeight = 0;
    std::int32_t m_positionX = 0;
    std::int32_t m_positionY = 0;
    float m_scale = 1.0f;
    std::int32_t m_centreX = 0;
    std::int32_t m_centreY = 0;
    CanvasOrientation m_orientation = CanvasPortrait;
    std::int32_t m_dpi = 1;
    bool m_printAsCard = false;
    bool m_useCanvasColor = false;
    QColor m_canvasColor = QColor(255, 255, 255);
};

} // namespace tsr::app
