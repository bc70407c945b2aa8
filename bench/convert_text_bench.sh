#!/usr/bin/env bash
# convert-text on 10 MB of Tamil built from the test data, read from a file and from a pipe: wall,
# user and system seconds (median of RUNS) and peak memory, as /usr/bin/time -v reports them, with
# the memory goal (under three times the input plus 20 MB) checked.
#
# "New text" is the test data's words in random order, many joined into compounds or given a case
# ending, so that most words are met a few times only; "prose" is the prose sample repeated. The
# legacy runs take the new text in what TSCII can write, with the C library's iconv beside them.
#
# usage: bench/convert_text_bench.sh [--tool PATH] [--vs OTHER_TOOL] [--runs N] [--instructions]
#   --vs runs a second convert-text (an older build, say) on the same inputs and checks that both
#   write the same bytes. The peers (glibc's iconv, ICU's uconv from icu-devtools) are skipped with
#   a note where they are not installed. --instructions counts instead, under callgrind (the same
#   count whatever the machine's load), the instructions of from-legacy "TSCII 1.7" on the 1 MB of
#   new text in TSCII bytes (below) and on a file of 4 bytes (the fixed start-up), with iconv's.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=build/tools/convert-text
other=
runs=5
instructions=
while (($#)); do
  case $1 in
    --instructions) instructions=1; shift ;;
    --tool) tool=$2; shift 2 ;;
    --vs) other=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: $0 [--tool PATH] [--vs OTHER_TOOL] [--runs N] [--instructions]" >&2; exit 2 ;;
  esac
done
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package 'time')" >&2; exit 1; }
[[ -x $tool ]] || { echo "no $tool: build it first (cmake --build build --target convert-text)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((10 * 1024 * 1024))
data=tests/support/tables

LC_ALL=C awk -v size="$size" 'BEGIN { srand(7); split("|கள்|இல்|க்கு|ை|ால்|ோடு|ுடன்|ம்|ாக|ையும்|களை", ending, "|") }
  !/^#/ && NF { words[n++] = $0 }
  END {
    while (bytes < size) {
      line = ""
      for (k = 8 + int(rand() * 9); k > 0; --k) {
        w = words[int(rand() * n)]
        if (rand() < 0.4) w = w words[int(rand() * n)]
        line = line (line == "" ? "" : " ") w ending[1 + int(rand() * 12)]
      }
      line = line substr(".,?", 1 + int(rand() * 4), 1)
      print line
      bytes += length(line) + 1
    }
  }' "$data/tamil-words.txt" >"$work/new-text.txt"
awk -v times=$((size / $(stat -c %s "$data/tamil-prose.txt") + 1)) '{ line[NR] = $0 }
  END { for (t = 0; t < times; ++t) for (i = 1; i <= NR; ++i) print line[i] }' "$data/tamil-prose.txt" >"$work/prose.txt"
"$tool" to-tanglish "$work/new-text.txt" >"$work/tanglish.txt"
# Text in what TSCII can write, as TSCII bytes and as UTF-8 that iconv writes back whole: iconv
# leaves out the rest, and a few of its readings it cannot write again, so it goes round until none.
tscii_of() { # UTF-8 file, TSCII file to write, UTF-8 file to write
  iconv -c -f UTF-8 -t TSCII "$1" >"$2" 2>/dev/null || true
  for ((round = 0; round < 4; ++round)); do
    iconv -f TSCII -t UTF-8 "$2" >"$3"
    iconv -f UTF-8 -t TSCII "$3" >/dev/null 2>&1 && return
    iconv -c -f UTF-8 -t TSCII "$3" >"$2" 2>/dev/null || true
  done
}
tscii_of "$work/new-text.txt" "$work/new-text.tscii" "$work/new-text-tscii.txt"
head -c $((1024 * 1024)) "$work/new-text.txt" | sed '$d' >"$work/new-1mb.txt"
tscii_of "$work/new-1mb.txt" "$work/new-1mb.tscii" "$work/new-1mb-tscii.txt"

if [[ -n $instructions ]]; then
  command -v valgrind >/dev/null || { echo "needs valgrind (Debian package 'valgrind')" >&2; exit 1; }
  printf 'abcd' >"$work/four.txt"
  count() { # the instructions of a command under callgrind
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*refs: *//p' | tr -d ,
  }
  bytes=$(stat -c %s "$work/new-1mb.tscii")
  for t in "$tool" $other iconv; do
    if [[ $t == iconv ]]; then
      whole=$(count iconv -f TSCII -t UTF-8 "$work/new-1mb.tscii")
      start=$(count iconv -f TSCII -t UTF-8 "$work/four.txt")
    else
      whole=$(count "$t" from-legacy "TSCII 1.7" "$work/new-1mb.tscii")
      start=$(count "$t" from-legacy "TSCII 1.7" "$work/four.txt")
    fi
    awk -v t="$t" -v w="$whole" -v s="$start" -v b="$bytes" 'BEGIN {
      printf "%s: %d bytes of TSCII in %.2f M instructions (%.0f a byte), start-up %.2f M\n",
             t, b, w / 1e6, w / b, s / 1e6 }'
  done
  [[ -z $other ]] || cmp -s <("$tool" from-legacy "TSCII 1.7" "$work/new-1mb.tscii") \
    <("$other" from-legacy "TSCII 1.7" "$work/new-1mb.tscii") || echo "the two tools wrote other text"
  exit 0
fi

# One line of figures: the medians of wall, user and system seconds, the system share, peak MB.
# The goal is taken from the size of `text`, which is standard input or the file named.
measure() {
  local label=$1 input=$2 text=$3
  shift 3
  for ((r = 0; r < runs; ++r)); do
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" <"$input" >"$work/out"
    cat "$work/time"
  done | awk -v label="$label" -v runs="$runs" -v input="$(stat -c %s "$text")" -v last="$work/last" '
    { wall[NR] = $1; user[NR] = $2; sys[NR] = $3; peak[NR] = $4 }
    function median(a,   i, j, t, m) {
      for (i = 1; i <= runs; ++i) for (j = i + 1; j <= runs; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((runs + 1) / 2)]
    }
    END {
      w = median(wall); u = median(user); s = median(sys); p = median(peak) / 1024
      goal = 3 * input / 1048576 + 20
      printf "%-44s wall %6.3f  user %6.3f  sys %6.3f (%2.0f%% of cpu)  peak %6.1f MB (goal < %.0f MB%s)\n",
             label, w, u, s, (u + s > 0 ? 100 * s / (u + s) : 0), p, goal, (p < goal ? "" : ", MISSED")
      print u + s, p > last
    }'
}

for t in "$tool" $other; do
  echo "$t"
  for mode in to-tanglish to-tanglish-keep-english; do
    for input in new-text prose; do
      measure "  $mode, $input, file" /dev/null "$work/$input.txt" "$t" "$mode" "$work/$input.txt"
      measure "  $mode, $input, pipe" "$work/$input.txt" "$work/$input.txt" "$t" "$mode"
    done
  done
  measure "  to-tamil, Tanglish of the new text, file" /dev/null "$work/tanglish.txt" "$t" to-tamil "$work/tanglish.txt"
  measure "  from-legacy TSCII 1.7, new text, file" /dev/null "$work/new-text.tscii" "$t" from-legacy "TSCII 1.7" "$work/new-text.tscii"
  measure "  to-legacy TSCII 1.7, new text, file" /dev/null "$work/new-text-tscii.txt" "$t" to-legacy "TSCII 1.7" "$work/new-text-tscii.txt"
done
# Whatever its line lengths, the text costs time and memory in proportion to its size: the new text
# as one line (its line breaks made spaces) of 5 and of 10 MB, which the tool cuts into parts where
# the conversion allows. The goal: 10 MB within 2.5 times the CPU seconds of 5 MB, and the memory
# goal above.
tr '\n' ' ' <"$work/new-text.txt" >"$work/line-10mb.txt"
head -c $((size / 2)) "$work/line-10mb.txt" | LC_ALL=C sed 's/ [^ ]*$//' >"$work/line-5mb.txt"
"$tool" to-tanglish "$work/line-10mb.txt" >"$work/tanglish-line-10mb.txt"
"$tool" to-tanglish "$work/line-5mb.txt" >"$work/tanglish-line-5mb.txt"
# The legacy modes' lines, from the text TSCII can write (its line breaks made spaces, repeated):
# TSCII bytes for from-legacy, the UTF-8 text for to-legacy.
one_line() { # text file, name of the lines to write (NAME5mb.txt and NAME10mb.txt)
  tr '\n' ' ' <"$1" >"$work/$2whole.txt"
  while (($(stat -c %s "$work/$2whole.txt") < size)); do
    cat "$work/$2whole.txt" "$work/$2whole.txt" >"$work/$2double.txt"
    mv "$work/$2double.txt" "$work/$2whole.txt"
  done
  head -c "$size" "$work/$2whole.txt" | LC_ALL=C sed 's/ [^ ]*$//' >"$work/${2}10mb.txt"
  head -c $((size / 2)) "$work/$2whole.txt" | LC_ALL=C sed 's/ [^ ]*$//' >"$work/${2}5mb.txt"
}
one_line "$work/new-text.tscii" tscii-line-
one_line "$work/new-text-tscii.txt" tscii-text-line-
linear() { # label, then the command without its file; the file's name is line-5mb or line-10mb
  local label=$1 half whole
  shift
  measure "  $label, one line of 5 MB" /dev/null "$work/${1}5mb.txt" "${@:2}" "$work/${1}5mb.txt"
  read -r half _ <"$work/last"
  measure "  $label, one line of 10 MB" /dev/null "$work/${1}10mb.txt" "${@:2}" "$work/${1}10mb.txt"
  read -r whole _ <"$work/last"
  awk -v h="$half" -v w="$whole" 'BEGIN { r = h > 0 ? w / h : 0
    printf "  %-42s 10 MB costs %.2f times 5 MB (goal < 2.5%s)\n", "", r, (r < 2.5 ? "" : ", MISSED") }'
}
for t in "$tool" $other; do
  echo "$t, one long line"
  linear to-tanglish line- "$t" to-tanglish
  linear to-tanglish-keep-english line- "$t" to-tanglish-keep-english
  linear "to-tamil, Tanglish" tanglish-line- "$t" to-tamil
  linear "from-legacy TSCII 1.7" tscii-line- "$t" from-legacy "TSCII 1.7"
  linear "to-legacy TSCII 1.7" tscii-text-line- "$t" to-legacy "TSCII 1.7"
done

echo "iconv (the C library's TSCII converter) on the same files"
measure "  iconv -f TSCII -t UTF-8, new text, file" /dev/null "$work/new-text.tscii" iconv -f TSCII -t UTF-8 "$work/new-text.tscii"
measure "  iconv -f UTF-8 -t TSCII, new text, file" /dev/null "$work/new-text-tscii.txt" iconv -f UTF-8 -t TSCII "$work/new-text-tscii.txt"

# Beside a peer on 1 MB of the new text: each mode and its peer run in turn, RUNS times five runs
# each, on the same file; medians of wall and of user plus system seconds for five runs, and how
# many times faster ours is (by CPU seconds, which the load of a shared machine disturbs less than
# wall time).
medians() { # file of "wall user system" lines -> "wall cpu" medians
  awk -v runs="$runs" '{ w[NR] = $1; c[NR] = $2 + $3 }
    function median(a,   i, j, t) {
      for (i = 1; i <= runs; ++i) for (j = i + 1; j <= runs; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((runs + 1) / 2)]
    }
    END { printf "%.3f %.3f\n", median(w), median(c) }' "$1"
}
beside() { # label, goal (times faster), then our command, "--", the peer's command
  local label=$1 goal=$2
  shift 2
  local ours=() peer=()
  while [[ $1 != -- ]]; do ours+=("$1"); shift; done
  shift
  peer=("$@")
  if ! command -v "${peer[0]}" >/dev/null; then
    echo "  $label: peer ${peer[0]} not installed, skipped"
    return
  fi
  : >"$work/ours.times"
  : >"$work/peer.times"
  # Five runs to a figure: a run of 1 MB takes a few hundredths of a second, the times' resolution.
  local TIMEFORMAT='%R %U %S' k
  for ((r = 0; r < runs; ++r)); do
    { time (for ((k = 0; k < 5; ++k)); do "${ours[@]}" >/dev/null; done); } 2>>"$work/ours.times"
    { time (for ((k = 0; k < 5; ++k)); do "${peer[@]}" >/dev/null; done); } 2>>"$work/peer.times"
  done
  read -r ow oc < <(medians "$work/ours.times")
  read -r pw pc < <(medians "$work/peer.times")
  awk -v l="$label" -v ow="$ow" -v oc="$oc" -v pw="$pw" -v pc="$pc" -v g="$goal" 'BEGIN {
    r = oc > 0 ? pc / oc : 0
    printf "  %-42s ours wall %.3f cpu %.3f   peer wall %.3f cpu %.3f   %.2fx (goal %sx%s)\n",
           l, ow, oc, pw, pc, r, g, (r >= g ? "" : ", MISSED") }'
}
echo "1 MB of new text beside the peers (ours first, then the peer)"
beside "from-legacy TSCII 1.7 / iconv -f TSCII" 0.5 "$tool" from-legacy "TSCII 1.7" "$work/new-1mb.tscii" -- \
  iconv -f TSCII -t UTF-8 "$work/new-1mb.tscii"
beside "to-legacy TSCII 1.7 / iconv -t TSCII" 0.5 "$tool" to-legacy "TSCII 1.7" "$work/new-1mb-tscii.txt" -- \
  iconv -f UTF-8 -t TSCII "$work/new-1mb-tscii.txt"
beside "reverse-transliterate / uconv Tamil-Latin" 3 "$tool" reverse-transliterate "$work/new-1mb.txt" -- \
  uconv -x Tamil-Latin "$work/new-1mb.txt"
beside "to-tanglish / uconv Tamil-Latin" 4 "$tool" to-tanglish "$work/new-1mb.txt" -- \
  uconv -x Tamil-Latin "$work/new-1mb.txt"
measure "  reverse-transliterate, 1 MB new text, file" /dev/null "$work/new-1mb.txt" "$tool" reverse-transliterate "$work/new-1mb.txt"

if [[ -n $other ]]; then
  for mode in to-tamil to-tanglish to-tanglish-keep-english; do
    for input in new-text prose tanglish; do
      cmp -s <("$tool" "$mode" "$work/$input.txt") <("$other" "$mode" "$work/$input.txt") ||
        echo "DIFFERENT OUTPUT: $mode on $input" >&2
    done
  done
fi
