/*
 * Tests Canvas: its defaults, how it writes its children in a fixed order, round trips under the C
 * and German locales, which children a load requires or lets fall back, what a failed load leaves
 * set, the rectangles and transforms derived from size, centre, position and zoom, and the mapping
 * between the stored printer page numbers and Qt page size ids. FilledCanvas builds exactly the
 * canvas that kFullCanvas writes, and LoadChecksAndFallbacks edits that string one substitution at
 * a time, so each case differs from a known good file in a single child.
 */
#include "Modules/App/Model/Canvas.h"

#include "App/XmlTestSupport.h"

#include <QPageSize>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tsr::app;
using kvn::image::KvDownsampleFactor;
using xmltest::LoadItem;
using xmltest::WriteItem;

// The written form of FilledCanvas, child for child; the enums appear as their stored numbers, so
// CanvasDimensionCustom is 3, PageLetter is 2 and CanvasLandscape is 0, and the colour is written
// as attributes.
constexpr char kFullCanvas[] =
    "<project><canvas>"
    "<canvasDimensionType>3</canvasDimensionType><printerPageSize>2</printerPageSize>"
    "<width>1200</width><height>1800</height><actualWidth>2400</actualWidth><actualHeight>3600</actualHeight>"
    "<positionX>-35</positionX><positionY>12</positionY><scale>0.33</scale><orientation>0</orientation>"
    "<dpi>300</dpi><printAsCard>1</printAsCard><useCanvasColor>1</useCanvasColor>"
    "<canvasColor red=\"10\" green=\"20\" blue=\"30\"/>"
    "</canvas></project>";

Canvas FilledCanvas()
{
    Canvas canvas;
    canvas.SetDimensionType(CanvasDimensionCustom);
    canvas.SetPrinterPageSize(PageLetter);
    canvas.SetDimensions(1200, 1800);
    canvas.SetActualDimensions(2400, 3600);
    canvas.SetPosition(-35, 12);
    canvas.SetScale(0.33f);
    canvas.SetOrientation(CanvasLandscape);
    canvas.SetDPI(300);
    canvas.SetPrintAsCard(true);
    canvas.SetUseCanvasColor(true);
    canvas.SetCanvasColor(QColor(10, 20, 30));
    return canvas;
}

// Compares every field the file holds; the centre is left out because a load does not set it, as
// the round trip test shows.
void ExpectSameStoredFields(Canvas const& a, Canvas const& b)
{
    EXPECT_EQ(a.DimensionType(), b.DimensionType());
    EXPECT_EQ(a.PrinterPageSize(), b.PrinterPageSize());
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.ActualWidth(), b.ActualWidth());
    EXPECT_EQ(a.ActualHeight(), b.ActualHeight());
    EXPECT_EQ(a.PositionX(), b.PositionX());
    EXPECT_EQ(a.PositionY(), b.PositionY());
    EXPECT_EQ(a.Scale(), b.Scale());
    EXPECT_EQ(a.Orientation(), b.Orientation());
    EXPECT_EQ(a.DPI(), b.DPI());
    EXPECT_EQ(a.PrintAsCard(), b.PrintAsCard());
    EXPECT_EQ(a.UseCanvasColor(), b.UseCanvasColor());
    EXPECT_EQ(a.CanvasColor(), b.CanvasColor());
}

TEST(Canvas, DefaultValues)
{
    Canvas const canvas;
    // A fresh canvas has a custom page, a zero size, zoom 1, DPI 1 and a white canvas colour that
    // is not in use.
    EXPECT_EQ(canvas.PrinterPageSize(), PageCustom);
    EXPECT_EQ(canvas.DimensionType(), CanvasDimensionPreset);
    EXPECT_EQ(canvas.Width(), 0u);
    EXPECT_EQ(canvas.ActualHeight(), 0u);
    EXPECT_EQ(canvas.Scale(), 1.0f);
    EXPECT_EQ(canvas.Orientation(), CanvasPortrait);
    EXPECT_EQ(canvas.DPI(), 1);
    EXPECT_FALSE(canvas.PrintAsCard());
    EXPECT_FALSE(canvas.UseCanvasColor());
    EXPECT_EQ(canvas.CanvasColor(), QColor(255, 255, 255));
}

TEST(Canvas, WritesItsChildrenInOrder)
{
    TSerr status = TSWriteError;
    QByteArray const xml = WriteItem(FilledCanvas(), &status);
    EXPECT_EQ(status, TSSuccess);
    EXPECT_EQ(xml, QByteArray(kFullCanvas));
}

TEST(Canvas, RoundTripKeepsEveryStoredFieldButTheCentre)
{
    // Each pass writes and reads the same canvas, once under the C locale and once under a German
    // locale if one can be activated, so a decimal comma would show up as a changed scale.
    for (bool const german : {false, true}) {
        SCOPED_TRACE(german ? "German locale" : "C locale");
        std::optional<xmltest::GermanLocale> locale;
        if (german) {
            locale.emplace();
            if (!locale->Active())
                continue; // covered by the value tests' skip message
        }
        Canvas written = FilledCanvas();
        written.SetCentre(400, 300);
        Canvas read;
        // A centre that differs from the written 400, 300 shows the load leaves the centre as it
        // was.
        read.SetCentre(7, 8);
        EXPECT_EQ(LoadItem(read, WriteItem(written)), TSSuccess);
        ExpectSameStoredFields(read, written);
        EXPECT_EQ(read.CentreX(), 7);
        EXPECT_EQ(read.CentreY(), 8);

        // A scale needing more than 7 significant digits comes back at 7.
        written.SetScale(1.23456789f);
        EXPECT_EQ(LoadItem(read, WriteItem(written)), TSSuccess);
        EXPECT_EQ(read.Scale(), 1.234568f);
    }
}

// The canvas starts filled, so each expected value comes from the load itself: the absent actual
// sizes fall back to the width and height (640, 480), and the absent page size, card flag and
// colour go back to their defaults.
TEST(Canvas, OptionalChildrenTakeTheirDefaults)
{
    Canvas canvas = FilledCanvas();
    EXPECT_EQ(LoadItem(canvas, "<project><canvas><canvasDimensionType>1</canvasDimensionType>"
                               "<width>640</width><height>480</height><positionX>0</positionX>"
                               "<positionY>0</positionY><scale>1</scale><orientation>1</orientation>"
                               "<dpi>72</dpi></canvas></project>"),
              TSSuccess);
    EXPECT_EQ(canvas.DimensionType(), CanvasDimensionBackground);
    EXPECT_FALSE(canvas.PrintAsCard());
    EXPECT_EQ(canvas.PrinterPageSize(), PageCustom);
    EXPECT_EQ(canvas.ActualWidth(), 640u);
    EXPECT_EQ(canvas.ActualHeight(), 480u);
    EXPECT_FALSE(canvas.UseCanvasColor());
    EXPECT_EQ(canvas.CanvasColor(), QColor(255, 255, 255));
    EXPECT_EQ(canvas.DPI(), 72);
}

// One load case: `from` must occur in kFullCanvas and is replaced by `to`; `check`, if set,
// inspects what the failed or fallback load left behind.
struct LoadCase {
    char const* name;
    char const* from; // replaced in kFullCanvas
    char const* to;
    TSerr status;
    std::function<void(Canvas const&)> check;
};

TEST(Canvas, LoadChecksAndFallbacks)
{
    // Rejected numbers end the load with TSContentError after the earlier children are set:
    // orientation 2 keeps width through scale, red 300 keeps the actual width and leaves an
    // invalid colour. A missing or unreadable optional falls back instead: "A4" gives PageCustom,
    // -1 and " 3600" give the width and height, "true" reads as false, and 99 is kept unchecked.
    // 4294967296 is one past the largest unsigned 32-bit value, so the width stays 0.
    std::vector<LoadCase> const cases = {
        {"no dpi", "<dpi>300</dpi>", "", TSContentError, {}},
        {"scale not a number", "<scale>0.33</scale>", "<scale>abc</scale>", TSContentError, {}},
        {"dimension type 4", "<canvasDimensionType>3<", "<canvasDimensionType>4<", TSContentError,
         [](Canvas const& c) { EXPECT_EQ(c.DimensionType(), CanvasDimensionPreset); }},
        {"dimension type -1", "<canvasDimensionType>3<", "<canvasDimensionType>-1<", TSContentError,
         [](Canvas const& c) { EXPECT_EQ(c.DimensionType(), CanvasDimensionPreset); }},
        {"orientation 2", "<orientation>0<", "<orientation>2<", TSContentError,
         [](Canvas const& c) {
             EXPECT_EQ(c.Orientation(), CanvasLandscape);
             EXPECT_EQ(c.Width(), 1200u);
             EXPECT_EQ(c.Height(), 1800u);
             EXPECT_EQ(c.PositionX(), -35);
             EXPECT_EQ(c.PositionY(), 12);
             EXPECT_EQ(c.Scale(), 0.33f);
             EXPECT_EQ(c.DPI(), 5); // not reached
         }},
        {"red 300", "red=\"10\"", "red=\"300\"", TSContentError,
         [](Canvas const& c) {
             EXPECT_FALSE(c.CanvasColor().isValid());
             EXPECT_TRUE(c.UseCanvasColor());
             EXPECT_EQ(c.ActualWidth(), 2400u);
         }},
        {"red -1", "red=\"10\"", "red=\"-1\"", TSContentError, {}},
        {"no blue", " blue=\"30\"", "", TSSuccess,
         [](Canvas const& c) { EXPECT_EQ(c.CanvasColor(), QColor(255, 255, 255)); }},
        {"green unreadable", "green=\"20\"", "green=\"x\"", TSSuccess,
         [](Canvas const& c) { EXPECT_EQ(c.CanvasColor(), QColor(255, 255, 255)); }},
        {"unreadable optionals", "<printerPageSize>2</printerPageSize><width>1200</width><height>1800</height>"
                                 "<actualWidth>2400</actualWidth><actualHeight>3600</actualHeight>",
         "<printerPageSize>A4</printerPageSize><width>1200</width><height>1800</height>"
         "<actualWidth>-1</actualWidth><actualHeight> 3600</actualHeight>",
         TSSuccess,
         [](Canvas const& c) {
             EXPECT_EQ(c.PrinterPageSize(), PageCustom);
             EXPECT_EQ(c.ActualWidth(), 1200u);
             EXPECT_EQ(c.ActualHeight(), 1800u);
         }},
        {"print as card true", "<printAsCard>1<", "<printAsCard>true<", TSSuccess,
         [](Canvas const& c) { EXPECT_FALSE(c.PrintAsCard()); }},
        {"page size and sizes unchecked", "<printerPageSize>2<", "<printerPageSize>99<", TSSuccess,
         [](Canvas const& c) { EXPECT_EQ(static_cast<int>(c.PrinterPageSize()), 99); }},
        {"width beyond unsigned", "<width>1200<", "<width>4294967296<", TSContentError,
         [](Canvas const& c) { EXPECT_EQ(c.Width(), 0u); }},
        {"no canvas", "<canvas>", "<other>", TSContentError,
         [](Canvas const& c) { EXPECT_EQ(c.Width(), 0u); }},
    };
    for (LoadCase const& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray xml(kFullCanvas);
        ASSERT_TRUE(xml.contains(c.from));
        xml.replace(c.from, c.to);
        // The substitution only renames the opening tag; the closing tag is renamed too so the
        // document stays well formed and fails only for lacking a canvas.
        if (std::string(c.name) == "no canvas")
            xml.replace("</canvas>", "</other>");
        Canvas canvas;
        // DPI 5 differs from both the default 1 and the file's 300, so a case can tell whether the
        // load reached the dpi child.
        canvas.SetDPI(5);
        EXPECT_EQ(LoadItem(canvas, xml), c.status);
        if (c.check)
            c.check(canvas);
    }
}

TEST(Canvas, TransformedRectangles)
{
    Canvas canvas;
    canvas.SetDimensions(1200, 1800);
    QRect const rect = canvas.GetTransformedRect();
    // QRect's bottom-right is inclusive, so corners 600 apart on each side give a width of 1201,
    // not 1200.
    EXPECT_EQ(rect.topLeft(), QPoint(-600, -900));
    EXPECT_EQ(rect.bottomRight(), QPoint(600, 900));
    EXPECT_EQ(rect.width(), 1201);
    EXPECT_EQ(rect.height(), 1801);

    canvas.SetDimensions(5, 3);
    EXPECT_EQ(canvas.GetTransformedRect(), QRect(QPoint(-2, -1), QPoint(3, 2)));
    // For the odd size 5 x 3 the float rectangle is centred exactly at -2.5, -1.5, while the
    // integer one runs from (-2, -1) to (3, 2).
    EXPECT_EQ(canvas.GetTransformedRectF(), QRectF(-2.5, -1.5, 5, 3));

    canvas.SetCentre(400, 300);
    canvas.SetScale(0.5f);
    canvas.SetPosition(10, -20);
    // The origin lands at the centre plus the position times the zoom: 400 + 0.5 x 10 = 405 and
    // 300 + 0.5 x -20 = 290; the float rectangle is halved about it, 405 - 1.25 = 403.75 and 290 -
    // 0.75 = 289.25.
    EXPECT_EQ(canvas.GetTransform().map(QPointF(0, 0)), QPointF(405, 290));
    EXPECT_EQ(canvas.GetTransformedRectF(), QRectF(403.75, 289.25, 2.5, 1.5));
    EXPECT_EQ(canvas.GetTransformedRect(), canvas.GetTransform().mapRect(QRect(QPoint(-2, -1), QPoint(3, 2))));

    // The largest sizes a file can hold must not wrap the corners around.
    canvas = Canvas();
    // 4294967295 is the largest value a width or height can hold.
    canvas.SetDimensions(4294967295u, 4294967295u);
    QRect const huge = canvas.GetTransformedRect();
    EXPECT_LT(huge.left(), 0);
    EXPECT_GT(huge.right(), 0);
}

TEST(Canvas, WorkspaceTransformScalesPositionAndCentre)
{
    Canvas canvas;
    canvas.SetCentre(401, 301);
    canvas.SetScale(0.5f);
    // Without downsampling the workspace transform is the canvas transform itself.
    EXPECT_EQ(canvas.WorkspaceTransform(kvn::image::KvDownsampleNone), canvas.GetTransform());
    // The centre (401, 301) at a quarter becomes (100, 75), the fractions 100.25 and 75.25
    // truncated.
    EXPECT_EQ(canvas.WorkspaceTransform(kvn::image::KvDownsampleQuarter).map(QPointF(0, 0)), QPointF(100, 75));

    canvas.SetCentre(0, 0);
    canvas.SetScale(1.0f);
    canvas.SetPosition(100, -100);
    // Position 100, -100 at a third gives 33, -33; position 3, -3 gives 0, 0.
    EXPECT_EQ(canvas.WorkspaceTransform(kvn::image::KvDownsampleThird).map(QPointF(0, 0)), QPointF(33, -33));
    canvas.SetPosition(3, -3);
    EXPECT_EQ(canvas.WorkspaceTransform(kvn::image::KvDownsampleThird).map(QPointF(0, 0)), QPointF(0, 0));

    canvas.SetPosition(10, -20);
    canvas.SetCentre(400, 300);
    canvas.SetScale(0.5f);
    QTransform const half = canvas.WorkspaceTransform(kvn::image::KvDownsampleHalf);
    EXPECT_EQ(half.map(QPointF(0, 0)), QPointF(200 + 0.5 * 5, 150 + 0.5 * -10));
    // Centre and position are divided by the factor but the zoom is not, so m11 stays 0.5.
    EXPECT_EQ(half.m11(), 0.5);
}

TEST(PrinterPageSize, StoredNumbersMapToQtSizesByName)
{
    // The papers of the stored numbering, in order, by Qt's page-size keys; Qt 6 numbers the
    // same sizes differently.
    std::vector<char const*> const names = {
        "A4",     "ISOB5", "Letter", "Legal", "Executive.7.5x10in", "A0",    "A1",    "A2",     "A3",
        "A5",     "A6",    "A7",     "A8",    "A9",                 "ISOB0", "ISOB1", "ISOB10", "ISOB2",
        "ISOB3",  "ISOB4", "ISOB6",  "ISOB7", "ISOB8",              "ISOB9", "EnvC5", "Env10",  "EnvDL",
        "Folio",  "Ledger", "Tabloid", "Custom"};
    // The table must hold one name for each stored number from 0 up to PageCustom.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(PageCustom) + 1);
    for (int number = 0; number <= PageCustom; ++number) {
        SCOPED_TRACE(number);
        QPageSize::PageSizeId const id = ToPageSizeId(static_cast<PrinterPageSize>(number));
        EXPECT_EQ(QPageSize::key(id), QString::fromLatin1(names[static_cast<std::size_t>(number)]));
        EXPECT_EQ(FromPageSizeId(id), static_cast<PrinterPageSize>(number));
    }
    // Numbers outside the stored range map to Qt's custom size, and Qt sizes absent from the table
    // map back to PageCustom.
    EXPECT_EQ(ToPageSizeId(static_cast<PrinterPageSize>(31)), QPageSize::Custom);
    EXPECT_EQ(ToPageSizeId(static_cast<PrinterPageSize>(-1)), QPageSize::Custom);
    EXPECT_EQ(FromPageSizeId(QPageSize::A10), PageCustom);
    EXPECT_EQ(FromPageSizeId(QPageSize::JisB5), PageCustom);
}

} // namespace
