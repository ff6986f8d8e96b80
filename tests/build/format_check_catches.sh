#!/usr/bin/env bash
# The format check passes a formatted file and fails an unformatted one, naming it; without
# clang-format it fails and says so.
set -euo pipefail
check="$1/scripts/check-format"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf 'int f() {\n    return 0;\n}\n' >"$dir/good.cpp"
printf 'int  f( ){return 0;}\n' >"$dir/bad.cpp"
"$check" "$dir/good.cpp" || { echo "a formatted file was refused"; exit 1; }
if out="$("$check" "$dir/good.cpp" "$dir/bad.cpp")"; then
  echo "an unformatted file passed"; exit 1
fi
grep -qF "$dir/bad.cpp" <<<"$out" || { echo "file not named: $out"; exit 1; }
! grep -qF "$dir/good.cpp" <<<"$out" || { echo "formatted file named: $out"; exit 1; }

# A PATH with every tool the check uses except clang-format.
tools="$dir/bin"
mkdir "$tools"
for t in bash dirname git xargs sed sort; do ln -s "$(command -v "$t")" "$tools/$t"; done
if out="$(PATH="$tools" "$check" "$dir/good.cpp" 2>&1)"; then
  echo "the check passed without clang-format"; exit 1
fi
grep -q "clang-format is not installed" <<<"$out" || { echo "missing clang-format not named: $out"; exit 1; }
