#!/usr/bin/env bash
# scripts/compile-alone compiles a file of a unit on its own and without the precompiled header the
# unit force-includes, and a header on its own: a file that builds in its unit only because the
# file before it, or the precompiled header, includes what it uses fails and is named, and so does
# a header that does not include what it uses; their neighbours pass. Run with no file named on
# main, it compiles the files of the last several commits, so that one committed before the last
# commits is caught too.
#   compile_alone_catches.sh <source tree> Neighbour|PrecompiledHeader|Header|OlderCommitOnMain
set -euo pipefail
check="$1/scripts/compile-alone"
case="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/build/CMakeFiles/lib.dir/Unity" "$dir/src"
# The unit: what its precompiled header holds, and the files it compiles, each alone fine but
# one of the kind the case plants.
printf '#pragma once\n#include <vector>\n' >"$dir/build/CMakeFiles/lib.dir/cmake_pch.hxx"
printf '#include <string>\nstd::string first() { return "a"; }\n' >"$dir/src/first.cpp"
printf '#pragma once\n#include <string>\nstd::string named();\n' >"$dir/src/first.h"
case "$case" in
  Neighbour) planted=second.cpp; printf 'std::string second() { return "b"; }\n' >"$dir/src/second.cpp" ;;
  PrecompiledHeader | OlderCommitOnMain)
    planted=second.cpp; printf 'std::vector<int> second() { return {1}; }\n' >"$dir/src/second.cpp" ;;
  Header) planted=second.h
          printf '#include "second.h"\nint second() { return 2; }\n' >"$dir/src/second.cpp"
          printf '#pragma once\nstd::vector<int> values();\nint second();\n' >"$dir/src/second.h" ;;
  *) echo "usage: $0 <source tree> Neighbour|PrecompiledHeader|Header|OlderCommitOnMain" >&2; exit 2 ;;
esac
unit="$dir/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"
printf '#include "%s"\n#include "%s"\n' "$dir/src/first.cpp" "$dir/src/second.cpp" >"$unit"
pch="$dir/build/CMakeFiles/lib.dir/cmake_pch.hxx"
cat >"$dir/build/compile_commands.json" <<JSON
[{"directory": "$dir/build", "file": "$unit",
  "command": "c++ -std=c++20 -Wall -Werror -Winvalid-pch -include $pch -MD -MT u.o -MF u.o.d -o CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx.o -c $unit"}]
JSON
# In its unit, with the precompiled header, the planted file builds.
c++ -std=c++20 -fsyntax-only -include "$pch" "$unit" || { echo "the planted unit does not compile"; exit 1; }
"$check" --build "$dir/build" "$dir/src/first.cpp" "$dir/src/first.h" ||
  { echo "files that include what they use failed"; exit 1; }
named=("$dir/src/$planted")
if [ "$case" = OlderCommitOnMain ]; then
  # A clone of the script in a repository on main, whose planted file came two commits before the
  # last (two commits of notes after it) and after many others; the script is run as scripts/test
  # runs it, naming no file.
  mkdir -p "$dir/scripts"
  cp "$check" "$dir/scripts/compile-alone"
  check="$dir/scripts/compile-alone"
  commit() { git -C "$dir" -c user.name=Tester -c user.email=tester@localhost commit -q "$@"; }
  git -C "$dir" init -q -b main
  printf 'build/\n' >"$dir/.gitignore"
  git -C "$dir" add .gitignore scripts src/first.cpp src/first.h && commit -m "The first files"
  # A history longer than the commits the script looks back over on main.
  for note in $(seq 40); do commit --allow-empty -m "Earlier work $note"; done
  git -C "$dir" add src/second.cpp && commit -m "The planted file"
  for note in one two; do
    printf '%s\n' "$note" >>"$dir/NOTES.md"
    git -C "$dir" add NOTES.md && commit -m "Notes: $note"
  done
  named=()
fi
if out="$("$check" --build "$dir/build" "${named[@]}" 2>&1)"; then
  echo "a file that builds only in its unit passed: $out"; exit 1
fi
grep -q "$planted does not compile on its own" <<<"$out" || { echo "the file was not named: $out"; exit 1; }
[ ! -e "$dir/build/u.o.d" ] || { echo "a dependency file was written into the build"; exit 1; }
