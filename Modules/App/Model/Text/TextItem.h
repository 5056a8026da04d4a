#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QUuid>

namespace tsr::app {

// What a text item draws.
enum TextUseOption : int {
    TextUseCustomText = 0,
    TextUseFileName = 1, // the file name of the foreground's image
    TextUseFullPath = 2, // the full path of the foreground's image
};

enum TextAlignmentMethod : int {
    TextAlignLeft = 0,
    TextAlignCentre = 1,
    TextAlignRight = 2,
};

// One line of text laid over a foreground's composite. A plain value: setters store without
// checks; values are checked only when read from a project file. Copies keep the id.
class TextItem : public AbstractProjectItem {
public:
    TextItem();
    TextItem(bool enabled, double zoom, QString name, TextUseOption useOption, QByteArray text, QString fontName,
             bool bold, bool italic, bool underline, TextAlignmentMethod alignment, QColor color, int fontSize,
             double opacity, QPointF position, double angle);
    TextItem(TextItem const& other);
    TextItem& operator=(TextItem const& other);
    ~TextItem() override;

    void DeepCopy(TextItem const& other);

    bool operator==(TextItem const& other) const;
    bool operator!=(TextItem const& other) const { return !(*this == other); }

    QUuid const& Id() const { return m_id; }
    bool IsEnabled() const { return m_enabled; }
    double Zoom() const { return m_zoom; }
    QString const& TextItemName() const { return m_name; }
    TextUseOption UseOption() const { return m_useOption; }
    // The custom text as the Base64 text of its UTF-8 bytes.
    QByteArray const& TextString() const { return m_text; }
    QString const& FontName() const { return m_fontName; }
    bool IsBold() const { return m_bold; }
    bool IsItalic() const { return m_italic; }
    bool IsUnderlined() const { return m_underline; }
    TextAlignmentMethod TextAlignment() const { return m_alignment; }
    QColor const& FontColor() const { return m_color; }
    int FontSize() const { return m_fontSize; }
    double Opacity() const { return m_opacity; }
    // Relative to the picture's centre, in units of half its width (x) and half its height (y).
    QPointF Position() const { return m_position; }
    double Angle() const { return m_angle; }

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    void SetTextItemName(QString const& name) { m_name = name; }
    void SetUseOption(TextUseOption option) { m_useOption = option; }
    void SetTextString(QByteArray const& text) { m_text = text; }
    void SetFontName(QString const& name) { m_fontName = name; }
    void SetBold(bool bold) { m_bold = bold; }
    void SetItalic(bool italic) { m_italic = italic; }
    void SetUnderline(bool underline) { m_underline = underline; }
    void SetTextAlignment(TextAlignmentMethod alignment) { m_alignment = alignment; }
    void SetFontColor(QColor const& color) { m_color = color; }
    void SetFontSize(int size) { m_fontSize = size; }
    void SetOpacity(double opacity) { m_opacity = opacity; }
    void SetPosition(QPointF position) { m_position = position; }
    void SetAngle(double angle) { m_angle = angle; }

    // Reads the `textItem` element it is given; writes one `textItem` element.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    QUuid m_id;
    bool m_enabled = true;
    double m_zoom = 1.0;
    QString m_name;
    TextUseOption m_useOption = TextUseCustomText;
    QByteArray m_text;
    QString m_fontName;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    TextAlignmentMethod m_alignment = TextAlignLeft;
    QColor m_color {255, 255, 255, 255};
    int m_fontSize = 72;
    double m_opacity = 1.0;
    QPointF m_position;
    double m_angle = 0.0;
};

} // namespace tsr::app
