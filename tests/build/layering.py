#!/usr/bin/env python3
"""Checks that every part of the program uses only the parts it may use.

The parts are stacked; each may include headers of, and link against, only the parts below it:

  Platform/, in its own order     Platform < Platform/Net, Platform/Image, Platform/Ui < Platform/Html;
                                  uses nothing of ours
  Shared/, in its own order       FunctionLibrary, cvFtp < cvSupp, cvTheme < cvFile < cvColor, cvProj, cvWHP
                                  < FunctionLibraryUi < cvColorUi, cvSuppHtml, cvThemeUi
  Addins/                         cvTSShared < cvTSMap, cvTSWeather; Platform/ and Shared/ only, never Source/
  Source/, in its own order       core < project < editor < dialogs < TamselFramesModel < publishing, frames,
                                  addinhost, startwell < startup < the executable (Source/main.cpp)
  Source/publishing/, inside      transfer, web < wizard: each sub-folder a part of its own, which
                                  the parts above publishing may use; no code beside them

Parts on one step do not use each other. The main window (Source/mainwindow) sits beside the
stack: it uses Platform/, Shared/ and core, and reaches the rest of Source/ through its services
interfaces, which start-up implements; only start-up and the executable may use it. Platform/,
Shared/ and Source/ never use the add-ins, which are plugins, and no part uses the code of tests/
or bench/.

A folder is one part, except where it holds a second library beside its own (a model on QtCore and
its part on widgets or the browser engine, SHARING below): that library is a part of its own,
named after it, to which the files it lists belong (FunctionLibraryUi's ShellFunctions.h, though
it lies in Shared/FunctionLibrary/ and is included as "FunctionLibrary/ShellFunctions.h"). A part
on QtCore alone (the models, QTCORE below) uses no part above QtCore, wherever that lies: a model
of Shared/ never uses Platform/Ui, nor its own part on widgets. A folder with a library beside its
own that the check does not know is a breach.

The build keeps most of this itself (each library sees only the include folders of the libraries
it links, see cmake/Tamsel.cmake); the check reads what the build resolved, so that no spelling
escapes it. It configures the tree into a folder of its own, then:

- links as CMake resolves them: the direct links of every target from CMake's dependency graph
  (--graphviz), whatever wrote them (a variable, a generator expression, link_libraries(), an
  included file, another folder's CMakeLists.txt), each credited to the target that links, whose
  part is the folder it is defined in (CMake's file API), or the library itself where it shares
  its folder. A link is followed to the libraries of ours it reaches: through an ALIAS name,
  through a target of no part (an INTERFACE library, an IMPORTED target, a library defined outside
  the four top folders) and what that links, to a library's file named by its path
  ($<TARGET_FILE:...>) and to the file an IMPORTED target stands for. A link to a library of ours
  must be allowed and used: some file the linking target compiles reaches a header of it.
- includes as the compiler resolves them: every file the build compiles, with its target's own
  flags (compile_commands.json, without the precompiled header), and each header or other file
  that no file of its own part reaches, through a file that includes only it. The compiler's
  include tree (-H) is followed to the real files (through symbolic links), and each include is
  credited to the file that wrote it; what a file outside the tree (a header generated into the
  build folder) includes is credited to the file of the tree that included it. A file the
  compiler cannot preprocess is a breach too: an include of a library the target does not link
  does not compile.

Includes written with a relative path that climbs out of the file's folder ("../editor/x.h") are
breaches of their own: a header is included by its folder ("cvFile/File.h"). Tests and
benchmarks may use everything and are not checked.

Usage: layering.py <source tree> [--build DIR] [cmake option ...]
DIR keeps the configured folder between runs (a later run configures it again, faster); options
such as -DTAMSEL_CORE_ONLY=ON are passed to CMake. Prints each breach and exits 1 when there is one.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

# Each part's step in the stack, and the group it belongs to.
RANK = {
    "Platform": 0,
    "Platform/Net": 1, "Platform/Image": 1, "Platform/Ui": 1,
    "Platform/Html": 1.5,
    "FunctionLibrary": 2, "cvFtp": 2,
    "cvSupp": 3, "cvTheme": 3,
    "cvFile": 4,
    "cvColor": 5, "cvProj": 5, "cvWHP": 5,
    "FunctionLibraryUi": 6,
    "cvColorUi": 7, "cvSuppHtml": 7, "cvThemeUi": 7,
    "cvTSShared": 8,
    "cvTSMap": 9, "cvTSWeather": 9,
    "core": 10,
    "project": 11,
    "editor": 12,
    "dialogs": 13,
    "TamselFramesModel": 13.5,
    "publishing": 14, "frames": 14, "addinhost": 14, "startwell": 14,
    "startup": 15,
    "program": 16,
}
ADDINS = ("cvTSShared", "cvTSMap", "cvTSWeather")
# Libraries that share their folder with the folder's own library, each a part of its own, and
# the part of their folder.
SHARING = {
    "FunctionLibraryUi": "FunctionLibrary",
    "cvColorUi": "cvColor",
    "cvSuppHtml": "cvSupp",
    "cvThemeUi": "cvTheme",
    "TamselFramesModel": "frames",
}
# The parts on QtCore alone, which use no part above it.
QTCORE = {"Platform", "Platform/Net", "FunctionLibrary", "cvFtp", "cvSupp", "cvTheme", "cvFile", "cvColor",
          "cvProj", "cvWHP", "TamselFramesModel"}
# Folders of Source/ whose sub-folders are parts of their own, with each sub-folder's step inside
# the folder; outside it, each such part stands on the folder's step.
INSIDE = {
    "publishing": {"transfer": 0, "web": 0, "wizard": 1},
}
MAIN_WINDOW = "mainwindow"
PROGRAM = "program"  # Source/main.cpp and the executable Source/CMakeLists.txt makes
TOPS = ("Platform", "Shared", "Addins", "Source")
TEST_TOPS = ("tests", "bench")
# Files the compiler may be handed or may include; those of a part that nothing of the part
# reaches are preprocessed alone.
CODE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tcc", ".cpp", ".cc", ".cxx", ".c++",
                 ".c"}
HEADER_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)
UNITY_FILE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
OBJECT_TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")
MISSING = re.compile(r"^(\S+?):\d+:\d+: fatal error: '?([^':]+)'?(?:: No such file or directory| file not found)",
                     re.MULTILINE)
DOT_NODE = re.compile(r'^\s*"(node\d+)" \[ label = "((?:[^"\\]|\\.)*)"', re.MULTILINE)
DOT_EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)" *(\[ style = \w+ \])?', re.MULTILINE)
LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY")
# Included by the check's own configure after the tree's first project(): every IMPORTED library
# notes, at the end of the folder that made it (where it is seen), the files it stands for, one
# "<target>\t<file>" a line. (CMake's dependency graph names an IMPORTED target, not its file.)
IMPORTED_FILES = r"""
function(add_library name)
  _add_library(${ARGV})
  if("IMPORTED" IN_LIST ARGN)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tamsel_layering_imported [[${name}]])")
  endif()
endfunction()

function(tamsel_layering_imported target)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  set(properties IMPORTED_LOCATION IMPORTED_IMPLIB IMPORTED_OBJECTS)
  foreach(configuration IN LISTS configurations ITEMS NOCONFIG DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    string(TOUPPER "${configuration}" configuration)
    list(APPEND properties IMPORTED_LOCATION_${configuration} IMPORTED_IMPLIB_${configuration}
         IMPORTED_OBJECTS_${configuration})
  endforeach()
  foreach(property IN LISTS properties)
    get_target_property(files ${target} ${property})
    foreach(file IN LISTS files)
      if(file)
        file(APPEND "@OUT@" "${target}\t${file}\n")
      endif()
    endforeach()
  endforeach()
endfunction()
"""


def folder_of(part):
    """The folder a part of a divided folder lies in ("publishing/web": "publishing")."""
    return part.split("/", 1)[0]


def known(part):
    """Whether the check knows the part's step."""
    if part in RANK or part == MAIN_WINDOW:
        return True
    if "/" in part:
        folder, sub = part.split("/", 1)
        return sub in INSIDE.get(folder, {})
    return False


def rank(part):
    return RANK[part] if part in RANK else RANK[folder_of(part)]


def step_inside(part):
    """A part's step inside its divided folder; the folder's own files stand above its parts."""
    steps = INSIDE[folder_of(part)]
    return steps[part.split("/", 1)[1]] if "/" in part else max(steps.values()) + 1


def group(part):
    if folder_of(part) == "Platform":
        return "Platform"
    if part in ADDINS:
        return "Addins"
    if RANK.get(part, RANK.get(folder_of(part), 10)) < 10:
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
    if user in QTCORE and used not in QTCORE:
        return False
    if used == MAIN_WINDOW:
        return user in ("startup", PROGRAM)
    if user == MAIN_WINDOW:
        return group(used) in ("Platform", "Shared") or used == "core"
    if folder_of(user) == folder_of(used) and folder_of(user) in INSIDE:
        return step_inside(used) < step_inside(user)
    return rank(used) < rank(user)


def part_of(rel):
    """The part a path of the tree (relative, with "/") belongs to by its folder, or None. (A file a
    library of SHARING lists belongs to that library: Tree.part_of.)"""
    pieces = rel.split("/")
    if pieces[0] == "Platform":
        return f"Platform/{pieces[1]}" if len(pieces) > 2 else "Platform"
    if pieces[0] in ("Shared", "Addins"):
        return pieces[1] if len(pieces) > 2 else None
    if pieces[0] == "Source":
        if len(pieces) == 2:
            return PROGRAM if pieces[1] in ("main.cpp", "CMakeLists.txt") else None
        if pieces[1] in INSIDE and len(pieces) > 3:
            return f"{pieces[1]}/{pieces[2]}"
        return pieces[1]
    return None


def part_of_folder(rel):
    return part_of(f"{rel}/CMakeLists.txt") if rel != "." else None


def is_test_code(rel):
    return rel.split("/", 1)[0] in TEST_TOPS


def parts(root):
    """Maps each part to its folder (or, for the executable and a divided folder, its files)."""
    found = {}
    platform = root / "Platform"
    if platform.is_dir():
        found["Platform"] = sorted(p for p in platform.iterdir() if p.is_file())
        for sub in sorted(p for p in platform.iterdir() if p.is_dir()):
            found[f"Platform/{sub.name}"] = [sub]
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


def climbing_includes(root, found):
    """Includes written with a path that climbs out of the file's folder, as the file spells them."""
    breaches = []
    for places in found.values():
        for path in files_of(places, CODE_SUFFIXES):
            for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                if name.startswith("../") or "/../" in name:
                    breaches.append(f'{path.relative_to(root).as_posix()}: includes "{name}": include a header by '
                                    "its folder, not a relative path")
    return breaches


def own_headers(sources):
    """The headers beside a target's sources, of their names: the target's include folder holds them
    too (cmake/Tamsel.cmake)."""
    return {str(path.with_suffix(suffix)) for path in map(pathlib.Path, sources) for suffix in HEADER_SUFFIXES
            if path.with_suffix(suffix).is_file()}


def written_by(target, dependency):
    """The CMake command that made a dependency of a target in the file API's model, if known."""
    graph = target.get("backtraceGraph", {})
    node = graph["nodes"][dependency["backtrace"]] if "backtrace" in dependency else {}
    return graph["commands"][node["command"]] if "command" in node else None


class Tree:
    """The source tree as the build sees it: its targets, their links and compile commands."""

    def __init__(self, root, build):
        self.root = root.resolve()
        self.build = build.resolve()
        self.targets = {}  # name -> {"folder": rel, "sources": set of real paths}
        self.links = []  # (user target, used target)
        self.commands = []  # (target, directory, arguments, main file)
        self.known = {}  # path -> path relative to the tree, or None
        self.owned = {}  # path relative to the tree -> the library of SHARING that lists it

    def rel(self, path):
        """The path relative to the tree, or None when it lies outside or in the build folder."""
        path = str(path)
        if path not in self.known:
            self.known[path] = None
            # Only a path below the tree or the build folder (with its include folders) can lead
            # into the tree.
            if path.startswith((str(self.root) + "/", str(self.build) + "/")):
                real = os.path.realpath(path)
                if not real.startswith(str(self.build) + "/") and real.startswith(str(self.root) + "/"):
                    self.known[path] = real[len(str(self.root)) + 1:]
        return self.known[path]

    def configure(self, options):
        query = self.build / ".cmake/api/v1/query/codemodel-v2"
        query.parent.mkdir(parents=True, exist_ok=True)
        query.touch()
        imported = self.build / "links/imported.txt"
        imported.parent.mkdir(parents=True, exist_ok=True)
        imported.write_text("")
        hook = self.build / "links/imported.cmake"
        hook.write_text(IMPORTED_FILES.replace("@OUT@", str(imported)))
        done = subprocess.run(["cmake", "-S", str(self.root), "-B", str(self.build), "-G", "Ninja",
                               "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                               # Files no library lists are checked too: the build's own refusal of
                               # them must not hide what they include.
                               "-DTAMSEL_UNLISTED_HEADERS_FAIL=OFF", f"--graphviz={self.build / 'links/links.dot'}",
                               f"-DCMAKE_PROJECT_TOP_LEVEL_INCLUDES={hook}", *options], capture_output=True, text=True)
        if done.returncode != 0:
            return f"the tree does not configure:\n{done.stdout}{done.stderr}"
        self.read_targets()
        self.read_links()
        self.read_commands()
        return None

    def read_targets(self):
        reply = self.build / ".cmake/api/v1/reply"
        index = json.loads(max(reply.glob("index-*.json")).read_text())
        model = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
        for entry in model["configurations"][0]["targets"]:
            target = json.loads((reply / entry["jsonFile"]).read_text())
            sources = {os.path.realpath(self.root / s["path"]) for s in target.get("sources", [])}
            # Build-order dependencies (add_dependencies) are not links; graphviz draws them as it
            # draws a PUBLIC link.
            ordered = {dependency["id"].split("::")[0] for dependency in target.get("dependencies", [])
                       if written_by(target, dependency) == "add_dependencies"}
            artifacts = {os.path.normpath(self.build / artifact["path"]) for artifact in target.get("artifacts", [])}
            self.targets[target["name"]] = {"folder": target["paths"]["source"], "sources": sources,
                                            "ordered": ordered, "type": target["type"], "artifacts": artifacts}
        for name in filter(self.shares_a_folder, SHARING):
            for path in own_headers(self.targets[name]["sources"]) | self.targets[name]["sources"]:
                rel = self.rel(path)
                if rel:
                    self.owned[rel] = name

    def read_links(self):
        """Each production target's links, followed to the libraries of ours they reach:
        (user, used, what the link passed through or None)."""
        text = (self.build / "links/links.dot").read_text()
        # A target's label is its name, then the ALIAS names of it, each on a line of its own.
        names = {node: label.replace('\\"', '"').split("\\n", 1)[0] for node, label in DOT_NODE.findall(text)}
        edges = {}
        for a, b, style in DOT_EDGE.findall(text):
            if a in names and b in names:
                user, used = names[a], names[b]
                if style or used not in self.targets.get(user, {}).get("ordered", ()):
                    edges.setdefault(user, set()).add(used)
        files = {path: name for name, target in self.targets.items() for path in target["artifacts"]}
        stands_for = {}
        for line in (self.build / "links/imported.txt").read_text().splitlines():
            imported, _, path = line.partition("\t")
            if os.path.normpath(path) in files:
                stands_for[imported] = files[os.path.normpath(path)]

        def ours(node):
            """The target of ours a node of the graph is, names by its file, or stands for."""
            if node in self.targets:
                return node
            if node.startswith("/"):
                return files.get(os.path.normpath(node))
            return stands_for.get(node)

        links = set()
        for user in filter(self.is_production, self.targets):
            todo, seen = [(used, None) for used in sorted(edges.get(user, ()))], set()
            while todo:
                node, via = todo.pop()
                if node in seen:
                    continue
                seen.add(node)
                target = ours(node)
                if target and (self.is_production(target) or is_test_code(self.targets[target]["folder"])):
                    links.add((user, target, via or (node if node != target else None)))
                else:
                    todo += [(next_node, via or node) for next_node in sorted(edges.get(node, ()))]
        self.links = sorted(links, key=lambda link: (link[0], link[1], link[2] or ""))

    def read_commands(self):
        for entry in json.loads((self.build / "compile_commands.json").read_text()):
            args = entry.get("arguments") or shlex.split(entry["command"])
            main = os.path.realpath(pathlib.Path(entry["directory"], entry["file"]))
            target = OBJECT_TARGET.search(args[args.index("-o") + 1]) if "-o" in args else None
            if target:
                self.commands.append((target.group(1), entry["directory"], args, main))

    def part_of(self, rel):
        """The part a path of the tree belongs to: the library of SHARING that lists it, else its
        folder's."""
        return self.owned.get(rel) or part_of(rel)

    def shares_a_folder(self, name):
        """Whether a target is a library of SHARING, in its folder."""
        target = self.targets.get(name)
        return bool(target) and self.is_production(name) and SHARING.get(name) == part_of_folder(target["folder"])

    def part_of_target(self, name):
        if self.shares_a_folder(name):
            return name
        target = self.targets.get(name)
        return part_of_folder(target["folder"]) if target else None

    def unknown_libraries(self):
        """Libraries beside a folder's own that the check does not know as parts of their own."""
        by_folder = {}
        for name, target in self.targets.items():
            # Libraries of generated code alone (the resources Qt compiles in) are no library of
            # the folder's code.
            written = any(self.rel(source) for source in target["sources"])
            if self.is_production(name) and target["type"] in LIBRARY_TYPES and not self.shares_a_folder(name) \
                    and written:
                by_folder.setdefault(target["folder"], []).append(name)
        return [f"{folder}: {', '.join(sorted(names))} share the folder: the layering check knows one library "
                "of a folder as its part: give the others their steps"
                for folder, names in sorted(by_folder.items()) if len(names) > 1]

    def is_production(self, name):
        target = self.targets.get(name)
        return bool(target) and target["folder"].split("/", 1)[0] in TOPS


def alone_command(directory, args, main, file):
    """A compile command run in `directory` with `file` in the place of `main`: no object, no
    dependency file, no precompiled header."""
    out, skip = [], 0
    for index, arg in enumerate(args):
        if skip:
            skip -= 1
        elif arg in ("-o", "-MT", "-MF", "-MQ"):
            skip = 1
        elif arg in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            continue
        elif arg == "-include" and args[index + 1].endswith("cmake_pch.hxx"):
            skip = 1
        elif arg == "-Xclang" and args[index + 1:index + 2] in (["-include-pch"], ["-include"]) \
                and "cmake_pch" in "".join(args[index + 3:index + 4]):
            skip = 3
        elif not arg.startswith("-") and os.path.realpath(os.path.join(directory, arg)) == main:
            out.append(str(file))
        else:
            out.append(arg)
    return out


def preprocessing(directory, args, main, file):
    """The command that preprocesses `file` with the flags of `main`, printing the include tree."""
    return alone_command(directory, args, main, file) + ["-M", "-MF", os.devnull, "-H", "-w"]


def include_tree(output, main):
    """(the files that included it, outermost first; included as the compiler found it) for each
    header the compiler opened."""
    stack, edges = [main], []
    for line in output.splitlines():
        match = re.match(r"^(\.+) (.+)$", line)
        if not match:
            continue
        depth, path = len(match.group(1)), match.group(2)
        del stack[depth:]
        if len(stack) == depth:
            edges.append((list(stack), path))
            stack.append(path)
    return edges


class Includes:
    """Preprocesses the tree's files and credits each include to the file that wrote it."""

    def __init__(self, tree, root):
        self.tree, self.root = tree, root
        self.breaches = []
        self.reached = {}  # target -> parts its files reach
        self.covered = set()  # files reached by a file of their own part

    def run(self, units):
        """units: (target, directory, arguments, main file, file to preprocess, where)."""
        def one(unit):
            target, directory, args, main, file, where = unit
            done = subprocess.run(preprocessing(directory, args, main, file), cwd=directory, capture_output=True,
                                  text=True)
            return unit, done.returncode, done.stderr

        with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
            for unit, code, output in pool.map(one, units):
                self.read(unit, code, output)

    def read(self, unit, code, output):
        target, directory, _, _, file, where = unit
        user = self.tree.part_of_target(target)
        reached = self.reached.setdefault(target, set())
        main_parts = {self.tree.part_of(rel) for rel in [self.tree.rel(where)] if rel} if where else set()
        if UNITY_FILE.search(str(file)):
            sources = UNITY_INCLUDE.findall(pathlib.Path(file).read_text(errors="replace"))
            main_parts = {self.tree.part_of(rel) for rel in map(self.tree.rel, sources) if rel}
        for includers, included in include_tree(output, str(file)):
            included_rel = self.tree.rel(os.path.join(directory, included))
            if included_rel is None:
                continue
            used = self.tree.part_of(included_rel)
            if used:
                reached.add(used)
                if used in main_parts:
                    self.covered.add(included_rel)
            # A file outside the tree (a header generated into the build folder) passes on what it
            # includes to the file of the tree that included it.
            written = [rel for rel in (self.tree.rel(os.path.join(directory, path)) for path in includers) if rel]
            if not written or is_test_code(written[-1]):
                continue
            generated = self.tree.rel(os.path.join(directory, includers[-1])) is None
            self.credit(written[-1], included_rel, None if generated else included)
        if code != 0:
            self.failed(target, user, where or file, output)

    def credit(self, includer, included, spelled):
        user, used = self.tree.part_of(includer), self.tree.part_of(included)
        if user is None:
            return
        if is_test_code(included):
            self.breaches.append(f"{includer}: {user} may not include test code ({included})")
        elif used is None:
            self.breaches.append(f"{includer}: includes {included}, which belongs to no library")
        elif not may_use(user, used):
            self.breaches.append(f"{includer}: {user} may not include {used}/ ({included})")
        if spelled and "/../" in spelled.replace("\\", "/"):
            self.breaches.append(f"{includer}: includes {included} by a relative path that climbs out of its "
                                 "folder: include a header by its folder")

    def failed(self, target, user, file, output):
        errors = [line for line in output.splitlines() if "error" in line]
        missing = MISSING.search(output)
        if not missing:
            where = self.tree.rel(file) or str(file)
            self.breaches.append(f"{where}: does not preprocess with the flags of {target}: "
                                 f"{errors[0] if errors else output.strip()[-300:]}")
            return
        includer, name = missing.group(1), missing.group(2).strip()
        where = self.tree.rel(includer) or self.tree.rel(file) or includer
        user = self.tree.part_of(where) or user
        meant = self.meant(name)
        owner = self.tree.part_of(meant) if meant else None
        if meant and user and is_test_code(meant):
            self.breaches.append(f"{where}: {user} may not include test code ({name})")
        elif owner and user and not may_use(user, owner):
            self.breaches.append(f"{where}: {user} may not include {owner}/ ({name}: {target} does not see it)")
        else:
            self.breaches.append(f"{where}: {target} cannot include {name}: link the library that holds it")

    def meant(self, name):
        """The file of the tree an include the compiler could not find most likely names."""
        pieces = name.split("/")
        for candidate in (name, f"Shared/{name}", f"Source/{name}", f"Addins/{name}", f"tests/{name}"):
            if (self.root / candidate).is_file():
                return candidate
        for top in TEST_TOPS:
            for hit in sorted((self.root / top).rglob(pieces[-1])) if (self.root / top).is_dir() else []:
                if hit.as_posix().endswith("/" + name):
                    return hit.relative_to(self.root).as_posix()
        return None


def alone_target(tree, rel, compiled):
    """The target whose flags preprocess a file no target compiles: the one that lists it, else the
    one defined nearest above it that sees the most include folders."""
    real = os.path.realpath(tree.root / rel)
    listing = [name for name, target in tree.targets.items() if real in target["sources"] and name in compiled]
    if listing:
        return sorted(listing)[0]
    folder = rel.rsplit("/", 1)[0]
    while "/" in folder or folder in TOPS:
        here = [name for name, target in tree.targets.items() if target["folder"] == folder and name in compiled]
        if here:
            return max(sorted(here), key=lambda name: len(compiled[name][1]))
        if "/" not in folder:
            break
        folder = folder.rsplit("/", 1)[0]
    return None


def include_breaches(tree, root, found, scratch):
    includes = Includes(tree, root)
    compiled, units, seen = {}, [], set()
    for target, directory, args, main in tree.commands:
        if not tree.is_production(target):
            continue
        compiled.setdefault(target, (directory, args, main))
        rel = tree.rel(main)
        if rel is None and not UNITY_FILE.search(main):
            continue  # generated code: moc, resources
        units.append((target, directory, args, main, main, main if rel else None))
        if rel:
            seen.add(rel)
        else:
            seen |= {r for r in map(tree.rel, UNITY_INCLUDE.findall(pathlib.Path(main).read_text())) if r}
    includes.run(units)
    # Every file of a part that nothing of its part reached, alone, with its target's flags.
    alone, stubs = [], scratch / "alone"
    stubs.mkdir(parents=True, exist_ok=True)
    for places in found.values():
        for path in files_of(places, CODE_SUFFIXES):
            rel = path.relative_to(root).as_posix()
            if rel in includes.covered or rel in seen:
                continue
            target = alone_target(tree, rel, compiled)
            if target is None:
                continue
            directory, args, main = compiled[target]
            stub = stubs / f"{len(alone)}.cpp"
            stub.write_text(f'#include "{os.path.realpath(path)}"\n')
            alone.append((target, directory, args, main, stub, path))
    includes.run(alone)
    return includes


def link_breaches(tree, reached):
    breaches = []
    for user_target, used_target, via in tree.links:
        user = tree.part_of_target(user_target)
        where = f"{tree.targets[user_target]['folder']}: {user_target}"
        through = f" (through {via})" if via else ""
        if not tree.is_production(used_target):
            breaches.append(f"{where}: {user} may not link test code {used_target}{through}")
            continue
        used = tree.part_of_target(used_target)
        if user is None or used is None or used == user:
            continue
        if not may_use(user, used):
            breaches.append(f"{where}: {user} may not link {used_target}{through}")
        elif used not in reached.get(user_target, set()):
            breaches.append(f"{where}: links {used_target}{through} but includes nothing of {used}/")
    return breaches


def check(root, build, options):
    found = parts(root)
    breaches = unknown_parts(root, found) + climbing_includes(root, found)
    tree = Tree(root, build)
    failure = tree.configure(options)
    if failure:
        return breaches + [failure]
    includes = include_breaches(tree, root, found, build / "layering")
    breaches += tree.unknown_libraries() + includes.breaches + link_breaches(tree, includes.reached)
    return sorted(set(breaches))


def main():
    arguments = sys.argv[1:]
    if not arguments:
        print("usage: layering.py <source tree> [--build DIR] [cmake option ...]", file=sys.stderr)
        return 2
    root = pathlib.Path(arguments.pop(0)).resolve()
    build = None
    if arguments[:1] == ["--build"] and len(arguments) >= 2:
        build = pathlib.Path(arguments[1]).resolve()
        arguments = arguments[2:]
    with tempfile.TemporaryDirectory(prefix="layering-") as scratch:
        breaches = check(root, build or pathlib.Path(scratch), arguments)
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
