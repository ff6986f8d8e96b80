#!/usr/bin/env python3
"""The layering check passes a small tree that keeps the order, and fails it once one breach is
planted, naming the breach; where the build itself refuses the breach, the planted file does not
compile either.

The small tree is built by the project's own CMake helpers (cmake/Tamsel.cmake, copied in), with
stand-ins for the packages it would link, so that the check configures it in a second or two and
preprocesses only its few small files.

Usage: layering_catches.py <source tree> <case> [<compiler description>], the case one of the names
in CASES, or "InOrder" for the tree as built (the check passes it, and every file of it compiles
alone with its target's flags). The compiler description is a build's
CMakeFiles/<version>/CMakeCXXCompiler.cmake: given it, the small tree is configured with that
compiler without probing it again, which is most of the time a configure takes.
"""
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import layering  # noqa: E402  (the check's own way of building a file's command)

TOP = """cmake_minimum_required(VERSION 3.25)
project(LayeringProbe CXX)
set(CMAKE_CXX_STANDARD 20)
set(TAMSEL_CORE_ONLY ON)
include(cmake/Tamsel.cmake)
# Stand-ins for the packages the tree links: nothing to compile against.
foreach(package Qt6::Core Qt6::Widgets CURL::libcurl GTest::gtest GTest::gmock)
  add_library(${package} INTERFACE IMPORTED)
endforeach()
tamsel_add_pch_holders()
add_subdirectory(Platform)
tamsel_add_subdirectories(Shared)
add_subdirectory(Source)
tamsel_add_subdirectories(Addins)
add_subdirectory(tests)
"""


def header(*includes):
    """A header that includes the others. Each header of the tree names itself in a first line:
    the compiler takes two headers of one content and time for one file and includes it once."""
    return "#pragma once\n" + "".join(f'#include "{name}"\n' for name in includes)


# A tree in order: each part includes and links only what lies below it.
TREE = {
    "CMakeLists.txt": TOP,
    "Platform/CMakeLists.txt": "tamsel_library(Platform SHARED\n  SOURCES Err.cpp Err.h\n  LIBS Qt6::Core)\n"
                               "add_subdirectory(Net)\nadd_subdirectory(Ui)\n",
    "Platform/Err.h": header(),
    "Platform/Err.cpp": '#include "Platform/Err.h"\n#include <string>\n',
    "Platform/Net/CMakeLists.txt": "add_library(PlatformNet SHARED Http.cpp Http.h)\n"
                                   "tamsel_include_folder(PlatformNet PUBLIC)\n"
                                   "target_link_libraries(PlatformNet PUBLIC Platform Qt6::Core\n"
                                   "                      PRIVATE CURL::libcurl)\n",
    "Platform/Net/Http.h": header("Platform/Err.h"),
    "Platform/Net/Http.cpp": '#include "Platform/Net/Http.h"\n',
    "Platform/Ui/CMakeLists.txt": "tamsel_library(PlatformUi SHARED\n  SOURCES Bar.cpp Bar.h\n  LIBS Platform)\n",
    "Platform/Ui/Bar.h": header("Platform/Err.h"),
    "Platform/Ui/Bar.cpp": '#include "Platform/Ui/Bar.h"\n',
    # A model and, in its folder, its part on widgets.
    "Shared/cvSupp/CMakeLists.txt": "tamsel_library(cvSupp\n  SOURCES s.cpp s.h\n  LIBS Platform)\n"
                                    "tamsel_library(cvSuppHtml\n  SOURCES h.cpp h.h\n  LIBS cvSupp PlatformUi)\n",
    "Shared/cvSupp/s.h": header("Platform/Err.h"),
    "Shared/cvSupp/s.cpp": '#include "cvSupp/s.h"\n',
    "Shared/cvSupp/h.h": header("cvSupp/s.h", "Platform/Ui/Bar.h"),
    "Shared/cvSupp/h.cpp": '#include "cvSupp/h.h"\n#include "s.h"\n',
    "Shared/cvFile/CMakeLists.txt": "tamsel_library(cvFile\n  SOURCES f.cpp f.h\n  LIBS cvSupp Platform)\n",
    "Shared/cvFile/f.h": header("cvSupp/s.h"),
    "Shared/cvFile/f.cpp": '#include "cvFile/f.h"\n#include "Platform/Err.h"\n',
    "Shared/cvProj/CMakeLists.txt": "tamsel_library(cvProj\n  SOURCES p.cpp p.h\n  LIBS cvFile)\n",
    "Shared/cvProj/p.h": header("cvFile/f.h"),
    "Shared/cvProj/p.cpp": '#include "cvProj/p.h"\n',
    "Addins/cvTSShared/CMakeLists.txt": "add_library(cvTSShared STATIC w.cpp w.h)\n"
                                        "tamsel_include_folder(cvTSShared PUBLIC)\n"
                                        "target_link_libraries(cvTSShared PUBLIC Platform)\n",
    "Addins/cvTSShared/w.h": header("Platform/Err.h"),
    "Addins/cvTSShared/w.cpp": '#include "cvTSShared/w.h"\n',
    "Addins/cvTSMap/CMakeLists.txt": "tamsel_addin(cvTSMap\n  VERSION 1.0.0\n  SOURCES m.cpp\n  LIBS cvTSShared)\n",
    "Addins/cvTSMap/m.cpp": '#include "cvTSShared/w.h"\n',
    "Source/CMakeLists.txt": "tamsel_add_subdirectories(.)\nadd_executable(Tamsel main.cpp)\n"
                             "target_link_libraries(Tamsel PRIVATE TamselStartup Qt6::Widgets)\n",
    "Source/main.cpp": '#include "startup/u.h"\nint main() { return 0; }\n',
    "Source/core/CMakeLists.txt": "tamsel_library(TamselCore\n  SOURCES a.cpp a.h\n  LIBS cvProj Platform)\n",
    "Source/core/a.h": header("cvProj/p.h"),
    "Source/core/a.cpp": '#include "core/a.h"\n#include "Platform/Err.h"\n',
    "Source/editor/CMakeLists.txt": "tamsel_library(TamselEditor\n  SOURCES b.cpp b.h\n  LIBS TamselCore)\n",
    "Source/editor/b.h": header("core/a.h"),
    "Source/editor/b.cpp": '#include "b.h"\n',
    "Source/publishing/CMakeLists.txt": "tamsel_add_subdirectories(.)\n",
    "Source/publishing/transfer/CMakeLists.txt": "tamsel_library(TamselPublishingTransfer\n  SOURCES t.cpp t.h\n"
                                                 "  LIBS TamselCore)\n",
    "Source/publishing/transfer/t.h": header("core/a.h"),
    "Source/publishing/transfer/t.cpp": '#include "publishing/transfer/t.h"\n',
    "Source/publishing/web/CMakeLists.txt": "tamsel_library(TamselPublishingWeb\n  SOURCES w.cpp w.h\n"
                                            "  LIBS TamselCore)\n",
    "Source/publishing/web/w.h": header("core/a.h"),
    "Source/publishing/web/w.cpp": '#include "publishing/web/w.h"\n',
    "Source/publishing/wizard/CMakeLists.txt": "tamsel_library(TamselPublishing\n  SOURCES z.cpp z.h\n"
                                               "  LIBS TamselPublishingTransfer TamselPublishingWeb TamselEditor)\n",
    "Source/publishing/wizard/z.h": header("publishing/transfer/t.h", "publishing/web/w.h", "editor/b.h"),
    "Source/publishing/wizard/z.cpp": '#include "publishing/wizard/z.h"\n',
    "Source/mainwindow/CMakeLists.txt": "tamsel_library(TamselMainWindow\n  SOURCES m.cpp m.h\n  LIBS TamselCore)\n",
    "Source/mainwindow/m.h": header("core/a.h"),
    "Source/mainwindow/m.cpp": '#include "mainwindow/m.h"\n',
    "Source/startup/CMakeLists.txt": "tamsel_library(TamselStartup\n  SOURCES u.cpp u.h\n"
                                     "  LIBS TamselPublishing TamselEditor TamselMainWindow)\n",
    "Source/startup/u.h": header(),
    "Source/startup/u.cpp": '#include "startup/u.h"\n#include "editor/b.h"\n#include "mainwindow/m.h"\n'
                            '#include "publishing/wizard/z.h"\n#include "publishing/transfer/t.h"\n',
    "tests/CMakeLists.txt": "add_library(tamsel_test_support STATIC support/WaitUntil.cpp)\n"
                            "target_include_directories(tamsel_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)\n",
    "tests/support/WaitUntil.h": header(),
    "tests/support/WaitUntil.cpp": '#include "support/WaitUntil.h"\n',
}

# Each planted breach: what it changes (file, text appended, or ("link", target) for a symbolic
# link), what the check must say, and which file, compiled with its target's flags, the build
# itself refuses (None where only the check sees the breach).
CASES = {
    # Includes and links across the layers, as written plainly.
    "UpwardIncludeInSource": ([("Source/core/a.cpp", '#include "editor/b.h"\n')],
                              "core may not include editor/", "Source/core/a.cpp"),
    "RelativeInclude": ([("Source/core/a.cpp", '#include "../editor/b.h"\n')],
                        'includes "../editor/b.h"', None),
    "UpwardLinkInSource": ([("Source/core/CMakeLists.txt",
                             "tamsel_library(TamselCoreMore\n  SOURCES more.cpp\n  LIBS TamselEditor)\n"),
                            ("Source/core/more.cpp", "int more() { return 1; }\n")],
                           "core may not link TamselEditor", None),
    "LinkOutsideTamselLibrary": ([("Source/core/CMakeLists.txt",
                                   "target_link_libraries(TamselCore PRIVATE TamselEditor)\n")],
                                 "core may not link TamselEditor", None),
    "PlatformIncludesShared": ([("Platform/Net/Http.cpp", '#include "cvFile/f.h"\n')],
                               "Platform/Net may not include cvFile/", "Platform/Net/Http.cpp"),
    "PlatformLinksShared": ([("Platform/Net/CMakeLists.txt", "target_link_libraries(PlatformNet PRIVATE cvSupp)\n")],
                            "Platform/Net may not link cvSupp", None),
    "SidewaysIncludeInPlatform": ([("Platform/Net/CMakeLists.txt",
                                    "target_link_libraries(PlatformNet PRIVATE PlatformUi)\n"),
                                   ("Platform/Net/Http.cpp", '#include "Platform/Ui/Bar.h"\n')],
                                  "Platform/Net may not include Platform/Ui/", None),
    # A model and its part on widgets, which share a folder; a model and a widget library below it.
    "ModelIncludesItsWidgetPart": ([("Shared/cvSupp/s.cpp", '#include "cvSupp/h.h"\n')],
                                   "cvSupp may not include cvSuppHtml/", "Shared/cvSupp/s.cpp"),
    "ModelIncludesItsWidgetPartByTheBareName": ([("Shared/cvSupp/s.cpp", '#include "h.h"\n')],
                                                "cvSupp may not include cvSuppHtml/", None),
    "ModelLinksItsWidgetPart": ([("Shared/cvSupp/CMakeLists.txt",
                                  "target_link_libraries(cvSupp PRIVATE cvSuppHtml)\n")],
                                "cvSupp may not link cvSuppHtml", None),
    "ModelUsesAWidgetLibraryBelowIt": ([("Shared/cvFile/CMakeLists.txt",
                                         "target_link_libraries(cvFile PRIVATE PlatformUi)\n"),
                                        ("Shared/cvFile/f.cpp", '#include "Platform/Ui/Bar.h"\n')],
                                       "cvFile may not include Platform/Ui/", None),
    "UnknownLibraryBesideAFoldersOwn": ([("Shared/cvProj/CMakeLists.txt",
                                          "tamsel_library(cvProjUi\n  SOURCES q.cpp\n  LIBS cvProj)\n"),
                                         ("Shared/cvProj/q.cpp", '#include "cvProj/p.h"\n')],
                                        "cvProj, cvProjUi share the folder", None),
    "UpwardIncludeInShared": ([("Shared/cvFile/f.cpp", '#include "cvProj/p.h"\n')],
                              "cvFile may not include cvProj/", "Shared/cvFile/f.cpp"),
    "SharedIncludesSource": ([("Shared/cvProj/p.cpp", '#include "core/a.h"\n')],
                             "cvProj may not include core/", "Shared/cvProj/p.cpp"),
    "AddinIncludesSource": ([("Addins/cvTSShared/w.cpp", '#include "editor/b.h"\n')],
                            "cvTSShared may not include editor/", "Addins/cvTSShared/w.cpp"),
    "SourceIncludesAddin": ([("Source/startup/u.cpp", '#include "cvTSShared/w.h"\n')],
                            "startup may not include cvTSShared/", "Source/startup/u.cpp"),
    "MainWindowIncludesASubsystem": ([("Source/mainwindow/m.cpp", '#include "editor/b.h"\n')],
                                     "mainwindow may not include editor/", "Source/mainwindow/m.cpp"),
    "ExecutableIncludesAnAddin": ([("Source/main.cpp", '#include "cvTSShared/w.h"\n')],
                                  "program may not include cvTSShared/", "Source/main.cpp"),
    "ExecutableLinksWhatItDoesNotUse": ([("Source/CMakeLists.txt",
                                          "target_link_libraries(Tamsel PRIVATE TamselEditor)\n")],
                                        "links TamselEditor but includes nothing of editor/", None),
    "UnknownFolder": ([("Source/newpart/n.cpp", '#include "core/a.h"\n')], "does not know", None),
    "UpwardIncludeInPublishing": ([("Source/publishing/transfer/t.cpp", '#include "publishing/wizard/z.h"\n')],
                                  "publishing/transfer may not include publishing/wizard/",
                                  "Source/publishing/transfer/t.cpp"),
    "SidewaysIncludeInPublishing": ([("Source/publishing/web/w.cpp", '#include "publishing/transfer/t.h"\n')],
                                    "publishing/web may not include publishing/transfer/",
                                    "Source/publishing/web/w.cpp"),
    "UpwardLinkInPublishing": ([("Source/publishing/transfer/CMakeLists.txt",
                                 "target_link_libraries(TamselPublishingTransfer PRIVATE TamselPublishing)\n")],
                               "publishing/transfer may not link TamselPublishing", None),
    "LowerLayerIncludesAPartOfPublishing": ([("Source/editor/b.cpp", '#include "publishing/web/w.h"\n')],
                                            "editor may not include publishing/web/", "Source/editor/b.cpp"),
    "CodeBesideThePartsOfPublishing": ([("Source/publishing/p.cpp", '#include "core/a.h"\n')],
                                       "code beside the parts of publishing/", None),
    "UnknownPartOfPublishing": ([("Source/publishing/other/o.cpp", '#include "core/a.h"\n')],
                                "does not know", None),
    # Includes by the tree's own folders.
    "IncludeOfSourceByItsTopFolder": ([("Source/core/a.cpp", '#include "Source/editor/b.h"\n')],
                                      "core may not include editor/", "Source/core/a.cpp"),
    "IncludeOfSharedByItsTopFolder": ([("Platform/Err.cpp", '#include "Shared/cvProj/p.h"\n')],
                                      "Platform may not include cvProj/", "Platform/Err.cpp"),
    "SharedIncludesSourceByItsTopFolder": ([("Shared/cvProj/p.cpp", '#include "Source/core/a.h"\n')],
                                           "cvProj may not include core/", "Shared/cvProj/p.cpp"),
    # Includes through a symbolic link inside the library's own folder.
    "IncludeThroughALinkedHeader": ([("Source/core/b.h", ("link", "../editor/b.h")),
                                     ("Source/core/a.cpp", '#include "b.h"\n')],
                                    "core may not include editor/", None),
    "IncludeThroughALinkedFolder": ([("Source/core/upper", ("link", "../editor")),
                                     ("Source/core/a.cpp", '#include "upper/b.h"\n')],
                                    "core may not include editor/", None),
    "IncludeThroughALinkToTheTreeTop": ([("Platform/top", ("link", "..")),
                                         ("Platform/Err.cpp", '#include "top/Shared/cvProj/p.h"\n')],
                                        "Platform may not include cvProj/", None),
    # Includes whose name the preprocessor makes.
    "IncludeNamedByAMacro": ([("Source/core/a.cpp", '#define UPPER_HEADER "editor/b.h"\n#include UPPER_HEADER\n')],
                             "core may not include editor/", "Source/core/a.cpp"),
    "IncludeNamedByAMacroThatClimbs": ([("Source/core/a.cpp",
                                         '#define UPPER_HEADER "../editor/b.h"\n#include UPPER_HEADER\n')],
                                       "core may not include editor/", None),
    "IncludeNamedByAStringizingMacro": ([("Source/core/a.cpp", "#define QUOTED(x) #x\n#define UPPER(x) QUOTED(x)\n"
                                          "#include UPPER(editor/b.h)\n")],
                                        "core may not include editor/", "Source/core/a.cpp"),
    "CommentInsideInclude": ([("Source/core/a.cpp", '#include /* the editor */ "editor/b.h"\n')],
                             "core may not include editor/", "Source/core/a.cpp"),
    "CommentBeforeInclude": ([("Source/core/a.cpp", '/* the editor */ #include "editor/b.h"\n')],
                             "core may not include editor/", "Source/core/a.cpp"),
    "CommentInsideIncludeThatClimbs": ([("Source/core/a.cpp", '#include /* up */ "../editor/b.h"\n')],
                                       "core may not include editor/", None),
    # Includes in files of other kinds than .h and .cpp.
    "HppFileIncluded": ([("Source/core/helper.hpp", header("editor/b.h")),
                         ("Source/core/a.cpp", '#include "helper.hpp"\n')],
                        "core may not include editor/", "Source/core/a.cpp"),
    "HppFileIncludedByNothing": ([("Source/core/helper.hpp", header("../editor/b.h"))],
                                 "core may not include editor/", None),
    # Test code in production code.
    "TestSupportHeader": ([("Source/core/a.cpp", '#include "support/WaitUntil.h"\n')],
                          "core may not include test code", "Source/core/a.cpp"),
    "TestSupportHeaderThroughAnIncludeFolder": ([("Source/core/CMakeLists.txt",
                                                  "target_include_directories(TamselCore PRIVATE "
                                                  "${CMAKE_SOURCE_DIR}/tests)\n"),
                                                 ("Source/core/a.cpp", '#include "support/WaitUntil.h"\n')],
                                                "core may not include test code", None),
    "TestSupportLibraryLinked": ([("Source/core/CMakeLists.txt",
                                   "target_link_libraries(TamselCore PRIVATE tamsel_test_support)\n")],
                                 "core may not link test code tamsel_test_support", None),
    "IncludeFolderOfTheWholeLayer": ([("Source/core/CMakeLists.txt",
                                       "target_include_directories(TamselCore PRIVATE ${CMAKE_SOURCE_DIR}/Source)\n"),
                                      ("Source/core/a.cpp", '#include "editor/b.h"\n')],
                                     "core may not include editor/", None),
    # Links however CMake is told of them.
    "LinkThroughAVariable": ([("Source/core/CMakeLists.txt",
                               "set(upper TamselEditor)\ntarget_link_libraries(TamselCore PRIVATE ${upper})\n")],
                             "core may not link TamselEditor", None),
    "LinkThroughAGeneratorExpression": ([("Source/core/CMakeLists.txt",
                                          "target_link_libraries(TamselCore PRIVATE $<$<BOOL:ON>:TamselEditor>)\n")],
                                        "core may not link TamselEditor", None),
    "LinkNamedByAGeneratorExpression": ([("Source/core/CMakeLists.txt",
                                          "target_link_libraries(TamselCore PRIVATE Tamsel$<1:Editor>)\n")],
                                        "core may not link TamselEditor", None),
    "LinkThroughLinkLibraries": ([("Source/core/CMakeLists.txt", ("prepend", "link_libraries(TamselEditor)\n"))],
                                 "core may not link TamselEditor", None),
    "LinkInAnIncludedFile": ([("Source/core/links.cmake", "target_link_libraries(TamselCore PRIVATE TamselEditor)\n"),
                              ("Source/core/CMakeLists.txt", "include(links.cmake)\n")],
                             "core may not link TamselEditor", None),
    "LinkInAFileOfTheCMakeFolder": ([("cmake/Links.cmake", "target_link_libraries(TamselCore PRIVATE TamselEditor)\n"),
                                     ("CMakeLists.txt", "include(cmake/Links.cmake)\n")],
                                    "core may not link TamselEditor", None),
    "LinkInTheTopCMakeLists": ([("CMakeLists.txt", "target_link_libraries(TamselCore PRIVATE TamselEditor)\n")],
                               "core may not link TamselEditor", None),
    "LinkWrittenInAnotherFolder": ([("Source/startup/CMakeLists.txt",
                                     "target_link_libraries(TamselCore PRIVATE TamselEditor)\n")],
                                   "core may not link TamselEditor", None),
    # Links through another name of a library, or through what stands between.
    "LinkThroughAnAlias": ([("Source/editor/CMakeLists.txt", "add_library(Tamsel::Editor ALIAS TamselEditor)\n"),
                            ("Source/core/CMakeLists.txt",
                             "target_link_libraries(TamselCore PRIVATE Tamsel::Editor)\n")],
                           "core may not link TamselEditor", None),
    "LinkThroughAnInterfaceLibraryOutsideTheTopFolders": (
        [("cmake/Bridge.cmake", "add_library(editor_bridge INTERFACE)\n"
                                "target_link_libraries(editor_bridge INTERFACE TamselEditor)\n"
                                "target_link_libraries(TamselCore PRIVATE editor_bridge)\n"),
         ("CMakeLists.txt", "include(cmake/Bridge.cmake)\n")],
        "core may not link TamselEditor (through editor_bridge)", None),
    "LinkThroughAnImportedTarget": ([("Source/core/CMakeLists.txt",
                                      "add_library(editor_file STATIC IMPORTED)\n"
                                      "set_target_properties(editor_file PROPERTIES\n"
                                      "  IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/Source/editor/libTamselEditor.a)\n"
                                      "target_link_libraries(TamselCore PRIVATE editor_file)\n")],
                                    "core may not link TamselEditor (through editor_file)", None),
    "LinkThroughTheLinksOfAnImportedTarget": ([("Source/core/CMakeLists.txt",
                                                "add_library(editor_links INTERFACE IMPORTED)\n"
                                                "set_property(TARGET editor_links PROPERTY INTERFACE_LINK_LIBRARIES "
                                                "TamselEditor)\n"
                                                "target_link_libraries(TamselCore PRIVATE editor_links)\n")],
                                              "core may not link TamselEditor (through editor_links)", None),
    "LinkToATargetsFile": ([("Source/core/CMakeLists.txt",
                             "target_link_libraries(TamselCore PRIVATE $<TARGET_FILE:TamselEditor>)\n")],
                           "core may not link TamselEditor (through ", None),
    "IncludeThroughAGeneratedHeader": ([("Source/core/CMakeLists.txt",
                                         "file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/generated/core/upper.h\n"
                                         '  "#pragma once\\n#include \\"${CMAKE_SOURCE_DIR}/Source/editor/b.h\\"\\n")\n'
                                         "target_include_directories(TamselCore PRIVATE "
                                         "${CMAKE_CURRENT_BINARY_DIR}/generated)\n"),
                                        ("Source/core/a.cpp", '#include "core/upper.h"\n')],
                                       "core may not include editor/", None),
}


def build(root, tamsel_cmake):
    for name, text in TREE.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(f"// {name}\n{text}" if name.endswith(".h") else text)
    (root / "cmake").mkdir(exist_ok=True)
    shutil.copy(tamsel_cmake, root / "cmake" / "Tamsel.cmake")


def plant(root, changes):
    for name, change in changes:
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(change, tuple) and change[0] == "link":
            path.unlink(missing_ok=True)
            path.symlink_to(change[1])
        elif isinstance(change, tuple) and change[0] == "prepend":
            path.write_text(change[1] + path.read_text())
        else:
            with path.open("a") as file:
                file.write(change)


def toolchain(folder, compiler):
    """CMake options that configure with the compiler a build has described already."""
    if compiler is None:
        return []
    path = folder / "known-compiler.cmake"
    path.write_text(compiler.read_text() + "set(CMAKE_CXX_COMPILER_FORCED TRUE)\nset(CMAKE_EXECUTABLE_FORMAT ELF)\n")
    return [f"-DCMAKE_TOOLCHAIN_FILE={path}"]


def check(root, build_folder, options):
    done = subprocess.run([sys.executable, str(HERE / "layering.py"), str(root), "--build", str(build_folder),
                           *options], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def compiles(root, build_folder, name):
    """Whether a file of the tree compiles with the flags of the target that compiles it; and what
    the compiler said."""
    real = os.path.realpath(root / name)
    for entry in json.loads((build_folder / "compile_commands.json").read_text()):
        main = os.path.realpath(pathlib.Path(entry["directory"], entry["file"]))
        unit = pathlib.Path(main)
        held = [os.path.realpath(p) for p in layering.UNITY_INCLUDE.findall(unit.read_text())] \
            if layering.UNITY_FILE.search(main) else [main]
        if real in held:
            args = entry.get("arguments") or shlex.split(entry["command"])
            command = layering.alone_command(entry["directory"], args, main, real) + ["-fsyntax-only"]
            done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
            return done.returncode == 0, done.stdout + done.stderr
    return False, f"no target compiles {name}"


def in_order(root, build_folder, options):
    code, out = check(root, build_folder, options)
    if code != 0:
        print(f"a tree in order was refused:\n{out}")
        return 1
    status = 0
    for name in TREE:
        if name.endswith(".cpp"):
            ok, out = compiles(root, build_folder, name)
            if not ok:
                print(f"{name} of the tree in order does not compile alone:\n{out}")
                status = 1
    return status


def planted(root, build_folder, options, case):
    changes, expected, refused = CASES[case]
    plant(root, changes)
    code, out = check(root, build_folder, options)
    if code == 0:
        print(f"the planted breach passed: {changes}")
        return 1
    if expected not in out:
        print(f"the breach was not named ({expected!r}):\n{out}")
        return 1
    if refused:
        ok, out = compiles(root, build_folder, refused)
        if ok:
            print(f"{refused} compiles with the breach planted: the build does not refuse it")
            return 1
        if "No such file" not in out and "not found" not in out:
            print(f"{refused} fails to compile for another reason than the breach:\n{out}")
            return 1
    return 0


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(["InOrder", *CASES]))
        return 0
    if len(sys.argv) not in (3, 4) or (sys.argv[2] != "InOrder" and sys.argv[2] not in CASES):
        print(f"usage: {sys.argv[0]} <source tree> InOrder|" + "|".join(CASES) + " [<compiler description>]",
              file=sys.stderr)
        return 2
    source, case = pathlib.Path(sys.argv[1]), sys.argv[2]
    compiler = pathlib.Path(sys.argv[3]) if len(sys.argv) == 4 else None
    with tempfile.TemporaryDirectory() as folder:
        root, build_folder = pathlib.Path(folder, "tree"), pathlib.Path(folder, "build")
        build(root, source / "cmake" / "Tamsel.cmake")
        options = toolchain(pathlib.Path(folder), compiler)
        if case == "InOrder":
            return in_order(root, build_folder, options)
        return planted(root, build_folder, options, case)


if __name__ == "__main__":
    sys.exit(main())
