#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace tsr::app {

// The text form of a single value in a project file, in the C conventions whatever the user's
// locale: integers in decimal, floats as printf's %.7g and doubles as %.16g, booleans as "1" and
// "0", strings unchanged. Reading accepts exactly one value and nothing around it: no white
// space, no "inf" or "nan", no hexadecimal, no sign on unsigned values, nothing out of range.
class XmlValueText {
public:
    // No text when the value could not be read back from a file: a non-finite number, or a
    // string holding a character XML cannot carry (writing it would leave a file that no longer
    // parses).
    static std::optional<QString> ToText(std::uint32_t value);
    static std::optional<QString> ToText(std::int32_t value);
    static std::optional<QString> ToText(float value);
    static std::optional<QString> ToText(double value);
    static std::optional<QString> ToText(bool value);
    static std::optional<QString> ToText(std::wstring const& value);

    // False, with value untouched, when the whole text is not one value of that type.
    static bool FromText(QString const& text, std::uint32_t& value);
    static bool FromText(QString const& text, std::int32_t& value);
    static bool FromText(QString const& text, float& value);
    static bool FromText(QString const& text, double& value);
    // An integer text whose value is 0 or 1.
    static bool FromText(QString const& text, bool& value);
    // Any text, also the empty one.
    static bool FromText(QString const& text, std::wstring& value);
};

} // namespace tsr::app
