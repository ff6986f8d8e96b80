#!/usr/bin/env python3
"""Keeps the program's files and folders small enough to read: no text file of Platform/, Shared/,
Source/ or Addins/ longer than 800 lines, and no folder there with more than 60 files of its own
(its CMakeLists.txt not counted; the files of its sub-folders count for them). Tests and
benchmarks are not held to it.

A file or folder that grows past its limit is split by what it holds: a class per file, helpers
into a file of their own, a folder's parts into sub-folders (as Source/dialogs/ and
Source/mainwindow/menus/ are).

Usage: sizes.py <source tree>. Prints each file or folder past its limit and exits 1 when there is
one.
"""
import os
import pathlib
import sys

TOPS = ("Platform", "Shared", "Source", "Addins")
MAX_LINES = 800
MAX_FILES = 60


def is_text(path):
    with path.open("rb") as file:
        return b"\0" not in file.read(8192)


def line_count(path):
    with path.open("rb") as file:
        return sum(1 for _ in file)


def oversized(root):
    found = []
    for top in TOPS:
        for folder, subfolders, files in os.walk(root / top):
            subfolders.sort()
            here = pathlib.Path(folder)
            own = [here / name for name in sorted(files) if not (here / name).is_symlink()]
            counted = [path for path in own if path.name != "CMakeLists.txt"]
            if len(counted) > MAX_FILES:
                found.append(f"{here.relative_to(root).as_posix()}/: {len(counted)} files, more than {MAX_FILES}: "
                             "divide it into sub-folders by what they hold")
            for path in own:
                if is_text(path):
                    lines = line_count(path)
                    if lines > MAX_LINES:
                        found.append(f"{path.relative_to(root).as_posix()}: {lines} lines, more than {MAX_LINES}: "
                                     "split it by what it holds")
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: sizes.py <source tree>", file=sys.stderr)
        return 2
    found = oversized(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
