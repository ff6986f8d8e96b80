#!/usr/bin/env python3
"""Checks that every library of the program uses only the libraries it may use.

The libraries under Source/ are stacked: each may include headers of, and link against, only the
ones below it. The main window sits beside the stack: it uses the core alone and reaches the rest
through its services interfaces, which start-up implements; start-up alone may use the main
window. Platform/, Shared/ and the add-ins never use Source/.

Links are read from each folder's tamsel_library(... LIBS ...) calls: a link to one of our own
Source libraries must be allowed and used (some file of the folder includes a header of it).

Usage: layering.py <source tree>. Prints each breach and exits 1 when there is one.
"""
import pathlib
import re
import sys

RANK = {
    "core": 0,
    "project": 1,
    "editor": 2,
    "dialogs": 3,
    "publishing": 4, "frames": 4, "addinhost": 4, "startwell": 4,
    "startup": 5,
}
MAIN_WINDOW = "mainwindow"
# Uses that break the order and are known, each with the reason it is still there. Any other
# breach fails the check; one mended must leave this list (a stale entry fails too).
KNOWN = {}
KNOWN_LINKS = set()
SOURCE_FOLDERS = set(RANK) | {MAIN_WINDOW}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z_]+)/', re.MULTILINE)
LIBRARY = re.compile(r"tamsel_library\(\s*(\w+)(.*?)\)", re.DOTALL)
CODE_SUFFIXES = {".h", ".cpp"}


def may_use(user, used):
    """Whether the folder `user` may use the folder `used`."""
    if user == used:
        return True
    if used == MAIN_WINDOW:
        return user == "startup"
    if user == MAIN_WINDOW:
        return used == "core"
    return RANK[used] < RANK[user]


def code_files(folder):
    return [p for p in sorted(folder.rglob("*")) if p.suffix in CODE_SUFFIXES and p.is_file()]


def included_folders(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    return {name for name in INCLUDE.findall(text) if name in SOURCE_FOLDERS}


def include_breaches(root):
    breaches, known_seen = [], set()
    for top in ("Platform", "Shared", "Addins"):
        for path in code_files(root / top):
            for used in sorted(included_folders(path)):
                breaches.append(f"{path.relative_to(root)}: includes {used}/, but {top}/ never uses Source/")
    for user in sorted(SOURCE_FOLDERS):
        for path in code_files(root / "Source" / user):
            for used in sorted(included_folders(path)):
                if may_use(user, used):
                    continue
                where = path.relative_to(root).as_posix()
                if where in KNOWN.get((user, used), set()):
                    known_seen.add((user, used, where))
                else:
                    breaches.append(f"{where}: {user} may not include {used}/")
    for (user, used), files in sorted(KNOWN.items()):
        for where in sorted(files):
            if (user, used, where) not in known_seen and (root / where).is_file():
                breaches.append(f"{where}: no longer includes {used}/: take it off the known list")
    return breaches


def libraries(root):
    """Maps each of our Source libraries to its folder, and each folder to the libraries it links."""
    folder_of, links = {}, {}
    for user in sorted(SOURCE_FOLDERS):
        cmake = root / "Source" / user / "CMakeLists.txt"
        if not cmake.is_file():
            continue
        for name, body in LIBRARY.findall(cmake.read_text(encoding="utf-8")):
            folder_of[name] = user
            listed = body.split("LIBS", 1)[1] if "LIBS" in body else ""
            links.setdefault(user, set()).update(re.findall(r"[\w:]+", listed))
    return folder_of, links


def link_breaches(root):
    folder_of, links = libraries(root)
    breaches = []
    for user, linked in sorted(links.items()):
        used_folders = set()
        for path in code_files(root / "Source" / user):
            used_folders |= included_folders(path)
        for library in sorted(linked):
            used = folder_of.get(library)
            if used is None or used == user:
                continue
            if not may_use(user, used):
                if (user, library) not in KNOWN_LINKS:
                    breaches.append(f"Source/{user}/CMakeLists.txt: {user} may not link {library}")
            elif used not in used_folders:
                breaches.append(f"Source/{user}/CMakeLists.txt: links {library} but includes nothing of {used}/")
    return breaches


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    breaches = include_breaches(root) + link_breaches(root)
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
