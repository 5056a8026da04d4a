/*
 * Tests the typed XML value helpers: how numbers, booleans and strings are written as element text
 * or attributes, which texts the readers accept, and which errors they throw. Writing goes through
 * WriteInRoot into a bare project element, so outputs compare against literal bytes built by
 * InRoot, and reading parses those bytes back with ParseRoot. ExpectReads tries every text both as
 * element text and as an attribute value, while Thrown and ExpectError check the XmlException
 * status and message. The text-form checks run twice, once as is and once under a German locale
 * where printf writes a decimal comma, to show the results do not follow the locale.
 */
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include "App/XmlTestSupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tsr::app;
using xmltest::ParseRoot;
using xmltest::WriteInRoot;

// Wraps one value, written as element v, in the project root; cdata asks for the text to be
// written as a CDATA section.
template <typename T>
QByteArray Written(T const& value, bool cdata = false)
{
    return WriteInRoot([&](QXmlStreamWriter& writer) { WriteXmlElement<T>(writer, value, QStringLiteral("v"), cdata); });
}

// The float nearest to a decimal text, whatever the locale.
float FloatOfText(char const* text)
{
    // from_chars ignores the locale, so under the German locale "0.33" still parses with its dot;
    // a text it cannot parse leaves 0.
    float value = 0.0f;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

QByteArray InRoot(QByteArray const& inner)
{
    // Matches WriteInRoot's output because that writer emits no XML declaration and no
    // indentation.
    return "<project>" + inner + "</project>";
}

// Runs f and returns the XmlException it throws; fails the test when nothing is thrown.
template <typename F>
std::optional<XmlException> Thrown(F&& f)
{
    // Only XmlException is caught; any other exception leaves this helper and fails the test
    // through gtest.
    try {
        f();
    } catch (XmlException const& exception) {
        return exception;
    }
    ADD_FAILURE() << "no XmlException thrown";
    return std::nullopt;
}

void ExpectError(std::optional<XmlException> const& exception, TSerr status, std::string const& message)
{
    // An ASSERT here returns from this helper only, so a missing exception skips the status and
    // message checks.
    ASSERT_TRUE(exception.has_value());
    EXPECT_EQ(exception->Status(), status);
    EXPECT_EQ(exception->Message(), message);
}

template <typename T>
struct ReadCase {
    char const* text;
    std::optional<T> expected; // nothing: the text must be refused
};

// Every text is read both as an element's text and as an attribute's value.
template <typename T>
void ExpectReads(std::vector<ReadCase<T>> const& cases)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // Escaping lets texts with <, & or quotes sit both inside the element and inside the
        // double-quoted attribute; the DOM unescapes them before the reader sees them.
        QByteArray const escaped = QString::fromUtf8(c.text).toHtmlEscaped().toUtf8();
        QDomDocument document;
        QDomElement const root = ParseRoot(document, InRoot("<v>" + escaped + "</v><a v=\"" + escaped + "\"/>"));
        QDomElement const attributeHolder = root.firstChildElement(QStringLiteral("a"));
        // An accepted text must give the same value through both readers; a refused one must make
        // both throw the same lexical-cast message.
        if (c.expected) {
            EXPECT_EQ(GetXmlElementValue<T>(root, QStringLiteral("v"), false), *c.expected);
            EXPECT_EQ(GetXmlAttribute<T>(attributeHolder, QStringLiteral("v"), false), *c.expected);
        } else {
            ExpectError(Thrown([&] { GetXmlElementValue<T>(root, QStringLiteral("v"), false); }), TSContentError,
                        "v data is corrupted, lexical cast failure.");
            ExpectError(Thrown([&] { GetXmlAttribute<T>(attributeHolder, QStringLiteral("v"), false); }),
                        TSContentError, "v data is corrupted, lexical cast failure.");
        }
    }
}

// The written forms of every value kind, and that each reads back as the value its text names.
void ExpectTextFormsAndRoundTrip()
{
    struct FloatCase {
        float value;
        char const* text;
    };
    // The expected texts match C's %.7g: 12345678 rounds to 1.234568e+07, and 1.0000001f shows as
    // 1 because seven significant digits cannot tell it apart from 1.
    for (FloatCase const c : std::vector<FloatCase>{{1.0f, "1"},
                                                    {0.33f, "0.33"},
                                                    {1200.5f, "1200.5"},
                                                    {0.00001f, "1e-05"},
                                                    {12345678.0f, "1.234568e+07"},
                                                    {100.0f, "100"},
                                                    {1.0000001f, "1"},
                                                    {-2.75f, "-2.75"},
                                                    {1234567.0f, "1234567"},
                                                    {0.0001f, "0.0001"},
                                                    {std::numeric_limits<float>::max(), "3.402823e+38"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Written(c.value), InRoot(QByteArray("<v>") + c.text + "</v>"));
        QDomDocument document;
        float const read = GetXmlElementValue<float>(ParseRoot(document, Written(c.value)), "v", false);
        // The read-back value is compared with the float its text names, not with the value
        // written, since seven digits may lose the last bits.
        EXPECT_EQ(read, FloatOfText(c.text));
    }

    struct DoubleCase {
        double value;
        char const* text;
    };
    // The double texts match %.16g: 1e15 has exponent 15, below the 16-digit precision, so it
    // stays in fixed form, while 1e16 switches to an exponent.
    for (DoubleCase const c : std::vector<DoubleCase>{{0.1, "0.1"},
                                                      {1.0 / 3.0, "0.3333333333333333"},
                                                      {1e15, "1000000000000000"},
                                                      {1e16, "1e+16"},
                                                      {-1200.5, "-1200.5"},
                                                      {2.5e-7, "2.5e-07"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Written(c.value), InRoot(QByteArray("<v>") + c.text + "</v>"));
        QDomDocument document;
        double const read = GetXmlElementValue<double>(ParseRoot(document, Written(c.value)), "v", false);
        // Sixteen digits need not give back the exact double, so this only requires equality
        // within four units in the last place; 0.1 below is checked exactly.
        EXPECT_DOUBLE_EQ(read, c.value);
    }
    {
        QDomDocument document;
        EXPECT_EQ(GetXmlElementValue<double>(ParseRoot(document, Written(0.1)), "v", false), 0.1);
    }

    EXPECT_EQ(Written<std::uint32_t>(1200), InRoot("<v>1200</v>"));
    EXPECT_EQ(Written<std::uint32_t>(4294967295u), InRoot("<v>4294967295</v>"));
    EXPECT_EQ(Written<std::int32_t>(-35), InRoot("<v>-35</v>"));
    EXPECT_EQ(Written<std::int32_t>(std::numeric_limits<std::int32_t>::min()), InRoot("<v>-2147483648</v>"));
    EXPECT_EQ(Written(true), InRoot("<v>1</v>"));
    EXPECT_EQ(Written(false), InRoot("<v>0</v>"));

    // Reading is looser than writing: for floats, a leading plus, an uppercase exponent and a
    // trailing .0 are accepted.
    ExpectReads<float>({{"1.0", 1.0f}, {"0.33", 0.33f}, {"1e-05", 0.00001f}, {"-2.5E+3", -2500.0f}, {"+1.5", 1.5f}});
    ExpectReads<double>({{"0.3333333333333333", 0.3333333333333333}, {"-1200.5", -1200.5}});
    // Signed integers take a leading plus, unlike the unsigned reader, which refuses "+1" in a
    // later test.
    ExpectReads<std::int32_t>({{"-35", -35}, {"+35", 35}});
    ExpectReads<bool>({{"1", true}, {"0", false}});

    // Attributes too, in both directions.
    QByteArray const attributes = WriteInRoot([](QXmlStreamWriter& writer) {
        writer.writeStartElement(QStringLiteral("a"));
        WriteXmlAttribute<std::uint32_t>(writer, QStringLiteral("u"), 255u);
        WriteXmlAttribute<std::int32_t>(writer, QStringLiteral("i"), -7);
        WriteXmlAttribute<bool>(writer, QStringLiteral("b"), true);
        WriteXmlAttribute<std::wstring>(writer, QStringLiteral("s"), L" a\"<&> ");
        writer.writeEndElement();
    });
    // Attribute values escape the quote and <, & and >, and keep their leading and trailing
    // spaces.
    EXPECT_EQ(attributes, InRoot("<a u=\"255\" i=\"-7\" b=\"1\" s=\" a&quot;&lt;&amp;&gt; \"/>"));
    QDomDocument document;
    QDomElement const a = ParseRoot(document, attributes).firstChildElement("a");
    // u was written as an unsigned value and is read as a signed one; 255 fits both.
    EXPECT_EQ(GetXmlAttribute<std::int32_t>(a, "u", false), 255);
    EXPECT_EQ(GetXmlAttribute<std::int32_t>(a, "i", false), -7);
    EXPECT_TRUE(GetXmlAttribute<bool>(a, "b", false));
    EXPECT_EQ(GetXmlAttribute<std::wstring>(a, "s", false), L" a\"<&> ");
}

TEST(XmlValues, TextFormsAndRoundTripInTheCLocale)
{
    ExpectTextFormsAndRoundTrip();
}

TEST(XmlValues, TextFormsAndRoundTripUnderAGermanLocale)
{
    xmltest::GermanLocale german;
    // The test is skipped, not failed, when setting the German locale does not succeed.
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps generates it)";
    char probe[16];
    // Confirms that the C library now formats 1.5 as 1,5, so the repeat below really runs where
    // printf-style formatting would write a comma.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the German locale did not take effect";
    ExpectTextFormsAndRoundTrip();
}

TEST(XmlValues, ReadersRefuseAnythingButOneValue)
{
    // The unsigned reader wants only decimal digits filling the whole text: no blanks, no sign
    // (even -0), no hex and no fraction, and 4294967296, one past the maximum, overflows.
    ExpectReads<std::uint32_t>({{"1200", 1200u},
                                {"0", 0u},
                                {"4294967295", 4294967295u},
                                {"4294967296", std::nullopt},
                                {" 1", std::nullopt},
                                {"1 ", std::nullopt},
                                {"+1", std::nullopt},
                                {"-1", std::nullopt},
                                {"-0", std::nullopt},
                                {"0x10", std::nullopt},
                                {"12abc", std::nullopt},
                                {"1.0", std::nullopt},
                                {"", std::nullopt}});
    // Both signed limits are accepted exactly; one past the maximum, doubled signs, a bare sign, a
    // tab, and hex and exponent forms are refused.
    ExpectReads<std::int32_t>({{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                               {"2147483647", std::numeric_limits<std::int32_t>::max()},
                               {"2147483648", std::nullopt},
                               {"+-1", std::nullopt},
                               {"--1", std::nullopt},
                               {"+", std::nullopt},
                               {"\t5", std::nullopt},
                               {"0x10", std::nullopt},
                               {"1e3", std::nullopt},
                               {"", std::nullopt}});
    // Floats refuse infinities, NaN and hex floats, the German decimal comma, and 1e50, which is
    // beyond float's range though within double's.
    ExpectReads<float>({{"inf", std::nullopt},
                        {"-inf", std::nullopt},
                        {"nan", std::nullopt},
                        {"infinity", std::nullopt},
                        {"0x1p3", std::nullopt},
                        {" 1", std::nullopt},
                        {"1 ", std::nullopt},
                        {"1,5", std::nullopt},
                        {"1e50", std::nullopt},
                        {"1e", std::nullopt},
                        {"+-1", std::nullopt},
                        {".", std::nullopt},
                        {"", std::nullopt}});
    // 1e400 overflows double just as 1e50 overflows float, and trailing characters after a number
    // are refused.
    ExpectReads<double>({{"1e400", std::nullopt}, {"nan", std::nullopt}, {"1.5x", std::nullopt}});
    // Booleans are read from 1 and 0 only; words, other digits and blanks are refused.
    ExpectReads<bool>({{"true", std::nullopt},
                       {"false", std::nullopt},
                       {"2", std::nullopt},
                       {"-1", std::nullopt},
                       {" 1", std::nullopt},
                       {"", std::nullopt}});
}

TEST(XmlValues, MissingAndEmptyValuesGiveTheirMessages)
{
    QDomDocument document;
    // width and name are present but empty, and the attribute red is present with an empty value.
    QDomElement const root = ParseRoot(document, InRoot("<width></width><name></name><a red=\"\"/>"));
    QDomElement const a = root.firstChildElement("a");

    ExpectError(Thrown([&] { GetXmlElementValue<std::int32_t>(root, "dpi", false); }), TSContentError,
                "dpi Tag is missing");
    // A null element gives the same missing-tag message as an element without that child.
    ExpectError(Thrown([&] { GetXmlElementValue<std::int32_t>(QDomElement(), "dpi", false); }), TSContentError,
                "dpi Tag is missing");
    ExpectError(Thrown([&] { GetXmlAttribute<std::int32_t>(root, "red", false); }), TSContentError,
                "red Attribute is missing");
    ExpectError(Thrown([&] { GetXmlAttribute<std::int32_t>(QDomElement(), "red", false); }), TSContentError,
                "red Attribute is missing");
    // Empty text: a number is unreadable, a string is the empty string unless it is required.
    ExpectError(Thrown([&] { GetXmlElementValue<std::uint32_t>(root, "width", false); }), TSContentError,
                "width data is corrupted, lexical cast failure.");
    EXPECT_EQ(GetXmlElementValue<std::wstring>(root, "name", false), L"");
    // With the last argument true, empty text is refused as empty before any conversion is tried,
    // which is why width's message changes from the lexical-cast one to Data is empty.
    ExpectError(Thrown([&] { GetXmlElementValue<std::wstring>(root, "name", true); }), TSContentError,
                "name Data is empty");
    ExpectError(Thrown([&] { GetXmlElementValue<std::uint32_t>(root, "width", true); }), TSContentError,
                "width Data is empty");
    EXPECT_EQ(GetXmlAttribute<std::wstring>(a, "red", false), L"");
    ExpectError(Thrown([&] { GetXmlAttribute<std::wstring>(a, "red", true); }), TSContentError, "red Data is empty");
}

TEST(XmlValues, OnlyTheFirstDirectChildCounts)
{
    QDomDocument document;
    QDomElement const root = ParseRoot(document, InRoot("<inner><v>1</v></inner><v>2</v><v>3</v>"));
    // The v nested inside inner is not a direct child of root, and of the two direct v elements
    // the first, 2, is read.
    EXPECT_EQ(GetXmlElementValue<std::int32_t>(root, "v", false), 2);
    QDomElement const inner = root.firstChildElement("inner");
    // Text of a nested element is not the element's own text.
    QDomDocument nested;
    QDomElement const nestedRoot = ParseRoot(nested, InRoot("<v><w>5</w></v>"));
    // The outer v has no text of its own, so the 5 in w is not read and converting the empty text
    // fails.
    ExpectError(Thrown([&] { GetXmlElementValue<std::int32_t>(nestedRoot, "v", false); }), TSContentError,
                "v data is corrupted, lexical cast failure.");
    EXPECT_EQ(GetXmlElementValue<std::int32_t>(inner, "v", false), 1);
}

TEST(XmlValues, StringsRoundTripUnchanged)
{
    // The texts cover the empty string, padding, the CDATA terminator, markup characters,
    // accented, CJK and emoji characters, and control white space.
    std::vector<std::wstring> const texts = {L"", L"  padded  ", L"a]]>b", L"]]>", L"<tag> & \"quotes\" 'x'",
                                             L"Grüße/日本/😀", L"line\nbreak\ttab", L"   "};
    for (std::wstring const& text : texts) {
        for (bool const cdata : {true, false}) {
            SCOPED_TRACE(QString::fromStdWString(text).toStdString() + (cdata ? " as CDATA" : " as text"));
            QByteArray const xml = Written(text, cdata);
            QDomDocument document;
            QDomElement const root = ParseRoot(document, xml);
            ASSERT_FALSE(root.isNull()) << xml.constData();
            // A text of blanks only survives as CDATA; plain white-space text is dropped by the DOM.
            if (!cdata && text == L"   ")
                continue;
            // Every other text, in either form, must read back exactly as written.
            EXPECT_EQ(GetXmlElementValue<std::wstring>(root, "v", false), text);
        }
    }
    EXPECT_EQ(Written(std::wstring(), true), InRoot("<v><![CDATA[]]></v>"));
    EXPECT_EQ(Written(std::wstring(), false), InRoot("<v></v>"));
    // A ]]> inside CDATA is split across two sections so that neither section ends early.
    EXPECT_EQ(Written(std::wstring(L"a]]>b"), true), InRoot("<v><![CDATA[a]]]]><![CDATA[>b]]></v>"));

    QDomDocument document;
    QDomElement const root = ParseRoot(document, InRoot("<v><![CDATA[ab]]>cd<![CDATA[ef]]></v>"));
    // Adjacent CDATA sections and plain text are joined into one value.
    EXPECT_EQ(GetXmlElementValue<std::wstring>(root, "v", false), L"abcdef");
}

TEST(XmlValues, ValuesAFileCouldNotCarryBackAreWriteErrors)
{
    auto const expectWriteError = [](auto const& value) {
        using T = std::decay_t<decltype(value)>;
        // Each value goes through the element writer as element scale; the write must throw, and
        // the bytes left in xml are not checked.
        QByteArray xml;
        std::optional<XmlException> exception = Thrown([&] {
            xml = WriteInRoot([&](QXmlStreamWriter& writer) { WriteXmlElement<T>(writer, value, "scale", false); });
        });
        ExpectError(exception, TSWriteError, "scale tag cannot be written.  Bad lexical cast.");
    };
    // NaN and infinities are refused on writing, just as the readers above refuse them.
    expectWriteError(std::numeric_limits<float>::quiet_NaN());
    expectWriteError(std::numeric_limits<float>::infinity());
    expectWriteError(-std::numeric_limits<double>::infinity());
    expectWriteError(std::numeric_limits<double>::quiet_NaN());
    // Control characters, an embedded NUL kept by the length-taking constructor, and a lone
    // surrogate 0xD800 are not allowed in XML text.
    expectWriteError(std::wstring(L"a\x01z"));
    expectWriteError(std::wstring(L"nul\0x", 5));
    expectWriteError(std::wstring(1, static_cast<wchar_t>(0xD800)));

    // The attribute writer refuses an escape character too, and its message uses the same tag
    // wording with the attribute's name.
    ExpectError(Thrown([] {
                    WriteInRoot([](QXmlStreamWriter& writer) {
                        writer.writeStartElement("a");
                        WriteXmlAttribute<std::wstring>(writer, "name", std::wstring(L"\x1b"));
                    });
                }),
                TSWriteError, "name tag cannot be written.  Bad lexical cast.");
}

} // namespace
