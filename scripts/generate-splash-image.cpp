// Draws the product picture of the splash screen and the about box into
// Resources/Splashscreen/SplashScreen_TS.png: 560 x 490, a transparent outer margin, the version
// line's area (lower left, near (40, 430)) kept dark so that light text stays readable.
// Run once after changing the picture:
//   g++ -std=c++20 -fPIC scripts/generate-splash-image.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/generate-splash-image && QT_QPA_PLATFORM=offscreen /tmp/generate-splash-image Resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
        return 1;
    }
    QImage image(560, 490, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A soft shadow inside the transparent margin.
    for (int i = 0; i < 14; ++i) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(20 - i, 24 - i, 520 + 2 * i, 440 + 2 * i), 18 + i, 18 + i);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }

    QRectF const card(20, 20, 520, 440);
    QPainterPath body;
    body.addRoundedRect(card, 18, 18);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0.0, QColor(0x2a, 0x3a, 0x32));
    fill.setColorAt(0.55, QColor(0x1b, 0x22, 0x1f));
    fill.setColorAt(1.0, QColor(0x10, 0x12, 0x11));
    painter.fillPath(body, fill);
    painter.setClipPath(body);

    // A green screen glow behind a figure cut out of it.
    QRadialGradient glow(QPointF(300, 190), 230);
    glow.setColorAt(0.0, QColor(0x3c, 0xd0, 0x5a, 200));
    glow.setColorAt(0.6, QColor(0x1f, 0x80, 0x3a, 90));
    glow.setColorAt(1.0, QColor(0x10, 0x30, 0x18, 0));
    painter.fillRect(card, glow);

    QPainterPath figure;
    figure.addEllipse(QPointF(300, 130), 42, 48);
    figure.moveTo(220, 330);
    figure.cubicTo(225, 220, 375, 220, 380, 330);
    figure.closeSubpath();
    painter.fillPath(figure, QColor(0x0d, 0x10, 0x0e, 235));

    // Overlapping frames: background, foreground and the composite.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(70, 70, 170, 120), 6, 6);
    painter.drawRoundedRect(QRectF(330, 230, 160, 110), 6, 6);

    painter.setPen(QColor(255, 255, 255, 235));
    QFont title(QStringLiteral("Sans Serif"), 34, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRectF(40, 340, 480, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessaro 4"));
    QFont maker(QStringLiteral("Sans Serif"), 11);
    painter.setFont(maker);
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(QRectF(44, 392, 480, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvane"));
    painter.end();

    QString const path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Splashscreen/SplashScreen_TS.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
