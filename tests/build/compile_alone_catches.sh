#!/usr/bin/env bash
# scripts/compile-alone compiles a file of a unit on its own: a file that builds in its unit only
# because the file before it includes what it uses fails and is named; its neighbour passes.
set -euo pipefail
check="$1/scripts/compile-alone"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/build/CMakeFiles/lib.dir/Unity"
printf '#include <string>\nstd::string first() { return "a"; }\n' >"$dir/first.cpp"
printf 'std::string second() { return "b"; }\n' >"$dir/second.cpp"
unit="$dir/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"
printf '#include "%s"\n#include "%s"\n' "$dir/first.cpp" "$dir/second.cpp" >"$unit"
cat >"$dir/build/compile_commands.json" <<JSON
[{"directory": "$dir/build", "file": "$unit",
  "command": "c++ -std=c++20 -MD -MT u.o -MF u.o.d -o CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx.o -c $unit"}]
JSON
c++ -std=c++20 -fsyntax-only "$unit" || { echo "the planted unit does not compile"; exit 1; }
"$check" --build "$dir/build" "$dir/first.cpp" || { echo "a file that includes what it uses failed"; exit 1; }
if out="$("$check" --build "$dir/build" "$dir/second.cpp" 2>&1)"; then
  echo "a file that builds only in its unit passed: $out"; exit 1
fi
grep -q "second.cpp does not compile on its own" <<<"$out" || { echo "the file was not named: $out"; exit 1; }
[ ! -e "$dir/build/u.o.d" ] || { echo "a dependency file was written into the build"; exit 1; }
