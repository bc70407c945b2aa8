#!/usr/bin/env bash
# Real Tamil words typed fast through build/tools/typing-main into other programs: 1,000 words of
# the aspell Tamil list, spelled in Tanglish by convert-text's reverse transliteration, typed by
# xdotool at DELAY ms a key, PER_LINE words a line (a space between two, Return after the last; 0:
# one line), into Tk's text box (wish) and into an xterm (running cat in raw mode) on a private
# Xvfb, with the built-in Tamil LFK chosen by Print Screen then 1, while BUSY processes keep the
# cores busy (--busy-per-core: that many a core). Prints how many words and lines arrived right
# against what type-keys gives for the same keys (goal: every one); with --check it ends with
# status 1 unless every word and line of every application is right (a test runs it so). --build
# names the build folder (build/). --language LANG types the same keys through the shipped map LFK of
# another language (Hindi, Telugu, ...: its row in the floater chosen after Print).
#
# usage: bench/typing_burst_bench.sh [--words N] [--delay MS] [--per-line N] [--busy N | --busy-per-core N]
#                                    [--apps "tk xterm"] [--build DIR] [--language LANG] [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

words=1000
delay=5
per_line=10
busy=0
apps="tk xterm"
build=build
check=false
language=
while (($#)); do
  case $1 in
    --words) words=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --per-line) per_line=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --busy-per-core) busy=$(($2 * $(nproc))); shift 2 ;;
    --apps) apps=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --language) language=$2; shift 2 ;;
    --check) check=true; shift ;;
    *)
      echo "usage: $0 [--words N] [--delay MS] [--per-line N] [--busy N | --busy-per-core N] [--apps \"tk xterm\"] [--build DIR] [--check]" >&2
      exit 2 ;;
  esac
done
for t in typing-main convert-text type-keys; do
  [[ -x $build/tools/$t ]] || { echo "no $build/tools/$t: build it first" >&2; exit 1; }
done
for c in Xvfb xdotool wish xterm precat python3; do
  command -v "$c" >/dev/null || { echo "needs $c (scripts/setup installs it)" >&2; exit 1; }
done
[[ -f /usr/share/aspell/ta.cwl.gz ]] || { echo "needs the aspell Tamil list (aspell-ta)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Words spread over the list; only those spelled with letters alone, as an auto-typer types them.
gzip -dc /usr/share/aspell/ta.cwl.gz | precat | python3 -c "
import sys
w = sys.stdin.read().split()
n = $words * 2
print('\n'.join(w[::len(w) // n + 1][:n]))" >"$work/tamil.txt"
"$build/tools/convert-text" reverse-transliterate "$work/tamil.txt" | tr -d '\r' |
  grep -E '^[A-Za-z]+$' | head -n "$words" >"$work/keys.txt" || true
# The floater's rows after Print: the built-in Tamil LFK first, then the shipped LFKs.
maps="data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls"
case $language in
  "") row=1; type_keys=() ;;
  Hindi) row=4 ;;
  Telugu) row=6 ;;
  Kannada) row=7 ;;
  Malayalam) row=8 ;;
  *) echo "no floater row known for $language" >&2; exit 2 ;;
esac
[[ -n $language ]] && type_keys=(--map "$maps/KorvelPlus-$language-Unicode-KavirelPhonetic.xml")
"$build/tools/type-keys" "${type_keys[@]}" <"$work/keys.txt" >"$work/expected.txt"
# The keys and the text they should give: a space between two words of a line, Return after its last.
python3 - "$per_line" "$work/keys.txt" "$work/expected.txt" "$work/keys.cr" "$work/expected.lines" <<'EOF'
import sys
per_line, keys, expected, keys_out, expected_out = int(sys.argv[1]), *sys.argv[2:]
k = open(keys).read().split()
e = open(expected, encoding='utf-8').read().split('\n')[:len(k)]
ends = [('\r' if per_line and (i + 1) % per_line == 0 else ' ') for i in range(len(k))]
open(keys_out, 'w').write(''.join(w + s for w, s in zip(k, ends)))
open(expected_out, 'w', encoding='utf-8').write(''.join(w + ('\n' if s == '\r' else s) for w, s in zip(e, ends)))
EOF

# The program reads the data folder one up from its own folder: a copy for each run.
run() {
  local app=$1 dir=$work/$1
  mkdir -p "$dir/prog/tools" "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  cp "$build/tools/typing-main" "$dir/prog/tools/"
  cp -r data/Rizu "$dir/prog/Rizu"
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  local xvfb=$!
  pids+=("$xvfb")
  local display
  read -r -t 60 display <&"$fd" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$display
  if [[ $app == xterm ]]; then
    LC_ALL=C.UTF-8 xterm -T burst-target -u8 -e sh -c "stty raw -echo; exec cat >'$dir/out.raw'" \
      >/dev/null 2>&1 &
  else
    cat >"$dir/tk.tcl" <<EOF
wm title . burst-target
text .t -width 80 -height 20
pack .t
focus -force .t
bind .t <Escape> {set f [open {$dir/out.txt} w]; fconfigure \$f -encoding utf-8; puts -nonewline \$f [.t get 1.0 end-1c]; close \$f; exit}
EOF
    wish "$dir/tk.tcl" >/dev/null 2>&1 &
  fi
  local target=$!
  pids+=("$target")
  sleep 1.5
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/run QT_QPA_PLATFORM=xcb "$dir/prog/tools/typing-main" \
    >"$dir/typing-main.txt" 2>&1 &
  local main=$!
  pids+=("$main")
  sleep 5
  xdotool windowfocus --sync "$(xdotool search --name '^burst-target$' | head -1)"
  xdotool key Print
  sleep 0.3
  xdotool key "$row"
  sleep 0.5
  local busy_pids=()
  for ((i = 0; i < busy; i++)); do
    (while :; do :; done) &
    busy_pids+=($!)
  done
  local start=$SECONDS
  xdotool type --delay "$delay" --file "$work/keys.cr"
  local took=$((SECONDS - start))
  sleep 3
  if ((${#busy_pids[@]})); then kill "${busy_pids[@]}" 2>/dev/null || true; fi
  sleep 3
  if ! kill "$main" 2>/dev/null; then
    local status=0
    wait "$main" || status=$?
    echo "$app: typing-main had ended (status $status) before the typing was done:" >&2
    grep -v 'OpenType support missing' "$dir/typing-main.txt" | tail -n 5 >&2 || true
  fi
  wait "$main" 2>/dev/null || true
  if [[ $app == xterm ]]; then
    xdotool key ctrl+d
    sleep 0.5
    kill "$target" 2>/dev/null || true
  else
    xdotool key Escape
    sleep 1
  fi
  wait "$target" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  python3 - "$app" "$dir" "$work/expected.lines" "$took" <<'EOF'
import re, sys
app, folder, expected, took = sys.argv[1:]
if app == 'xterm':
    text = []
    for ch in open(folder + '/out.raw', 'rb').read().decode('utf-8', 'replace'):
        if ch in '\x7f\x08':
            if text:
                text.pop()
        elif ch != '\x04':
            text.append('\n' if ch == '\r' else ch)
    got_text = ''.join(text)
else:
    got_text = open(folder + '/out.txt', encoding='utf-8').read()
want_text = open(expected, encoding='utf-8').read()
got, want = re.split('[ \n]', got_text), re.split('[ \n]', want_text)[:-1]
right = sum(1 for g, w in zip(got, want) if g == w)
lines = sum(1 for a, b in zip(got_text.split('\n'), want_text.split('\n')[:-1]) if a == b)
print(f'{app}: {right} of {len(want)} words right, {lines} of {want_text.count(chr(10))} lines whole '
      f'({took} s of typing)')
if got_text != want_text:
    open(folder + '/../wrong', 'a').write(app + '\n')
    at = next((i for i, (g, w) in enumerate(zip(got_text, want_text)) if g != w), min(len(got_text), len(want_text)))
    print(f'  the text parts at character {at} of {len(want_text)}: got {got_text[at:at + 40]!r}, '
          f'wanted {want_text[at:at + 40]!r}')
wrong = [(i, g, w) for i, (g, w) in enumerate(zip(got, want)) if g != w]
for i, g, w in wrong[:5]:
    print(f'  word {i + 1}: wanted {w!r}, got {g!r}')
EOF
}

for app in $apps; do
  run "$app"
done
if $check && [[ -s $work/wrong ]]; then
  echo "not every word and line arrived right in: $(tr '\n' ' ' <"$work/wrong")" >&2
  exit 1
fi
