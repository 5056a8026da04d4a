// Draws the pictures of the widget kit (buttons, check boxes, combo boxes, tabs, sliders, spin
// boxes, title bars and small icons) into Resources/. Run once after changing a picture:
//   g++ -std=c++20 -fPIC scripts/generate-widget-images.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/generate-widget-images && QT_QPA_PLATFORM=offscreen /tmp/generate-widget-images Resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Output folder that Save puts in front of every picture name; main sets it before any drawing
// starts.
QString root;

// Colours for a shaded shape: a vertical gradient from top to bottom, plus a one-pixel outline.
struct Shade {
    QColor top;
    QColor bottom;
    QColor border;
};

const QColor Text(0xcb, 0xcb, 0xcb);
const QColor TextBright(0xf0, 0xf0, 0xf0);
const QColor TextDisabled(0x66, 0x66, 0x66);

// The pressed shade has a darker top than bottom, so its gradient runs the other way to the normal
// and hover shades.
const Shade ButtonNormal{QColor(0x4b, 0x4b, 0x4b), QColor(0x30, 0x30, 0x30), QColor(0x1c, 0x1c, 0x1c)};
const Shade ButtonOver{QColor(0x5a, 0x5a, 0x5a), QColor(0x3c, 0x3c, 0x3c), QColor(0x1c, 0x1c, 0x1c)};
const Shade ButtonDown{QColor(0x24, 0x24, 0x24), QColor(0x34, 0x34, 0x34), QColor(0x16, 0x16, 0x16)};
const Shade ButtonDisabled{QColor(0x30, 0x30, 0x30), QColor(0x2b, 0x2b, 0x2b), QColor(0x24, 0x24, 0x24)};

// Creates the picture's subfolder (such as Button) first. A failed write is only reported on
// stderr; the remaining pictures are still drawn and main still returns 0.
void Save(QImage const& image, QString const& name)
{
    const QString path = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Every picture starts fully transparent, with antialiasing on, so only what the callback paints
// is visible.
QImage Draw(int width, int height, std::function<void(QPainter&)> const& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// A rounded rectangle with chosen corners rounded; the outline sits on the pixel centres.
QPainterPath Rounded(QRectF rect, double radius, bool topLeft, bool topRight, bool bottomRight, bool bottomLeft)
{
    // The corner flags go clockwise from top left. A rounded corner is a quarter arc of the given
    // radius; an unrounded one is a square corner.
    QPainterPath path;
    const double d = 2 * radius;
    // The path starts just past the top-left corner, so the last arc, when that corner is rounded,
    // ends back at the start. For QRectF(0.5, 0.5, 123, 26) with radius 4, the top edge runs from
    // x 4.5 to x 119.5, since right() is 123.5.
    path.moveTo(rect.left() + (topLeft ? radius : 0), rect.top());
    path.lineTo(rect.right() - (topRight ? radius : 0), rect.top());
    // The arc box is d by d in the corner. It starts at 90 degrees (top) and sweeps -90, that is
    // clockwise on screen, to 0 degrees (right side).
    if (topRight)
        path.arcTo(rect.right() - d, rect.top(), d, d, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - (bottomRight ? radius : 0));
    if (bottomRight)
        path.arcTo(rect.right() - d, rect.bottom() - d, d, d, 0, -90);
    path.lineTo(rect.left() + (bottomLeft ? radius : 0), rect.bottom());
    if (bottomLeft)
        path.arcTo(rect.left(), rect.bottom() - d, d, d, 270, -90);
    path.lineTo(rect.left(), rect.top() + (topLeft ? radius : 0));
    if (topLeft)
        path.arcTo(rect.left(), rect.top(), d, d, 180, -90);
    path.closeSubpath();
    return path;
}

void ShadedShape(QPainter& painter, QPainterPath const& path, int height, Shade const& shade, bool highlight)
{
    // The gradient spans rows 0 to height of the image, not the path's bounding box.
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, shade.top);
    gradient.setColorAt(1, shade.bottom);
    painter.setPen(QPen(shade.border, 1));
    painter.setBrush(gradient);
    painter.drawPath(path);
    // Only raised states get the highlight line.
    if (highlight) {
        // A faint light line along the top edge gives the raised look.
        const QRectF box = path.boundingRect();
        painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
        // The line is inset 4 pixels at each end to keep it clear of rounded corners. It sits one
        // pixel below the top outline.
        painter.drawLine(QPointF(box.left() + 4, box.top() + 1), QPointF(box.right() - 4, box.top() + 1));
    }
}

// A filled triangle with no outline, used for every arrow.
void Triangle(QPainter& painter, QPointF a, QPointF b, QPointF c, QColor const& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF() << a << b << c);
}

// Each of the four states yields three pictures: a plain button, the text part of a split popup
// button and its menu part.
void Buttons()
{
    struct State {
        const char* name;
        Shade shade;
        bool raised;
    };
    const State states[] = {{"Default", ButtonNormal, true}, {"Over", ButtonOver, true},
                            {"Down", ButtonDown, false}, {"Disabled", ButtonDisabled, false}};
    for (State const& state : states) {
        Save(Draw(124, 27, [&](QPainter& p) {
                 ShadedShape(p, Rounded(QRectF(0.5, 0.5, 123, 26), 4, true, true, true, true), 27, state.shade, state.raised);
             }),
             QStringLiteral("Button/Button%1.png").arg(state.name));
        Save(Draw(91, 27, [&](QPainter& p) {
                 // The rectangle ends at x 91.5 in a 91-pixel-wide picture, so its right outline
                 // falls outside the image and only the left corners show as rounded.
                 ShadedShape(p, Rounded(QRectF(0.5, 0.5, 91, 26), 4, true, false, false, true), 27, state.shade, state.raised);
             }),
             QStringLiteral("Button/PopupButtonText%1.png").arg(state.name));
        // The state name decides the arrow colour; only Disabled gets the dimmed one.
        const QColor arrow = QLatin1String(state.name) == QLatin1String("Disabled") ? TextDisabled : Text;
        Save(Draw(33, 27, [&](QPainter& p) {
                 // Starting at x -0.5 puts the left outline outside the picture. The line drawn at
                 // x 0.5 then serves as the divider against the text part.
                 ShadedShape(p, Rounded(QRectF(-0.5, 0.5, 33, 26), 4, false, true, true, false), 27, state.shade, state.raised);
                 p.setPen(QPen(QColor(0x1c, 0x1c, 0x1c), 1));
                 p.drawLine(QPointF(0.5, 1), QPointF(0.5, 26));
                 Triangle(p, QPointF(12.5, 11.5), QPointF(20.5, 11.5), QPointF(16.5, 16), arrow);
             }),
             QStringLiteral("Button/PopupButtonMenu%1.png").arg(state.name));
    }
}

void ComboBoxes()
{
    struct State {
        const char* name;
        Shade shade;
        bool raised;
        QColor arrow;
    };
    // Each combo box state carries its own arrow colour; hover uses the brighter text.
    const State states[] = {{"Default", ButtonNormal, true, Text}, {"Over", ButtonOver, true, TextBright},
                            {"Down", ButtonDown, false, Text}, {"Disabled", ButtonDisabled, false, TextDisabled}};
    for (State const& state : states) {
        Save(Draw(150, 25, [&](QPainter& p) {
                 ShadedShape(p, Rounded(QRectF(0.5, 0.5, 149, 24), 4, true, true, true, true), 25, state.shade, state.raised);
                 p.setPen(QPen(QColor(0x1c, 0x1c, 0x1c), 1));
                 // A dark divider line with a faint light line one pixel to its right marks off
                 // the arrow area. Both lines run from row 4 to row 21.
                 p.drawLine(QPointF(115.5, 4), QPointF(115.5, 21));
                 p.setPen(QPen(QColor(255, 255, 255, 20), 1));
                 p.drawLine(QPointF(116.5, 4), QPointF(116.5, 21));
                 Triangle(p, QPointF(127.5, 10.5), QPointF(137.5, 10.5), QPointF(132.5, 15.5), state.arrow);
             }),
             QStringLiteral("ComboBox/Combobox%1.png").arg(state.name));
    }
}

void Tabs()
{
    // A 26-high rectangle in a 25-high picture ends at y 26.5, so the selected tab has no bottom
    // outline.
    Save(Draw(114, 25, [](QPainter& p) {
             p.setPen(QPen(QColor(0x4d, 0x4d, 0x4d), 1));
             p.setBrush(QColor(0x1a, 0x1a, 0x1a));
             p.drawPath(Rounded(QRectF(0.5, 0.5, 113, 26), 4, true, true, false, false));
         }),
         QStringLiteral("Tab/TabSelected.png"));
    const struct {
        const char* name;
        QColor top;
        QColor bottom;
    } unselected[] = {{"TabUnselectedDefault", QColor(0x33, 0x33, 0x33), QColor(0x26, 0x26, 0x26)},
                      {"TabUnselectedOver", QColor(0x40, 0x40, 0x40), QColor(0x30, 0x30, 0x30)}};
    for (auto const& tab : unselected) {
        Save(Draw(114, 25, [&](QPainter& p) {
                 QLinearGradient gradient(0, 0, 0, 25);
                 gradient.setColorAt(0, tab.top);
                 gradient.setColorAt(1, tab.bottom);
                 p.setPen(QPen(QColor(0x3a, 0x3a, 0x3a), 1));
                 p.setBrush(gradient);
                 p.drawPath(Rounded(QRectF(0.5, 0.5, 113, 26), 4, true, true, false, false));
                 p.setPen(QPen(QColor(0x4d, 0x4d, 0x4d), 1));
                 // Unselected tabs get a line along the last row, at y 24.5, which closes them off
                 // at the bottom.
                 p.drawLine(QPointF(0, 24.5), QPointF(114, 24.5));
             }),
             QStringLiteral("Tab/%1.png").arg(tab.name));
    }
}

void CheckBoxes()
{
    const QColor plainTick = Text;
    const QColor colourTick(0x9e, 0xd1, 0x4d);
    const QColor flameTick(0xee, 0x8a, 0x2a);
    const struct {
        const char* name;
        QColor border;
        QColor top;
        QColor bottom;
    } states[] = {{"Default", QColor(0x5c, 0x5c, 0x5c), QColor(0x2a, 0x2a, 0x2a), QColor(0x1c, 0x1c, 0x1c)},
                  {"Over", QColor(0x80, 0x80, 0x80), QColor(0x33, 0x33, 0x33), QColor(0x24, 0x24, 0x24)},
                  {"Down", QColor(0x80, 0x80, 0x80), QColor(0x14, 0x14, 0x14), QColor(0x1c, 0x1c, 0x1c)},
                  {"Disabled", QColor(0x3c, 0x3c, 0x3c), QColor(0x28, 0x28, 0x28), QColor(0x28, 0x28, 0x28)}};
    // Captures by value, so the drawing callback holds its own copies of the colours. The gradient
    // runs over the box rows 1 to 15.
    auto box = [](QColor border, QColor top, QColor bottom, QColor tick, bool ticked) {
        return Draw(16, 16, [=](QPainter& p) {
            QLinearGradient gradient(0, 1, 0, 15);
            gradient.setColorAt(0, top);
            gradient.setColorAt(1, bottom);
            p.setPen(QPen(border, 1));
            p.setBrush(gradient);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            if (ticked) {
                p.setPen(QPen(tick, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(QPolygonF() << QPointF(4.5, 8.2) << QPointF(7, 10.8) << QPointF(11.6, 5));
            }
        });
    };
    // Default, Over and Down each give five pictures, and Disabled gives only the two plain ones:
    // 3 x 5 + 2 = 17 check box pictures.
    for (auto const& state : states) {
        const bool disabled = QLatin1String(state.name) == QLatin1String("Disabled");
        Save(box(state.border, state.top, state.bottom, plainTick, false),
             QStringLiteral("CheckBox/TickboxUnticked%1.png").arg(state.name));
        Save(box(state.border, state.top, state.bottom, disabled ? TextDisabled : plainTick, true),
             QStringLiteral("CheckBox/TickboxTicked%1.png").arg(state.name));
        if (disabled)
            continue;
        Save(box(state.border, state.top, state.bottom, colourTick, false),
             QStringLiteral("CheckBox/TickboxUnticked%1Color.png").arg(state.name));
        // darker(160) divides the tick colour's brightness by 1.6, giving the outline of the
        // coloured ticked box.
        Save(box(colourTick.darker(160), state.top, state.bottom, colourTick, true),
             QStringLiteral("CheckBox/TickboxTicked%1Color.png").arg(state.name));
        Save(box(flameTick.darker(170), state.top, state.bottom, flameTick, true),
             QStringLiteral("CheckBox/TickboxFlameTicked%1.png").arg(state.name));
    }
}

void Sliders()
{
    const struct {
        const char* name;
        QColor fill;
        QColor border;
    } grooves[] = {{"SliderBackground", QColor(0x16, 0x16, 0x16), QColor(0x4d, 0x4d, 0x4d)},
                   {"SliderBackgroundDisabled", QColor(0x2a, 0x2a, 0x2a), QColor(0x3a, 0x3a, 0x3a)}};
    // The groove is 7 pixels high, centred in 16 rows (y 4.5 to 11.5). A radius of 3.5, half its
    // height, makes both ends fully round.
    for (auto const& groove : grooves) {
        Save(Draw(40, 16, [&](QPainter& p) {
                 p.setPen(QPen(groove.border, 1));
                 p.setBrush(groove.fill);
                 p.drawRoundedRect(QRectF(0.5, 4.5, 39, 7), 3.5, 3.5);
             }),
             QStringLiteral("Slider/%1.png").arg(groove.name));
    }
    const struct {
        const char* name;
        QColor top;
        QColor bottom;
        QColor border;
    } handles[] = {{"SliderHandle", QColor(0xc8, 0xc8, 0xc8), QColor(0x8c, 0x8c, 0x8c), QColor(0x20, 0x20, 0x20)},
                   {"SliderHandleOver", QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0), QColor(0x20, 0x20, 0x20)},
                   {"SliderHandleDisabled", QColor(0x5a, 0x5a, 0x5a), QColor(0x48, 0x48, 0x48), QColor(0x2a, 0x2a, 0x2a)}};
    // Each handle is a 13-pixel circle inside a 16 x 16 picture, shaded from row 2 to row 14.
    for (auto const& handle : handles) {
        Save(Draw(16, 16, [&](QPainter& p) {
                 QLinearGradient gradient(0, 2, 0, 14);
                 gradient.setColorAt(0, handle.top);
                 gradient.setColorAt(1, handle.bottom);
                 p.setPen(QPen(handle.border, 1));
                 p.setBrush(gradient);
                 p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             }),
             QStringLiteral("Slider/%1.png").arg(handle.name));
    }
}

void SpinBoxes()
{
    // A flat filled field with all four corners rounded.
    Save(Draw(100, 25, [](QPainter& p) {
             p.setPen(QPen(QColor(0x4d, 0x4d, 0x4d), 1));
             p.setBrush(QColor(0x16, 0x16, 0x16));
             p.drawPath(Rounded(QRectF(0.5, 0.5, 99, 24), 4, true, true, true, true));
         }),
         QStringLiteral("SpinBox/SpinboxBackground.png"));
}

void TitleBars()
{
    // The title bar outline is lighter than its fill, unlike the button shades.
    const Shade title{QColor(0x4a, 0x4a, 0x4a), QColor(0x36, 0x36, 0x36), QColor(0x5a, 0x5a, 0x5a)};
    Save(Draw(274, 25, [&](QPainter& p) {
             // The expanded title's rectangle ends at y 25.5 in a 25-high picture, so its bottom
             // outline is cut off. The collapsed title is one row shorter and keeps its full
             // outline and all four rounded corners.
             ShadedShape(p, Rounded(QRectF(0.5, 0.5, 273, 25), 5, true, true, false, false), 25, title, true);
         }),
         QStringLiteral("Toolbox/FilterTitle.png"));
    Save(Draw(274, 25, [&](QPainter& p) {
             ShadedShape(p, Rounded(QRectF(0.5, 0.5, 273, 24), 5, true, true, true, true), 25, title, true);
         }),
         QStringLiteral("Toolbox/FilterTitleCollapsed.png"));
}

void Icons()
{
    const QColor arrow(0xa8, 0xa8, 0xa8);
    const QColor arrowOver(0xf0, 0xf0, 0xf0);
    // Right, left and down arrows are triangles in a 16 x 16 picture, drawn in whichever colour is
    // passed in.
    auto right = [](QColor c) {
        return Draw(16, 16, [=](QPainter& p) { Triangle(p, QPointF(6, 4), QPointF(11.5, 8), QPointF(6, 12), c); });
    };
    auto left = [](QColor c) {
        return Draw(16, 16, [=](QPainter& p) { Triangle(p, QPointF(10, 4), QPointF(4.5, 8), QPointF(10, 12), c); });
    };
    auto down = [](QColor c) {
        return Draw(16, 16, [=](QPainter& p) { Triangle(p, QPointF(4, 6), QPointF(12, 6), QPointF(8, 11.5), c); });
    };
    Save(right(arrow), QStringLiteral("Icons/Right.png"));
    Save(right(arrowOver), QStringLiteral("Icons/RightOver.png"));
    Save(left(arrow), QStringLiteral("Icons/Left.png"));
    Save(left(arrowOver), QStringLiteral("Icons/LeftOver.png"));
    // The collapsed and expanded markers reuse the right and down arrows in the text colour.
    Save(right(Text), QStringLiteral("Icons/Collapsed.png"));
    Save(down(Text), QStringLiteral("Icons/Expanded.png"));
    Save(down(TextDisabled), QStringLiteral("Icons/Down.png"));

    // An open two-segment stroke with round caps, pointing up or down.
    auto chevron = [](bool up) {
        return Draw(16, 16, [=](QPainter& p) {
            p.setPen(QPen(Text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            if (up)
                p.drawPolyline(QPolygonF() << QPointF(4, 10) << QPointF(8, 6) << QPointF(12, 10));
            else
                p.drawPolyline(QPolygonF() << QPointF(4, 6) << QPointF(8, 10) << QPointF(12, 6));
        });
    };
    Save(chevron(true), QStringLiteral("Icons/FilterUp.png"));
    Save(chevron(false), QStringLiteral("Icons/FilterDown.png"));

    // A circular arrow turning anticlockwise (reset) or either way (the dial's quarter turns).
    auto circular = [](QColor c, bool anticlockwise) {
        return Draw(16, 16, [=](QPainter& p) {
            p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            const QRectF circle(3, 3, 10, 10);
            if (anticlockwise) {
                // drawArc takes angles in sixteenths of a degree. This arc starts at 150 degrees
                // and sweeps 270 degrees clockwise; the arrow head sits at its start, upper left.
                p.drawArc(circle, 150 * 16, -270 * 16);
                Triangle(p, QPointF(1.2, 4.2), QPointF(6.8, 4.2), QPointF(3.6, 8.6), c);
            } else {
                // This arc starts at 30 degrees and sweeps 270 degrees anticlockwise, with the
                // head at its start, upper right.
                p.drawArc(circle, 30 * 16, 270 * 16);
                Triangle(p, QPointF(14.8, 4.2), QPointF(9.2, 4.2), QPointF(12.4, 8.6), c);
            }
        });
    };
    Save(circular(Text, true), QStringLiteral("Icons/Reset.png"));
    Save(circular(TextBright, true), QStringLiteral("Icons/ResetOver.png"));
    Save(circular(QColor(0x55, 0x55, 0x55), true), QStringLiteral("Icons/ResetDisabled.png"));
    // ArrowLeft is drawn exactly like Reset in the text colour.
    Save(circular(Text, true), QStringLiteral("Icons/ArrowLeft.png"));
    Save(circular(Text, false), QStringLiteral("Icons/ArrowRight.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Without an argument, pictures go to Resources relative to the working directory.
    root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources");
    // root must be set before any of these calls; each group of pictures is drawn independently.
    Buttons();
    ComboBoxes();
    Tabs();
    CheckBoxes();
    Sliders();
    SpinBoxes();
    TitleBars();
    Icons();
    return 0;
}
