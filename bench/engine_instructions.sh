#!/usr/bin/env bash
# Instructions a key of the built-in Tamil scheme (the keys of build/bench/engine_bench), counted
# by callgrind: repeatable where timings on a shared machine are not. Goal: under 700.
#
# usage: bench/engine_instructions.sh [--bench PATH] [--times N]
set -euo pipefail
cd "$(dirname "$0")/.."

bench=build/bench/engine_bench
times=200
while (($#)); do
  case $1 in
    --bench) bench=$2; shift 2 ;;
    --times) times=$2; shift 2 ;;
    -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: $0 [--bench PATH] [--times N]" >&2; exit 2 ;;
  esac
done
command -v valgrind >/dev/null || { echo "needs valgrind (Debian package 'valgrind')" >&2; exit 1; }
[[ -x $bench ]] || { echo "no $bench: build it first (cmake --build build --target engine_bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys=$(valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='*typeForCount*' \
  "$bench" --count-keys "$times" 2>"$work/log")
collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log")
awk -v c="$collected" -v k="$keys" 'BEGIN {
  printf "built-in Tamil scheme: %.0f instructions a key over %d keys (goal: under 700)\n", c / k, k }'
