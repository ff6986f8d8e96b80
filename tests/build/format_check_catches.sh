#!/usr/bin/env bash
# The format check passes a formatted file and fails an unformatted one, naming it.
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
