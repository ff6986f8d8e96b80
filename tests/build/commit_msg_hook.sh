#!/usr/bin/env bash
# The commit-msg hook accepts a subject of 72 characters with a long body, and refuses an empty
# subject and one of 73 characters, saying why.
set -euo pipefail
hook="$1/scripts/commit-msg"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
subject72="$(printf 'x%.0s' $(seq 72))"
printf '%s\n\n%s\n# a comment git adds\n' "$subject72" "$(printf 'body %.0s' $(seq 40))" >"$dir/ok"
"$hook" "$dir/ok" || { echo "a 72-character subject was refused"; exit 1; }
printf '# only a comment\n\n' >"$dir/empty"
if "$hook" "$dir/empty" 2>/dev/null; then echo "an empty subject passed"; exit 1; fi
printf '%sy\n' "$subject72" >"$dir/long"
if out="$("$hook" "$dir/long" 2>&1)"; then echo "a 73-character subject passed"; exit 1; fi
grep -q "73 characters" <<<"$out" || { echo "the length was not named: $out"; exit 1; }
