#!/usr/bin/env python3
"""The size guard passes a small tree whose files and folders stand at their limits (and tests
past them), and fails it once one file or folder of the program is planted past its limit,
naming it.

Usage: sizes_catches.py <case>, one of the names in CASES, or "InOrder" for the tree as built.
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("sizes.py")


def lines(count):
    return "".join(f"int value{n} = {n};\n" for n in range(count))


def folder(where, count, suffix=".h"):
    return {f"{where}/f{n}{suffix}": "#pragma once\n" for n in range(count)}


# A tree at the limits: 800 lines in a file, 60 files (and a CMakeLists.txt) in a folder, a large
# binary file; the tests and benchmarks beyond them.
TREE = {
    "Source/core/Long.cpp": lines(800),
    "Source/core/CMakeLists.txt": "tamsel_library(TamselCore)\n",
    **folder("Source/core", 59),
    "Addins/cvTSMap/layout.bmp": "BM\0" + "x" * 100 + "\n" * 900,
    "tests/Source/core/LongTest.cpp": lines(900),
    **folder("tests/Source/core", 70, ".cpp"),
    **folder("bench/core", 70, ".cpp"),
}

# Each planted case: (file, text it gets, what the guard must say).
CASES = {
    "FileOfSourceTooLong": ("Source/core/Long.cpp", lines(801), "Source/core/Long.cpp: 801 lines"),
    "FileOfPlatformTooLong": ("Platform/Html/bridge/01-registry.js", lines(900),
                              "Platform/Html/bridge/01-registry.js: 900 lines"),
    "FileOfSharedTooLong": ("Shared/cvFile/File.hpp", lines(1000), "Shared/cvFile/File.hpp: 1000 lines"),
    "FileOfAnAddinTooLong": ("Addins/cvTSMap/frmMain.cpp", lines(801), "Addins/cvTSMap/frmMain.cpp: 801 lines"),
    "FolderTooFull": ("Source/core/OneMore.cpp", "", "Source/core/: 61 files"),
    "SubFolderTooFull": ("Source/dialogs/common/", 61, "Source/dialogs/common/: 61 files"),
}


def write(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def check(root):
    done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(["InOrder", *CASES]))
        return 0
    case = sys.argv[1] if len(sys.argv) == 2 else ""
    if case != "InOrder" and case not in CASES:
        print(f"usage: {sys.argv[0]} InOrder|" + "|".join(CASES), file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as temporary:
        root = pathlib.Path(temporary)
        write(root, TREE)
        code, out = check(root)
        if code != 0:
            print(f"a tree within the limits was refused:\n{out}")
            return 1
        if case == "InOrder":
            return 0
        name, text, expected = CASES[case]
        write(root, folder(name.rstrip("/"), text) if name.endswith("/") else {name: text})
        code, out = check(root)
        if code == 0:
            print(f"the planted {name} passed")
            return 1
        if expected not in out:
            print(f"the planted {name} was not named ({expected!r}):\n{out}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
