#!/usr/bin/env python3
"""Checks that every part of the program uses only the parts it may use.

The parts are stacked; each may include headers of, and link against, only the parts below it:

  Platform/                       the stand-ins for the platform; uses nothing of ours
  Shared/, in its own order       FunctionLibrary, cvFtp < cvSupp, cvTheme < cvFile < cvColor, cvProj, cvWHP
  Addins/                         cvTSShared < cvTSMap, cvTSWeather; Platform/ and Shared/ only, never Source/
  Source/, in its own order       core < project < editor < dialogs < publishing, frames, addinhost,
                                  startwell < startup < the executable (Source/main.cpp)
  Source/publishing/, inside      transfer, web < wizard: each sub-folder a part of its own, which
                                  the parts above publishing may use; no code beside them

Parts on one step do not use each other. The main window (Source/mainwindow) sits beside the
stack: it uses Platform/, Shared/ and core, and reaches the rest of Source/ through its services
interfaces, which start-up implements; only start-up and the executable may use it. Platform/,
Shared/ and Source/ never use the add-ins, which are plugins.

Includes are read from every .h and .cpp file; a header is included by its folder
("cvFile/File.h"), never by a relative path that climbs out of its own folder ("../editor/x.h").
Links are read from every CMakeLists.txt: the LIBS of tamsel_library and tamsel_addin,
target_link_libraries, and the targets that add_library and add_executable define. A link to a
library of ours must be allowed and used (some file of the linking part includes a header of it).
Tests and benchmarks may use everything and are not checked.

Usage: layering.py <source tree>. Prints each breach and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Each part's step in the stack, and the group it belongs to.
RANK = {
    "Platform": 0,
    "FunctionLibrary": 1, "cvFtp": 1,
    "cvSupp": 2, "cvTheme": 2,
    "cvFile": 3,
    "cvColor": 4, "cvProj": 4, "cvWHP": 4,
    "cvTSShared": 5,
    "cvTSMap": 6, "cvTSWeather": 6,
    "core": 10,
    "project": 11,
    "editor": 12,
    "dialogs": 13,
    "publishing": 14, "frames": 14, "addinhost": 14, "startwell": 14,
    "startup": 15,
    "program": 16,
}
# Folders of Source/ whose sub-folders are parts of their own, with each sub-folder's step inside
# the folder; outside it, each such part stands on the folder's step.
INSIDE = {
    "publishing": {"transfer": 0, "web": 0, "wizard": 1},
}
MAIN_WINDOW = "mainwindow"
PROGRAM = "program"  # Source/main.cpp and the executable Source/CMakeLists.txt makes
TOPS = ("Platform", "Shared", "Addins", "Source")
CODE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)
CALL = re.compile(r"\b(tamsel_library|tamsel_addin|add_library|add_executable|target_link_libraries)\s*\(")
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "SHARED", "STATIC", "MODULE", "OBJECT", "SOURCES", "LIBS",
            "VERSION", "FILES", "IMPORTED", "GLOBAL"}


def folder_of(part):
    """The folder of Source/ a part of a divided folder lies in ("publishing/web": "publishing")."""
    return part.split("/", 1)[0]


def known(part):
    """Whether the check knows the part's step."""
    if "/" in part:
        folder, sub = part.split("/", 1)
        return sub in INSIDE.get(folder, {})
    return part in RANK or part == MAIN_WINDOW


def rank(part):
    return RANK[folder_of(part)]


def step_inside(part):
    """A part's step inside its divided folder; the folder's own files stand above its parts."""
    steps = INSIDE[folder_of(part)]
    return steps[part.split("/", 1)[1]] if "/" in part else max(steps.values()) + 1


def group(part):
    if part == "Platform":
        return "Platform"
    if part in ("cvTSShared", "cvTSMap", "cvTSWeather"):
        return "Addins"
    if RANK.get(folder_of(part), 10) < 10:
        return "Shared"
    return "Source"


def may_use(user, used):
    """Whether the part `user` may use the part `used`."""
    if user == used:
        return True
    if not known(user) or not known(used):
        return True  # an unknown part is reported as such
    if group(used) == "Addins" and group(user) != "Addins":
        return False
    if group(user) == "Addins" and group(used) == "Source":
        return False
    if used == MAIN_WINDOW:
        return user in ("startup", PROGRAM)
    if user == MAIN_WINDOW:
        return group(used) in ("Platform", "Shared") or used == "core"
    if folder_of(user) == folder_of(used) and folder_of(user) in INSIDE:
        return step_inside(used) < step_inside(user)
    return rank(used) < rank(user)


def parts(root):
    """Maps each part to its folder (or, for the executable, its files)."""
    found = {}
    if (root / "Platform").is_dir():
        found["Platform"] = [root / "Platform"]
    for top in ("Shared", "Source", "Addins"):
        folder = root / top
        if folder.is_dir():
            for sub in sorted(p for p in folder.iterdir() if p.is_dir()):
                if top == "Source" and sub.name in INSIDE:
                    for inner in sorted(p for p in sub.iterdir() if p.is_dir()):
                        found[f"{sub.name}/{inner.name}"] = [inner]
                    found[sub.name] = sorted(p for p in sub.iterdir() if p.is_file())
                else:
                    found[sub.name] = [sub]
    source = root / "Source"
    found[PROGRAM] = [p for p in (source / "main.cpp", source / "CMakeLists.txt") if p.is_file()]
    return found


def files_of(places, suffixes=None, names=None):
    out = []
    for place in places:
        candidates = sorted(place.rglob("*")) if place.is_dir() else [place]
        out += [p for p in candidates if p.is_file()
                and (suffixes is None or p.suffix in suffixes) and (names is None or p.name in names)]
    return out


def unknown_parts(root, found):
    unknown = [f"{places[0].relative_to(root).as_posix()}: a folder the layering check does not know: give it "
               "its step"
               for part, places in found.items()
               if not known(part)
               and (files_of(places, CODE_SUFFIXES) or files_of(places, names={"CMakeLists.txt"}))]
    beside = [f"{path.relative_to(root).as_posix()}: code beside the parts of {folder}/: put it into one of "
              f"them ({', '.join(INSIDE[folder])})"
              for folder in INSIDE if folder in found for path in files_of(found[folder], CODE_SUFFIXES)]
    return unknown + beside


def part_of_include(name, found):
    """The part an include names: its first folder, or its first two in a divided folder."""
    pieces = name.split("/")
    if pieces[0] in INSIDE and len(pieces) > 2 and "/".join(pieces[:2]) in found:
        return "/".join(pieces[:2])
    return pieces[0]


def used_parts(path, root, found):
    """The parts a code file includes, and the relative includes that climb out of its folder."""
    used, climbing = set(), []
    for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
        if name.startswith("../") or "/../" in name:
            climbing.append(name)
            resolved = (path.parent / name).resolve()
            try:
                name = resolved.relative_to(root.resolve()).as_posix()
            except ValueError:
                continue
            pieces = name.split("/")
            name = "/".join(pieces[1:]) if pieces[0] in TOPS and pieces[0] != "Platform" else name
        part = part_of_include(name, found)
        if "/" in name and part in found:
            used.add(part)
    return used, climbing


def include_breaches(root, found):
    breaches = []
    for user, places in sorted(found.items()):
        for path in files_of(places, CODE_SUFFIXES):
            used, climbing = used_parts(path, root, found)
            where = path.relative_to(root).as_posix()
            for name in climbing:
                breaches.append(f'{where}: includes "{name}": include a header by its folder, not a relative path')
            for part in sorted(used):
                if not may_use(user, part):
                    breaches.append(f"{where}: {user} may not include {part}/")
    return breaches


def cmake_calls(text):
    """(command, arguments) for each call of interest, comments left out."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in CALL.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield match.group(1), re.findall(r"[\w:.+-]+", text[match.end():end - 1])


def cmake_links(found):
    """Maps each library of ours to its part, and each part to the libraries it links (with where)."""
    part_of, links = {}, {}
    for part, places in found.items():
        for cmake in files_of(places, names={"CMakeLists.txt"}):
            for command, args in cmake_calls(cmake.read_text(encoding="utf-8")):
                if not args:
                    continue
                target = args[0]
                if command != "target_link_libraries":
                    part_of[target] = part
                if command in ("tamsel_library", "tamsel_addin"):
                    listed = args[args.index("LIBS") + 1:] if "LIBS" in args else []
                    listed = listed[:next((i for i, a in enumerate(listed) if a in ("SOURCES", "FILES")),
                                          len(listed))]
                elif command == "target_link_libraries":
                    listed = args[1:]
                else:
                    continue
                for library in listed:
                    if library not in KEYWORDS:
                        links.setdefault(part, []).append((library, cmake))
    return part_of, links


def link_breaches(root, found):
    part_of, links = cmake_links(found)
    breaches = []
    for user, linked in sorted(links.items()):
        included = set()
        for path in files_of(found[user], CODE_SUFFIXES):
            included |= used_parts(path, root, found)[0]
        for library, cmake in sorted(set(linked)):
            used = part_of.get(library)
            if used is None or used == user:
                continue
            where = cmake.relative_to(root).as_posix()
            if not may_use(user, used):
                breaches.append(f"{where}: {user} may not link {library}")
            elif used not in included:
                breaches.append(f"{where}: links {library} but includes nothing of {used}/")
    return breaches


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = parts(root)
    breaches = unknown_parts(root, found) + include_breaches(root, found) + link_breaches(root, found)
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
