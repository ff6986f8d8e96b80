#!/usr/bin/env python3
"""A tool is a type of its own: a bare number does not stand for a tool, nor a tool for a number.

  tools_are_typed.py BUILD_DIR CASE

Compiles a small file against core/ToolIds.h and core/HelpTopics.h with the compile command the
build uses for the core library (from BUILD_DIR/compile_commands.json). The case Named uses tools
by name and must compile; every other case plants one line that hands a number where a tool is
expected (or a tool where a number is), and must fail to compile on that line.
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile

PROLOGUE = """#include "core/HelpTopics.h"
#include "core/ToolIds.h"

namespace Tool = TamselCore::Tool;
using TamselCore::ToolId;

void take(ToolId tool);
"""

NAMED = """void named(ToolId tool) {
    take(Tool::InsertTextBox);
    const ToolId fromOutside = Tool::FromNumber(311);
    const qint32 toOutside = Tool::NumberOf(tool);
    const Tool::Range range{Tool::InsertImage, Tool::InsertTable};
    switch (tool) {
    case Tool::InsertTextBox:
        break;
    default:
        break;
    }
    (void)(fromOutside == tool && toOutside == 0 && range.contains(tool));
    (void)TamselCore::HelpTopic::FormFieldOf(Tool::InsertCheckBox);
}
"""

# Each planted case: a function with one breach, the line marked planted.
PLANTED = {
    "NumberAsArgument": "void planted() {\n    take(311); // planted\n}\n",
    "NumberInitialisesATool": "void planted() {\n    const ToolId tool = 311; // planted\n    take(tool);\n}\n",
    "NumberAssignedToATool": "void planted(ToolId tool) {\n    tool = 311; // planted\n    take(tool);\n}\n",
    "ToolComparedWithANumber": "bool planted(ToolId tool) {\n    return tool == 311; // planted\n}\n",
    "NumberAsCaseLabel": "void planted(ToolId tool) {\n    switch (tool) {\n    case 311: // planted\n"
    "        break;\n    default:\n        break;\n    }\n}\n",
    "ToolAsNumber": "qint32 planted() {\n    return Tool::InsertTextBox; // planted\n}\n",
    "NumbersAsARange": "bool planted(ToolId tool) {\n    return Tool::Range{301, 333}.contains(tool); // planted\n}\n",
    "NumberToAToolRule": "qint16 planted() {\n    return TamselCore::HelpTopic::FormFieldOf(311); // planted\n}\n",
    "ToolArithmetic": "ToolId planted(ToolId tool) {\n    return tool + 1; // planted\n}\n",
}


def core_command(build):
    """The compile command of a file of the core library, as arguments."""
    for entry in json.loads((build / "compile_commands.json").read_text()):
        if "/TamselCore.dir/" in entry.get("command", ""):
            return entry["directory"], shlex.split(entry["command"])
    sys.exit("no compile command of the core library in " + str(build))


def syntax_only(arguments, source):
    """The command without its output, dependency file, source and forced header."""
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-c", "-MF", "-MT", "-MQ", "-include"):
            skip = True
        elif argument in ("-MD", "-MMD", "-Winvalid-pch"):
            pass
        else:
            kept.append(argument)
    return kept + ["-fsyntax-only", str(source)]


def main():
    build, case = pathlib.Path(sys.argv[1]), sys.argv[2]
    if case != "Named" and case not in PLANTED:
        sys.exit("unknown case " + case)
    directory, arguments = core_command(build)
    body = NAMED if case == "Named" else PLANTED[case]
    text = PROLOGUE + body
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder, "planted.cpp")
        source.write_text(text)
        run = subprocess.run(syntax_only(arguments, source), cwd=directory, capture_output=True, text=True)
    if case == "Named":
        if run.returncode != 0:
            sys.exit("tools used by name do not compile:\n" + run.stderr)
        print("tools used by name compile")
        return
    if run.returncode == 0:
        sys.exit("a bare number where a tool is expected compiles:\n" + body)
    # The compiler must refuse the planted line, not something else in the file.
    lines = text.splitlines()
    planted_line = next(i for i, line in enumerate(lines, 1) if line.endswith("// planted"))
    if f"planted.cpp:{planted_line}:" not in run.stderr or "error" not in run.stderr:
        sys.exit(f"the compiler did not refuse line {planted_line}:\n{run.stderr}")
    print(f"refused: {lines[planted_line - 1].strip()}")


if __name__ == "__main__":
    main()
