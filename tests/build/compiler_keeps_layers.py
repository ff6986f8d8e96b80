#!/usr/bin/env python3
"""The build itself refuses an include across the layers: a file planted in a library, compiled
with that library's own flags (its compile command in the build, without the precompiled header),
does not compile when it includes a header of a library the library may not use, however the
header is named; and it compiles when it includes one it may use.

Usage: compiler_keeps_layers.py <build folder> <case>, one of the names in CASES.
"""
import json
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import layering  # noqa: E402  (the check's own way of building a file's command)

OBJECT_TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")

# Each case: the library the file is planted in, what the file includes, and whether it compiles.
CASES = {
    "SourceByTheTreeTopInCore": ("TamselCore", "Source/editor/CommandState.h", False),
    "SharedByTheTreeTopInPlatform": ("Platform", "Shared/cvProj/Project.h", False),
    "UpperLayerInCore": ("TamselCore", "editor/CommandState.h", False),
    "SharedInPlatform": ("Platform", "cvProj/Project.h", False),
    "BrowserLayerInTheQtCorePlatform": ("Platform", "Platform/Html/Bridge.h", False),
    "SourceInShared": ("cvProj", "core/Settings.h", False),
    "AddinInStartup": ("TamselStartup", "cvTSShared/AddInWizard.h", False),
    "TestSupportInCore": ("TamselCore", "support/TestEnvironment.h", False),
    "LowerLayerInEditor": ("TamselEditor", "core/Settings.h", True),
    "SharedInCore": ("TamselCore", "FunctionLibrary/TextFunctions.h", True),
    # A model does not see the headers of its part on widgets or the browser engine, which lie in
    # its folder and are included by its name; the part sees its own and its model's, and so does
    # a library that links the part.
    "WidgetPartInFunctionLibrary": ("FunctionLibrary", "FunctionLibrary/ShellFunctions.h", False),
    "WidgetPartInCvTheme": ("cvTheme", "cvTheme/CenterForm.h", False),
    "WidgetPartInCvColor": ("cvColor", "cvColor/ColorPicker.h", False),
    "BrowserPartInCvSupp": ("cvSupp", "cvSupp/cvDom.h", False),
    "DialogsInTheFramesModel": ("TamselFramesModel", "frames/frmFrames.h", False),
    "OwnHeaderInAWidgetPart": ("cvColorUi", "cvColor/ColorPicker.h", True),
    "ModelInItsWidgetPart": ("FunctionLibraryUi", "FunctionLibrary/TextFunctions.h", True),
    "WidgetPartInALibraryThatLinksIt": ("TamselDialogs", "cvColor/ColorPicker.h", True),
    "DialogsOfFramesInStartup": ("TamselStartup", "frames/frmFrames.h", True),
}


def command_of(build, target):
    """A compile command of the target in the build: (directory, arguments, the file it names)."""
    for entry in json.loads((build / "compile_commands.json").read_text()):
        args = entry.get("arguments") or shlex.split(entry["command"])
        found = OBJECT_TARGET.search(args[args.index("-o") + 1]) if "-o" in args else None
        if found and found.group(1) == target:
            return entry["directory"], args, str(pathlib.Path(entry["directory"], entry["file"]).resolve())
    return None


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(f"usage: {sys.argv[0]} <build folder> " + "|".join(CASES), file=sys.stderr)
        return 2
    build, (target, header, compiles) = pathlib.Path(sys.argv[1]), CASES[sys.argv[2]]
    command = command_of(build, target)
    if command is None:
        print(f"the build compiles nothing of {target}")
        return 1
    directory, args, main_file = command
    with tempfile.TemporaryDirectory() as folder:
        planted = pathlib.Path(folder, "Planted.cpp")
        planted.write_text(f'#include "{header}"\n')
        command = layering.alone_command(directory, args, main_file, planted) + ["-fsyntax-only"]
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    out = done.stdout + done.stderr
    if compiles and done.returncode != 0:
        print(f'{target} cannot include "{header}", which it may use:\n{out}')
        return 1
    if not compiles:
        if done.returncode == 0:
            print(f'{target} compiles an include of "{header}", which it may not use')
            return 1
        if f"{header}: No such file" not in out and f"'{header}' file not found" not in out:
            print(f'including "{header}" in {target} failed for another reason:\n{out}')
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
