#!/usr/bin/env bash
# A small tree that uses the project's own folder discovery: after the first build, a new folder
# with a CMakeLists.txt, and a CMakeLists.txt added to a folder that had none, are both built by
# the next plain build, without deleting the build tree or configuring again by hand.
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src
mkdir -p "$src/cmake" "$src/Shared/first" "$src/Shared/later"
cp "$top/cmake/Tamsel.cmake" "$src/cmake/"
cat >"$src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(FolderProbe NONE)
include(cmake/Tamsel.cmake)
tamsel_add_subdirectories(Shared)
CMAKE
folder() { # name: a folder whose target leaves a mark in the build tree
  cat >"$src/Shared/$1/CMakeLists.txt" <<CMAKE
add_custom_target($1 ALL COMMAND \${CMAKE_COMMAND} -E touch \${CMAKE_BINARY_DIR}/$1.built)
CMAKE
}
folder first
cmake -S "$src" -B "$work/build" -G Ninja >/dev/null
cmake --build "$work/build" >/dev/null 2>&1
[ -f "$work/build/first.built" ] || { echo "the first folder was not built"; exit 1; }

mkdir -p "$src/Shared/added"
folder added
folder later
cmake --build "$work/build" >/dev/null 2>&1
status=0
for name in added later; do
  [ -f "$work/build/$name.built" ] || { echo "folder '$name' was not built by the next build"; status=1; }
done
exit $status
