/*
 * Draws a foreground's enabled text items onto an export picture with a Qt painter. The public
 * helper finds the foreground's settings through the project's layer manager and sets the
 * picture's resolution. It then opens one painter for the whole list and, for each item, builds a
 * transform from the picture's inner area and the item's position and angle. Small helpers turn
 * the item's stored font, text, alignment and opacity into painter values, so pen, opacity and
 * font are set afresh before each item is drawn. The member function of RenderProcessorImpl only
 * forwards its project.
 */
#include "Modules/App/Render/Steps/RenderTextItems.h"

#include "Modules/App/Model/Items/ToIntegerInRange.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/Text/TextList.h"
#include "Modules/App/Render/RenderProcessorImpl.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tsr::app {
namespace helper {

namespace {

// About 72 dots per inch: a point is a pixel, whatever the screen the program runs on.
constexpr int kDotsPerMetre = 2835;

QFont FontOf(TextItem const& item, int largestSize)
{
    // The upper bound is kept at least 1 so the clamp range stays valid. A size of 0 becomes 1,
    // and a size of 9000 on a 4000 by 3000 picture becomes 4000.
    int const size = std::clamp(item.FontSize(), 1, std::max(largestSize, 1));
    QFont font(item.FontName(), size, -1, false);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(item.IsBold() ? QFont::Bold : QFont::Normal);
    font.setStyle(item.IsItalic() ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(item.IsUnderlined());
    return font;
}

QString TextOf(TextItem const& item, ImageLayer const* foreground)
{
    switch (item.UseOption()) {
    case TextUseFileName:
        // Only the last component of the path is used, so a foreground at a/b/c.png shows c.png.
        return foreground != nullptr ? QFileInfo(foreground->Path()).fileName() : QString();
    case TextUseFullPath:
        return foreground != nullptr ? foreground->Path() : QString();
    default:
        // Typed text is stored Base64-encoded. It is decoded to bytes and read as UTF-8.
        return QString::fromUtf8(QByteArray::fromBase64(item.TextString()));
    }
}

int AlignmentFlags(TextAlignmentMethod alignment)
{
    switch (alignment) {
    case TextAlignCentre:
        return Qt::AlignCenter;
    case TextAlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

double Opacity(double opacity)
{
    // NaN would pass through clamp unchanged, so it becomes 0, fully transparent. A value of 1.7
    // becomes 1.
    return std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
}

} // namespace

void RenderTextItems(std::shared_ptr<Project> const& project, QImage& picture, int border, QUuid const& foregroundId)
{
    if (!project || picture.isNull())
        return;
    auto const manager = project->GetLayerManager();
    // A missing manager is treated like missing settings: nothing is drawn.
    auto const settings = manager ? manager->GetForegroundSettings(foregroundId) : nullptr;
    if (!settings)
        return;
    std::shared_ptr<ForegroundImageLayer> foreground;
    // With a null id there is no foreground, so file-name and path texts draw empty strings.
    if (!foregroundId.isNull())
        foreground = manager->GetForeground(foregroundId);

    TextList const& texts = settings->TextItems();
    if (texts.EnabledCount() == 0)
        return;

    picture.setDotsPerMeterX(kDotsPerMetre);
    picture.setDotsPerMeterY(kDotsPerMetre);
    // This is half the size inside the border, brought into int range. A 1000-pixel-wide picture
    // with a 50-pixel border gives (1000 − 100) × 0.5 = 450.
    int const halfWidth = ToIntegerInRange<int>((picture.width() - 2.0 * border) * 0.5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    int const halfHeight = ToIntegerInRange<int>((picture.height() - 2.0 * border) * 0.5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    int const largestSize = std::max(picture.width(), picture.height());

    // The painter ends only when it leaves scope at the function's end, so the picture holds all
    // the text only after return.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);

    for (auto it = texts.Begin(); it != texts.End(); ++it) {
        TextItem const* item = it->get();
        if (item == nullptr || !item->IsEnabled())
            continue;

        QTransform transform;
        transform.translate(border, border);
        transform.translate(halfWidth, halfHeight);
        // With halfWidth 450, an x position of 1 moves the anchor 450 pixels right of centre, onto
        // the inner area's right edge. The rotation is applied after the moves, so the text turns
        // about its own anchor.
        transform.translate(halfWidth * item->Position().x(), halfHeight * item->Position().y());
        transform.rotate(item->Angle());
        painter.setTransform(transform, false);

        QFont const font = FontOf(*item, largestSize);
        QString const text = TextOf(*item, foreground.get());
        int const flags = AlignmentFlags(item->TextAlignment());
        painter.setPen(item->FontColor());
        painter.setOpacity(Opacity(item->Opacity()));
        painter.setFont(font);

        // Measured on the picture, not the screen; line breaks in the text make several lines.
        QSizeF const size = QFontMetricsF(font, &picture).size(0, text);
        // The rectangle is exactly the measured text size, shifted so its left edge, centre or
        // right edge sits on the anchor. The alignment flags then only arrange lines of unequal
        // length inside it.
        double x = 0.0;
        if (item->TextAlignment() == TextAlignCentre)
            x = -0.5 * size.width();
        else if (item->TextAlignment() == TextAlignRight)
            x = -size.width();
        painter.drawText(QRectF(x, 0.0, size.width(), size.height()), flags, text);
    }
}

} // namespace helper

void RenderProcessorImpl::RenderTextItems(QImage& picture, int margin, QUuid const& foregroundId) const
{
    // The margin is passed on as the border that the export cuts away.
    helper::RenderTextItems(m_project, picture, margin, foregroundId);
}

} // namespace tsr::app
