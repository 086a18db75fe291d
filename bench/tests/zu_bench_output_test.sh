#!/usr/bin/env bash
# zu-bench's output as it lands in a file: no colour codes, no note of the library's build, no
# 0 / 0, no heading without lines; and what it is about to do, said on stderr before it starts.
# Arguments: zu-bench and a plug-in.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$1" "$2" --block 64 --seconds 0.002 --material 0.05 >"$work/out" 2>"$work/err"
if grep -q $'\e' "$work/out" "$work/err"; then fail "colour codes in a file"; fi
if grep -qi 'debug' "$work/out" "$work/err"; then fail "$(grep -i debug "$work/out" "$work/err")"; fi
if grep -Eqi '(^|[^a-z])nan([^a-z]|$)' "$work/out"; then fail "$(grep -i nan "$work/out")"; fi
if grep -Pzq '\n[^\n|]+:\n\n' "$work/out"; then fail "a heading with nothing under it"; fi
grep -q '^zu-bench: the worst block of 5 inputs (0.05 s of sound each, three times), then [0-9]* timings of 3 runs of at least 0.002 s of processor time (about [0-9]* s)$' "$work/err" ||
    fail "no word of what it will do: $(cat "$work/err")"
[ "$(head -1 "$work/err" | cut -c1-9)" = zu-bench: ] || fail "it said so only after: $(cat "$work/err")"
grep -q 'allocations while processing: 0' "$work/out" || fail "no summary"
echo "zu-bench output: ok"
