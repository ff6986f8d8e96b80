#!/usr/bin/env bash
# The layering check passes a tree that keeps the order and fails one with an upward include
# and an upward link, naming both.
set -euo pipefail
check="$(dirname "$0")/layering.py"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/Source/core" "$tree/Source/editor"
printf 'tamsel_library(TamselCore\n  SOURCES a.cpp\n  LIBS Platform)\n' >"$tree/Source/core/CMakeLists.txt"
printf '#include "Platform/Err.h"\n' >"$tree/Source/core/a.cpp"
printf 'tamsel_library(TamselEditor\n  SOURCES b.cpp\n  LIBS TamselCore)\n' >"$tree/Source/editor/CMakeLists.txt"
printf '#include "core/a.h"\n' >"$tree/Source/editor/b.cpp"
python3 "$check" "$tree" || { echo "a tree in order was refused"; exit 1; }

printf '#include "editor/b.h"\n' >>"$tree/Source/core/a.cpp"
sed -i 's/LIBS Platform/LIBS Platform TamselEditor/' "$tree/Source/core/CMakeLists.txt"
if out="$(python3 "$check" "$tree")"; then
  echo "a planted breach passed"; exit 1
fi
grep -q "Source/core/a.cpp: core may not include editor/" <<<"$out" || { echo "include not named: $out"; exit 1; }
grep -q "core may not link TamselEditor" <<<"$out" || { echo "link not named: $out"; exit 1; }
