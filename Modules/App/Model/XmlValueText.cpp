/*
 * Converts single values of a project file to and from text with std::to_chars and
 * std::from_chars, which ignore the locale. Reading first narrows the text to ASCII. It then drops
 * an allowed leading plus sign and requires from_chars to use every character. Floats are further
 * limited to the characters of a decimal number and to finite results. Writing gives integers in
 * decimal, floats with 7 and doubles with 16 significant digits in general form, and refuses
 * non-finite numbers and strings with characters that XML 1.0 does not allow.
 */
#include "Modules/App/Model/XmlValueText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace tsr::app {

namespace {

// Numbers are plain ASCII; anything else cannot be part of one.
bool ToAscii(QString const& text, std::string& ascii)
{
    ascii.clear();
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar const c : text) {
        // Any code unit above 0x7F rejects the whole text, including each half of a surrogate
        // pair. Otherwise each QChar becomes exactly one char.
        if (c.unicode() > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return true;
}

template <typename Int>
bool ParseInteger(QString const& text, Int& value)
{
    std::string ascii;
    if (!ToAscii(text, ascii))
        return false;
    std::string_view digits(ascii);
    // from_chars takes a minus sign for signed types only and never a plus sign; a plus sign is
    // allowed on signed values, so drop it, but not in front of another sign.
    if constexpr (std::is_signed_v<Int>) {
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
            // Without this check, "+-5" would reach from_chars as "-5" and be read as a negative
            // number.
            if (!digits.empty() && digits.front() == '-')
                return false;
        }
    }
    // An empty text, or a lone "+", ends here.
    if (digits.empty())
        return false;
    Int parsed{};
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 10);
    // Overflow gives result_out_of_range, and trailing text such as "12x" leaves end short of the
    // last character. Both are rejected. For example, "4294967296" overflows a uint32.
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    // The value is assigned only on success, so the caller's value stays as it was after a
    // failure.
    value = parsed;
    return true;
}

template <typename Float>
bool ParseFloat(QString const& text, Float& value)
{
    std::string ascii;
    if (!ToAscii(text, ascii))
        return false;
    // Only the characters of a decimal number: this keeps out "inf", "nan", hexadecimal and
    // white space, all of which from_chars would take or stop at.
    for (char const c : ascii) {
        // This check runs before any sign is removed, so a space or a letter anywhere rejects the
        // text.
        bool const allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed)
            return false;
    }
    std::string_view number(ascii);
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
        // "++1" and "+-1" are rejected: from_chars accepts a leading minus, so only one sign may
        // remain.
        if (!number.empty() && (number.front() == '-' || number.front() == '+'))
            return false;
    }
    if (number.empty())
        return false;
    Float parsed{};
    auto const [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed, std::chars_format::general);
    // Out of range (overflow or underflow to zero) is reported as an error by from_chars.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

template <typename Int>
QString IntegerText(Int value)
{
    // The longest text is the int32 minimum "-2147483648" at 11 characters, and a uint32 needs at
    // most 10 digits, so 16 bytes are enough.
    char buffer[16];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

template <typename Float>
std::optional<QString> FloatText(Float value, int precision)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // A double at precision 16 needs at most a sign, 16 digits, a point and an exponent such as
    // "e-308", about 23 characters.
    char buffer[40];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (result.ec != std::errc())
        return std::nullopt;
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// The characters XML 1.0 documents may contain.
bool IsXmlCharacter(std::uint32_t c)
{
    // Surrogate code points 0xD800 to 0xDFFF and the values 0xFFFE and 0xFFFF fall outside every
    // range, so they are refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

std::optional<QString> XmlValueText::ToText(std::uint32_t value)
{
    return IntegerText(value);
}

std::optional<QString> XmlValueText::ToText(std::int32_t value)
{
    return IntegerText(value);
}

std::optional<QString> XmlValueText::ToText(float value)
{
    // General form drops trailing zeros: 0.1f is written as "0.1" and 1e10f as "1e+10".
    return FloatText(value, 7);
}

std::optional<QString> XmlValueText::ToText(double value)
{
    // At 16 digits the double 0.1 is written as "0.1", because the rounded digits end in zeros and
    // those are dropped.
    return FloatText(value, 16);
}

std::optional<QString> XmlValueText::ToText(bool value)
{
    return QString(value ? QLatin1Char('1') : QLatin1Char('0'));
}

std::optional<QString> XmlValueText::ToText(std::wstring const& value)
{
    // Each wchar_t is checked as one code point. That holds only where wchar_t is 4 bytes; on
    // other platforms the build stops here.
    static_assert(sizeof(wchar_t) == 4, "wide strings are expected to hold UTF-32");
    for (wchar_t const c : value) {
        if (!IsXmlCharacter(static_cast<std::uint32_t>(c)))
            return std::nullopt;
    }
    return QString::fromStdWString(value);
}

bool XmlValueText::FromText(QString const& text, std::uint32_t& value)
{
    return ParseInteger(text, value);
}

bool XmlValueText::FromText(QString const& text, std::int32_t& value)
{
    return ParseInteger(text, value);
}

bool XmlValueText::FromText(QString const& text, float& value)
{
    return ParseFloat(text, value);
}

bool XmlValueText::FromText(QString const& text, double& value)
{
    return ParseFloat(text, value);
}

bool XmlValueText::FromText(QString const& text, bool& value)
{
    std::int32_t number = 0;
    // The text is read as an int32, so "+1" gives true and "-0" gives false, while "true" or "2"
    // are rejected.
    if (!ParseInteger(text, number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}

bool XmlValueText::FromText(QString const& text, std::wstring& value)
{
    value = text.toStdWString();
    return true;
}

} // namespace tsr::app
