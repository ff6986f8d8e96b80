#!/usr/bin/env bash
# A small tree with a model and its part on widgets in one folder, through the project's own
# include folders (cmake/Tamsel.cmake):
#   OwnHeadersOnly      each library's include folder holds the headers it lists or has beside a
#                       source, under the folder's name, and no header of the other library
#   UnlistedHeaderFails a header added to the folder later that neither library lists fails the
#                       next plain build, which names it; listed, it builds again
#   include_folders.sh <source tree> OwnHeadersOnly|UnlistedHeaderFails
set -euo pipefail
top=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src
mkdir -p "$src/cmake" "$src/Shared/cvShape/detail"
cp "$top/cmake/Tamsel.cmake" "$src/cmake/"
cat >"$src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(IncludeFolderProbe CXX)
include(cmake/Tamsel.cmake)
tamsel_add_subdirectories(Shared)
CMAKE
libraries() { # the headers the part on widgets lists beyond those beside its sources
  cat >"$src/Shared/cvShape/CMakeLists.txt" <<CMAKE
add_library(cvShape STATIC Shape.cpp Shape.h detail/Units.h)
tamsel_include_folder(cvShape PUBLIC)
add_library(cvShapeUi STATIC ShapeView.cpp $*)
tamsel_include_folder(cvShapeUi PUBLIC)
target_link_libraries(cvShapeUi PUBLIC cvShape)
CMAKE
}
for name in Shape ShapeView; do
  printf '#pragma once\nint %s();\n' "$name" >"$src/Shared/cvShape/$name.h"
  printf '#include "cvShape/%s.h"\nint %s() { return 1; }\n' "$name" "$name" >"$src/Shared/cvShape/$name.cpp"
done
printf '#pragma once\n' >"$src/Shared/cvShape/detail/Units.h"
printf '#pragma once\n' >"$src/Shared/cvShape/ViewStyle.h"
libraries ViewStyle.h
cmake -S "$src" -B "$work/build" -G Ninja >"$work/log" 2>&1 || { cat "$work/log"; echo "the tree does not configure"; exit 1; }
cmake --build "$work/build" >"$work/log" 2>&1 || { cat "$work/log"; echo "the tree does not build"; exit 1; }

case "$case" in
  OwnHeadersOnly)
    held() { (cd "$work/build/include/$1" && find . \( -type l -o -type f \) | sed 's|^\./||' | sort | tr '\n' ' '); }
    status=0
    for expected in "cvShape:cvShape/Shape.h cvShape/detail/Units.h " \
                    "cvShapeUi:cvShape/ShapeView.h cvShape/ViewStyle.h "; do
      library=${expected%%:*}
      [ "$(held "$library")" = "${expected#*:}" ] ||
        { echo "$library's include folder holds: $(held "$library"), not: ${expected#*:}"; status=1; }
    done
    exit $status ;;
  UnlistedHeaderFails)
    printf '#pragma once\n' >"$src/Shared/cvShape/Outline.h"
    if cmake --build "$work/build" >"$work/log" 2>&1; then
      echo "a header no library lists was passed over"; exit 1
    fi
    grep -q "Shared/cvShape: Outline.h: no library of the folder" "$work/log" ||
      { cat "$work/log"; echo "the header was not named"; exit 1; }
    libraries ViewStyle.h Outline.h
    cmake --build "$work/build" >"$work/log" 2>&1 || { cat "$work/log"; echo "listed, it still fails"; exit 1; }
    [ -L "$work/build/include/cvShapeUi/cvShape/Outline.h" ] || { echo "the listed header was not linked"; exit 1; } ;;
  *) echo "usage: $0 <source tree> OwnHeadersOnly|UnlistedHeaderFails" >&2; exit 2 ;;
esac
