#pragma once

#include "Modules/App/Model/Project/ToolsetSections.h"

namespace tsr::app {

// Steps value to the next enumerator, wrapping from last round to first; returns the new value.
template <typename Enum>
Enum& enum_increment(Enum& value, Enum first, Enum last)
{
    value = value == last ? first : static_cast<Enum>(static_cast<int>(value) + 1);
    return value;
}

// Walks every value of the enumeration, the two without a section included: 10, 11, 12, 0, ...
inline ToolsetSections& operator++(ToolsetSections& section)
{
    return enum_increment(section, CanvasToolset, LastToolset);
}

} // namespace tsr::app
