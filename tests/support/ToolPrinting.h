#pragma once

// Tools in failure messages and in the calls recorders write down. One definition for every test
// program: GoogleTest finds PrintTo by the argument's type.
#include "core/ToolIds.h"

#include <QString>
#include <optional>
#include <ostream>

namespace TamselCore {

inline std::ostream& operator<<(std::ostream& out, ToolId tool) {
    return out << "tool " << Tool::NumberOf(tool);
}

inline void PrintTo(ToolId tool, std::ostream* os) {
    *os << tool;
}

inline std::ostream& operator<<(std::ostream& out, const std::optional<ToolId>& tool) {
    return tool ? out << *tool : out << "no tool";
}

} // namespace TamselCore

namespace TamselTest {

// The tool as a recorder writes it into a call it records: its number.
inline QString toolText(TamselCore::ToolId tool) {
    return QString::number(TamselCore::Tool::NumberOf(tool));
}

// A recorded call that carries a tool: "<name> <tool's number>".
inline QString toolCall(const char* name, TamselCore::ToolId tool) {
    return QLatin1String(name) + QLatin1Char(' ') + toolText(tool);
}

// A recorded call whose argument is a tool: "<name>(<tool's number>)".
inline QString toolArgumentCall(const char* name, TamselCore::ToolId tool) {
    return QLatin1String(name) + QLatin1Char('(') + toolText(tool) + QLatin1Char(')');
}

} // namespace TamselTest
