#!/usr/bin/env python3
"""The layering check passes a small tree that keeps the order, and fails it once one breach is
planted, naming the breach.

Usage: layering_catches.py <case>, one of the names in CASES, or "InOrder" for the tree as built.
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("layering.py")

# A tree in order: each part includes and links only what lies below it.
TREE = {
    "Platform/CMakeLists.txt": "tamsel_library(Platform SHARED\n  SOURCES Err.cpp\n  LIBS Qt6::Core)\n",
    "Platform/Err.cpp": "#include <QString>\n",
    "Platform/Net/CMakeLists.txt": "add_library(PlatformNet SHARED Http.cpp)\n"
                                   "target_link_libraries(PlatformNet PUBLIC Qt6::Core PRIVATE CURL::libcurl)\n",
    "Platform/Net/Http.cpp": '#include "Platform/Err.h"\n',
    "Shared/cvSupp/CMakeLists.txt": "tamsel_library(cvSupp\n  SOURCES s.cpp\n  LIBS Platform)\n",
    "Shared/cvSupp/s.cpp": '#include "Platform/Err.h"\n',
    "Shared/cvFile/CMakeLists.txt": "tamsel_library(cvFile\n  SOURCES f.cpp\n  LIBS cvSupp Platform)\n",
    "Shared/cvFile/f.cpp": '#include "cvSupp/s.h"\n#include "Platform/Err.h"\n',
    "Shared/cvProj/CMakeLists.txt": "tamsel_library(cvProj\n  SOURCES p.cpp\n  LIBS cvFile)\n",
    "Shared/cvProj/p.cpp": '#include "cvFile/f.h"\n',
    "Addins/cvTSShared/CMakeLists.txt": "add_library(cvTSShared STATIC w.cpp)\n"
                                        "target_link_libraries(cvTSShared PUBLIC Platform)\n",
    "Addins/cvTSShared/w.cpp": '#include "Platform/Err.h"\n',
    "Source/core/CMakeLists.txt": "tamsel_library(TamselCore\n  SOURCES a.cpp\n  LIBS cvProj Platform)\n",
    "Source/core/a.cpp": '#include "Platform/Err.h"\n#include "cvProj/p.h"\n',
    "Source/editor/CMakeLists.txt": "tamsel_library(TamselEditor\n  SOURCES b.cpp\n  LIBS TamselCore)\n",
    "Source/editor/b.cpp": '#include "core/a.h"\n#include "b.h"\n',
    "Source/publishing/CMakeLists.txt": "tamsel_add_subdirectories(.)\n",
    "Source/publishing/transfer/CMakeLists.txt": "tamsel_library(TamselPublishingTransfer\n  SOURCES t.cpp\n"
                                                 "  LIBS TamselCore)\n",
    "Source/publishing/transfer/t.cpp": '#include "core/a.h"\n',
    "Source/publishing/web/CMakeLists.txt": "tamsel_library(TamselPublishingWeb\n  SOURCES w.cpp\n  LIBS TamselCore)\n",
    "Source/publishing/web/w.cpp": '#include "core/a.h"\n',
    "Source/publishing/wizard/CMakeLists.txt": "tamsel_library(TamselPublishing\n  SOURCES z.cpp\n"
                                               "  LIBS TamselPublishingTransfer TamselPublishingWeb TamselEditor)\n",
    "Source/publishing/wizard/z.cpp": '#include "publishing/transfer/t.h"\n#include "publishing/web/w.h"\n'
                                      '#include "editor/b.h"\n',
    "Source/mainwindow/CMakeLists.txt": "tamsel_library(TamselMainWindow\n  SOURCES m.cpp\n  LIBS TamselCore)\n",
    "Source/mainwindow/m.cpp": '#include "core/a.h"\n',
    "Source/startup/CMakeLists.txt": "tamsel_library(TamselStartup\n  SOURCES u.cpp\n"
                                     "  LIBS TamselPublishing TamselEditor TamselMainWindow)\n",
    "Source/startup/u.cpp": '#include "editor/b.h"\n#include "mainwindow/m.h"\n#include "publishing/wizard/z.h"\n'
                            '#include "publishing/transfer/t.h"\n',
    "Source/CMakeLists.txt": "add_executable(Tamsel main.cpp)\n"
                             "target_link_libraries(Tamsel PRIVATE TamselStartup Qt6::Widgets)\n",
    "Source/main.cpp": '#include "startup/u.h"\n',
}

# Each planted breach: (file, text appended to it, what the check must say).
CASES = {
    "UpwardIncludeInSource": ("Source/core/a.cpp", '#include "editor/b.h"\n', "core may not include editor/"),
    "RelativeInclude": ("Source/core/a.cpp", '#include "../editor/b.h"\n', 'includes "../editor/b.h"'),
    "UpwardLinkInSource": ("Source/core/CMakeLists.txt", "tamsel_library(TamselCoreMore\n  LIBS TamselEditor)\n",
                           "core may not link TamselEditor"),
    "LinkOutsideTamselLibrary": ("Source/core/CMakeLists.txt",
                                 "target_link_libraries(TamselCore PRIVATE TamselEditor)\n",
                                 "core may not link TamselEditor"),
    "PlatformIncludesShared": ("Platform/Net/Http.cpp", '#include "cvFile/f.h"\n', "Platform may not include cvFile/"),
    "PlatformLinksShared": ("Platform/Net/CMakeLists.txt", "target_link_libraries(PlatformNet PRIVATE cvSupp)\n",
                            "Platform may not link cvSupp"),
    "UpwardIncludeInShared": ("Shared/cvFile/f.cpp", '#include "cvProj/p.h"\n', "cvFile may not include cvProj/"),
    "SharedIncludesSource": ("Shared/cvProj/p.cpp", '#include "core/a.h"\n', "cvProj may not include core/"),
    "AddinIncludesSource": ("Addins/cvTSShared/w.cpp", '#include "editor/b.h"\n',
                            "cvTSShared may not include editor/"),
    "SourceIncludesAddin": ("Source/startup/u.cpp", '#include "cvTSShared/w.h"\n',
                            "startup may not include cvTSShared/"),
    "MainWindowIncludesASubsystem": ("Source/mainwindow/m.cpp", '#include "editor/b.h"\n',
                                     "mainwindow may not include editor/"),
    "ExecutableIncludesAnAddin": ("Source/main.cpp", '#include "cvTSShared/w.h"\n',
                                  "program may not include cvTSShared/"),
    "ExecutableLinksWhatItDoesNotUse": ("Source/CMakeLists.txt", "target_link_libraries(Tamsel PRIVATE TamselEditor)\n",
                                        "links TamselEditor but includes nothing of editor/"),
    "UnknownFolder": ("Source/newpart/n.cpp", '#include "core/a.h"\n', "does not know"),
    "UpwardIncludeInPublishing": ("Source/publishing/transfer/t.cpp", '#include "publishing/wizard/z.h"\n',
                                  "publishing/transfer may not include publishing/wizard/"),
    "SidewaysIncludeInPublishing": ("Source/publishing/web/w.cpp", '#include "publishing/transfer/t.h"\n',
                                    "publishing/web may not include publishing/transfer/"),
    "UpwardLinkInPublishing": ("Source/publishing/transfer/CMakeLists.txt",
                               "target_link_libraries(TamselPublishingTransfer PRIVATE TamselPublishing)\n",
                               "publishing/transfer may not link TamselPublishing"),
    "LowerLayerIncludesAPartOfPublishing": ("Source/editor/b.cpp", '#include "publishing/web/w.h"\n',
                                            "editor may not include publishing/web/"),
    "CodeBesideThePartsOfPublishing": ("Source/publishing/p.cpp", '#include "core/a.h"\n',
                                       "code beside the parts of publishing/"),
    "UnknownPartOfPublishing": ("Source/publishing/other/o.cpp", '#include "core/a.h"\n', "does not know"),
}


def build(root):
    for name, text in TREE.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def check(root):
    done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    case = sys.argv[1] if len(sys.argv) == 2 else ""
    if case != "InOrder" and case not in CASES:
        print(f"usage: {sys.argv[0]} InOrder|" + "|".join(CASES), file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        build(root)
        code, out = check(root)
        if code != 0:
            print(f"a tree in order was refused:\n{out}")
            return 1
        if case == "InOrder":
            return 0
        name, text, expected = CASES[case]
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        with path.open("a") as file:
            file.write(text)
        code, out = check(root)
        if code == 0:
            print(f"the planted breach passed: {text.strip()} in {name}")
            return 1
        if expected not in out:
            print(f"the breach was not named ({expected!r}):\n{out}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
