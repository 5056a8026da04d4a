/*
 * Checks TextItem against its XML form, and the byte-array helpers it uses for text. MakeItem
 * moves every field off its default, and RoundTrip writes an item, parses the text and loads it
 * into a fresh item. ExpectSameValues leaves out the id, because a loaded item gets a new id while
 * copies keep theirs. Equality is exact for every field except position. Failure cases edit the
 * fixed kItem text one fragment at a time: ReadXml gives the message, LoadFromXml the returned
 * status.
 */
#include "Modules/App/Model/Text/TextItem.h"
#include "Modules/App/Model/Text/XmlByteArrayValues.h"

#include "MaskTextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tsr::app {
namespace {

using test::ExpectXmlFailure;
using test::Parse;
using test::Write;

// Re-declares ReadXml here so the failure tests can call it directly and check its message through
// ExpectXmlFailure; LoadFromXml only returns a status.
struct TestableTextItem : TextItem {
    using TextItem::ReadXml;
};

TextItem MakeItem()
{
    TextItem item;
    item.SetEnabled(false);
    item.SetZoom(0.5);
    item.SetTextItemName("Text #2");
    item.SetUseOption(TextUseFileName);
    // The stored text is the base64 of the UTF-8 bytes, not the string itself; the round-trip test
    // decodes it back to compare.
    item.SetTextString(QString::fromUtf8("Grüße <&>").toUtf8().toBase64());
    item.SetFontName("Tahoma");
    item.SetBold(true);
    item.SetItalic(false);
    item.SetUnderline(true);
    item.SetTextAlignment(TextAlignRight);
    item.SetFontColor(QColor(10, 20, 30));
    item.SetFontSize(48);
    // A third has no short decimal form, so an exact match after a round trip needs the written
    // number to keep full precision.
    item.SetOpacity(1.0 / 3.0);
    item.SetPosition(QPointF(-0.25, 1e-05));
    item.SetAngle(-12.5);
    return item;
}

// Every field but the id.
void ExpectSameValues(TextItem const& a, TextItem const& b)
{
    EXPECT_EQ(a.IsEnabled(), b.IsEnabled());
    EXPECT_EQ(a.Zoom(), b.Zoom());
    EXPECT_EQ(a.TextItemName(), b.TextItemName());
    EXPECT_EQ(a.UseOption(), b.UseOption());
    EXPECT_EQ(a.TextString(), b.TextString());
    EXPECT_EQ(a.FontName(), b.FontName());
    EXPECT_EQ(a.IsBold(), b.IsBold());
    EXPECT_EQ(a.IsItalic(), b.IsItalic());
    EXPECT_EQ(a.IsUnderlined(), b.IsUnderlined());
    EXPECT_EQ(a.TextAlignment(), b.TextAlignment());
    EXPECT_EQ(a.FontColor(), b.FontColor());
    EXPECT_EQ(a.FontSize(), b.FontSize());
    EXPECT_EQ(a.Opacity(), b.Opacity());
    EXPECT_EQ(a.Position(), b.Position());
    EXPECT_EQ(a.Angle(), b.Angle());
}

TextItem RoundTrip(TextItem const& source)
{
    // The status starts as an error, so a Write that never sets it fails the check; failures are
    // marked through EXPECT and the loaded item is returned anyway.
    TSerr status = TSContentError;
    test::ParsedXml parsed = Parse(Write(source, status));
    EXPECT_EQ(status, TSSuccess);
    TextItem loaded;
    EXPECT_EQ(loaded.LoadFromXml(parsed.root), TSSuccess);
    return loaded;
}

TEST(TextItemTest, DefaultItemRoundTripsToTheDefaults)
{
    TextItem const item;
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_EQ(item.FontColor(), QColor(255, 255, 255, 255));
    EXPECT_EQ(item.FontSize(), 72);
    EXPECT_EQ(item.Opacity(), 1.0);
    EXPECT_EQ(item.TextAlignment(), TextAlignLeft);
    EXPECT_EQ(item.UseOption(), TextUseCustomText);
    EXPECT_EQ(item.Position(), QPointF(0, 0));
    EXPECT_EQ(item.Angle(), 0.0);
    EXPECT_FALSE(item.Id().isNull());

    TextItem const loaded = RoundTrip(item);
    ExpectSameValues(loaded, item);
    // A loaded item gets a fresh id, and equality takes the id into account, so the loaded default
    // differs from its source although every value matches.
    EXPECT_NE(loaded.Id(), item.Id());
    EXPECT_NE(loaded, item);
}

TEST(TextItemTest, WritesNodesInFixedOrder)
{
    // The text and opacity are replaced with short values so the expected string stays exact. The
    // output shows the encoding: booleans as 0 or 1, TextUseFileName as 1, TextAlignRight as 2,
    // names and text in CDATA, and the colour as three attributes with no alpha.
    TextItem item = MakeItem();
    item.SetTextString("R3L=");
    item.SetOpacity(0.5);
    TSerr status = TSContentError;
    EXPECT_EQ(Write(item, status),
              "<textItem isEnabled=\"0\"><zoom>0.5</zoom><textItemName><![CDATA[Text #2]]></textItemName>"
              "<useOption>1</useOption><textString><![CDATA[R3L=]]></textString>"
              "<fontName><![CDATA[Tahoma]]></fontName><isBold>1</isBold><isItalic>0</isItalic>"
              "<isUnderlined>1</isUnderlined><alignment>2</alignment><color red=\"10\" green=\"20\" blue=\"30\"/>"
              "<fontSize>48</fontSize><opacity>0.5</opacity><positionX>-0.25</positionX>"
              "<positionY>1e-05</positionY><angle>-12.5</angle></textItem>");
    EXPECT_EQ(status, TSSuccess);
}

TEST(TextItemTest, RoundTripKeepsEveryValueButTheIdAndAlpha)
{
    TextItem source = MakeItem();
    source.SetFontColor(QColor(1, 2, 3, 100));
    // The round trip runs under a German locale, whose local form uses a decimal comma, to show
    // that numbers are written and read the same way regardless.
    test::ScopedGermanLocale german;
    TextItem const loaded = RoundTrip(source);
    source.SetFontColor(QColor(1, 2, 3)); // saved without alpha, read back opaque
    ExpectSameValues(loaded, source);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(loaded.TextString())), QString::fromUtf8("Grüße <&>"));
}

TEST(TextItemTest, CopiesKeepTheIdAndCompareEqual)
{
    TextItem const source = MakeItem();
    TextItem const copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.Id(), source.Id());
    TextItem assigned;
    assigned = source;
    EXPECT_EQ(assigned, source);
}

// Each case changes one field of a copy of MakeItem and checks both operators. A position step of
// 1e-13 still compares equal and one of 1e-11 does not, so position has a tolerance between the
// two; every other field must match exactly, and the font name is compared with case.
TEST(TextItemTest, EqualityIsExactButForPositionTolerance)
{
    struct Case {
        char const* name;
        std::function<void(TextItem&)> change;
        bool equal;
    };
    // Steps to the next representable double towards 10; zoom 0.5, opacity 1/3 and angle -12.5 are
    // all below 10, so each case moves the value up by one unit in the last place.
    auto const nextUp = [](double value) { return std::nextafter(value, 10.0); };
    Case const cases[] = {
        {"position by 1e-13", [](TextItem& t) { t.SetPosition(t.Position() + QPointF(1e-13, 0)); }, true},
        {"position by 1e-11", [](TextItem& t) { t.SetPosition(t.Position() + QPointF(0, 1e-11)); }, false},
        {"zoom last bit", [&](TextItem& t) { t.SetZoom(nextUp(t.Zoom())); }, false},
        {"opacity last bit", [&](TextItem& t) { t.SetOpacity(nextUp(t.Opacity())); }, false},
        {"angle last bit", [&](TextItem& t) { t.SetAngle(nextUp(t.Angle())); }, false},
        {"text byte", [](TextItem& t) { t.SetTextString(t.TextString() + "x"); }, false},
        {"colour", [](TextItem& t) { t.SetFontColor(QColor(10, 20, 31)); }, false},
        {"font size", [](TextItem& t) { t.SetFontSize(47); }, false},
        {"italic", [](TextItem& t) { t.SetItalic(true); }, false},
        {"alignment", [](TextItem& t) { t.SetTextAlignment(TextAlignCentre); }, false},
        {"font name", [](TextItem& t) { t.SetFontName("tahoma"); }, false},
    };
    TextItem const source = MakeItem();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TextItem changed(source);
        c.change(changed);
        EXPECT_EQ(changed == source, c.equal);
        EXPECT_EQ(changed != source, !c.equal);
    }
}

// A minimal valid item; the failure tests change one fragment of it by text replacement.
QString const kItem =
    "<textItem isEnabled=\"1\"><zoom>1</zoom><textItemName><![CDATA[n]]></textItemName><useOption>0</useOption>"
    "<textString><![CDATA[YQ==]]></textString><fontName><![CDATA[f]]></fontName><isBold>0</isBold>"
    "<isItalic>0</isItalic><isUnderlined>0</isUnderlined><alignment>0</alignment>"
    "<color red=\"1\" green=\"2\" blue=\"3\"/><fontSize>12</fontSize><opacity>1</opacity>"
    "<positionX>0</positionX><positionY>0</positionY><angle>0</angle></textItem>";

TEST(TextItemTest, LoadAcceptsOtherOrderExtraChildrenEmptyTextsAndUncheckedNumbers)
{
    // Children come in reverse order with an unknown extra element, the name, font and text are
    // empty, and fontSize -5, opacity 7 and angle 720 are not range-checked; each value is stored
    // as read. Starting from MakeItem shows that every field is overwritten.
    test::ParsedXml parsed = Parse(
        "<textItem isEnabled=\"0\"><angle>720</angle><positionY>-2</positionY><positionX>3</positionX>"
        "<opacity>7</opacity><fontSize>-5</fontSize><color blue=\"0\" green=\"255\" red=\"128\"/><extra/>"
        "<alignment>1</alignment><isUnderlined>1</isUnderlined><isItalic>1</isItalic><isBold>1</isBold>"
        "<fontName/><textString></textString><useOption>2</useOption><textItemName><![CDATA[]]></textItemName>"
        "<zoom>2.5</zoom></textItem>");
    TextItem item = MakeItem();
    ASSERT_EQ(item.LoadFromXml(parsed.root), TSSuccess);
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_EQ(item.Angle(), 720.0);
    EXPECT_EQ(item.Position(), QPointF(3, -2));
    EXPECT_EQ(item.Opacity(), 7.0);
    EXPECT_EQ(item.FontSize(), -5);
    EXPECT_EQ(item.FontColor(), QColor(128, 255, 0));
    EXPECT_EQ(item.TextAlignment(), TextAlignCentre);
    EXPECT_TRUE(item.IsUnderlined() && item.IsItalic() && item.IsBold());
    EXPECT_TRUE(item.FontName().isEmpty());
    EXPECT_TRUE(item.TextString().isEmpty());
    // useOption 2 loads as TextUseFullPath and alignment 1 as TextAlignCentre.
    EXPECT_EQ(item.UseOption(), TextUseFullPath);
    EXPECT_TRUE(item.TextItemName().isEmpty());
    EXPECT_EQ(item.Zoom(), 2.5);
}

TEST(TextItemTest, LoadFailuresGiveStatusAndMessage)
{
    struct Case {
        QString from;
        QString to;
        char const* message;
    };
    // An empty replacement removes the fragment. The messages show the checks: booleans accept
    // only 0 or 1, integers reject a fraction or empty text, and doubles reject a trailing space
    // and inf. Enum values outside their range and colour components outside 0 to 255 get their
    // own messages.
    Case const cases[] = {
        {"isEnabled=\"1\"", "", "isEnabled Attribute is missing"},
        {"isEnabled=\"1\"", "isEnabled=\"true\"", "isEnabled data is corrupted, lexical cast failure."},
        {"<zoom>1</zoom>", "", "zoom Tag is missing"},
        {"<textItemName><![CDATA[n]]></textItemName>", "", "textItemName Tag is missing"},
        {"<useOption>0</useOption>", "<useOption>3</useOption>", "Text use option is invalid"},
        {"<textString><![CDATA[YQ==]]></textString>", "", "textString Tag is missing"},
        {"<isItalic>0</isItalic>", "<isItalic>2</isItalic>", "isItalic data is corrupted, lexical cast failure."},
        {"<alignment>0</alignment>", "<alignment>-1</alignment>", "Text alignment is invalid"},
        {"<color red=\"1\" green=\"2\" blue=\"3\"/>", "", "Text color element is missing"},
        {"blue=\"3\"", "", "blue Attribute is missing"},
        {"red=\"1\"", "red=\"256\"", "Invalid text color"},
        {"green=\"2\"", "green=\"-1\"", "Invalid text color"},
        {"red=\"1\"", "red=\"12.5\"", "red data is corrupted, lexical cast failure."},
        {"<fontSize>12</fontSize>", "<fontSize></fontSize>", "fontSize data is corrupted, lexical cast failure."},
        {"<opacity>1</opacity>", "<opacity>1 </opacity>", "opacity data is corrupted, lexical cast failure."},
        {"<positionY>0</positionY>", "", "positionY Tag is missing"},
        {"<angle>0</angle>", "<angle>inf</angle>", "angle data is corrupted, lexical cast failure."},
    };
    for (Case const& c : cases) {
        QString const xml = QString(kItem).replace(c.from, c.to);
        SCOPED_TRACE(xml.toStdString());
        // Guards against a fragment that did not match, which would leave the item valid and the
        // case testing nothing.
        ASSERT_NE(xml, kItem);
        test::ParsedXml parsed = Parse(xml);
        TestableTextItem thrown;
        ExpectXmlFailure([&] { thrown.ReadXml(parsed.root); }, TSContentError, c.message);
        TextItem item;
        EXPECT_EQ(item.LoadFromXml(parsed.root), TSContentError);
    }
}

TEST(TextItemTest, FailedLoadKeepsValuesReadBeforeTheFaultAndTheId)
{
    // Alignment 9 is outside the accepted values, so the load fails at that field.
    test::ParsedXml parsed = Parse(QString(kItem).replace("<alignment>0</alignment>", "<alignment>9</alignment>"));
    TextItem item = MakeItem();
    QUuid const id = item.Id();
    // Nothing is rolled back: values read before the fault stay loaded, the bad alignment is not
    // stored, later fields keep MakeItem's values, and a load does not change the id.
    EXPECT_EQ(item.LoadFromXml(parsed.root), TSContentError);
    EXPECT_TRUE(item.IsEnabled());      // read before the fault
    EXPECT_FALSE(item.IsUnderlined());  // read before the fault
    EXPECT_EQ(item.TextAlignment(), TextAlignRight); // not stored
    EXPECT_EQ(item.FontSize(), 48);     // not reached
    EXPECT_EQ(item.Id(), id);
}

TEST(TextItemTest, ValueWithoutTextFormFailsTheWrite)
{
    TextItem item;
    // NaN makes the write report TSWriteError; the status starts as success so only the write can
    // set the error.
    item.SetOpacity(std::numeric_limits<double>::quiet_NaN());
    TSerr status = TSSuccess;
    Write(item, status);
    EXPECT_EQ(status, TSWriteError);
}

TEST(XmlByteArrayValuesTest, WriterStopsAtZeroByteAndReadersGiveUtf8)
{
    QString text;
    {
        QXmlStreamWriter writer(&text);
        writer.writeStartElement("r");
        // The writer drops everything from the first zero byte, so the five bytes a, b, zero, c, d
        // are written as ab. A false flag escapes the text and a true flag wraps it in CDATA.
        WriteXmlElementFromByteArray(writer, QByteArray("ab\0cd", 5), "plain", false);
        WriteXmlElementFromByteArray(writer, QByteArray("x<y"), "escaped", false);
        WriteXmlElementFromByteArray(writer, QByteArray("x<y"), "cdata", true);
        writer.writeEndElement();
    }
    EXPECT_EQ(text, "<r><plain>ab</plain><escaped>x&lt;y</escaped><cdata><![CDATA[x<y]]></cdata></r>");

    // The readers return the UTF-8 bytes of the text, so é becomes the two bytes C3 A9. Their flag
    // makes an empty value an error: with false an empty element or attribute gives an empty
    // array, with true it fails with Data is empty. A missing tag or attribute fails with its own
    // message.
    test::ParsedXml parsed = Parse(QString::fromUtf8("<r a=\"é\" empty=\"\"><e>é</e><c><![CDATA[x<y]]></c><n/></r>"));
    EXPECT_EQ(GetXmlElementValueToByteArray(parsed.root, "e", false), QByteArray("\xc3\xa9"));
    EXPECT_EQ(GetXmlElementValueToByteArray(parsed.root, "c", true), QByteArray("x<y"));
    EXPECT_EQ(GetXmlElementValueToByteArray(parsed.root, "n", false), QByteArray());
    EXPECT_EQ(GetXmlAttributeToByteArray(parsed.root, "a", true), QByteArray("\xc3\xa9"));
    EXPECT_EQ(GetXmlAttributeToByteArray(parsed.root, "empty", false), QByteArray());

    ExpectXmlFailure([&] { GetXmlElementValueToByteArray(parsed.root, "m", false); }, TSContentError,
                     "m Tag is missing");
    ExpectXmlFailure([&] { GetXmlElementValueToByteArray(parsed.root, "n", true); }, TSContentError,
                     "n Data is empty");
    ExpectXmlFailure([&] { GetXmlAttributeToByteArray(parsed.root, "b", false); }, TSContentError,
                     "b Attribute is missing");
    ExpectXmlFailure([&] { GetXmlAttributeToByteArray(parsed.root, "empty", true); }, TSContentError,
                     "empty Data is empty");
}

} // namespace
} // namespace tsr::app
