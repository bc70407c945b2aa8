#!/usr/bin/env bash
# Words whose two-part vowel sign (Tamil கொ, Malayalam കൊ: a character with a canonical
# decomposition) a later key changes, typed by xdotool through build/tools/typing-main into a GTK 3
# text view and into Tk's text box on a private Xvfb: the text must be the engine's in both. GTK's
# Backspace after such a sign takes the consonant too, Tk's only the sign. The keys go slowly (80 ms
# a key), so a wrong word shows the erasing, not the speed. Tamil through the built-in LFK (Print
# then 1), Malayalam through the shipped map LFK (Print then 8: the floater's row). Then Backspace and
# the caret keys after such a sign.
#
# usage: tests/typing/x11/two_part_letters_in_toolkits.sh [--build DIR] [--apps "gtk tk"]
# Ends with status 77 (skipped) where a program it needs is missing. KEEP_WORK=1 keeps the work
# folder (the program's output, the texts) and names it.
set -Eeuo pipefail
trap 'echo "$0: line $LINENO failed: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../.."
source tests/support/private_xvfb.sh

build=build
apps="gtk tk"
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --apps) apps=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--apps \"gtk tk\"]" >&2; exit 2 ;;
  esac
done
[[ -x $build/tools/typing-main ]] || { echo "no $build/tools/typing-main: build it first" >&2; exit 1; }
for c in Xvfb xdotool wish; do
  command -v "$c" >/dev/null || { echo "skipped: needs $c (scripts/setup installs it)"; exit 77; }
done
# Debian's own python, where python3-gi lives.
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null; then
  echo "skipped: needs python3-gi and gir1.2-gtk-3.0 (scripts/setup installs them)"
  exit 77
fi

tamil_keys="koodam maSvoothu pooNool kOvil kauvai moonRu pO "
tamil_want="கூடம் மஸ்வூது பூணூல் கோவில் கௌவை மூன்று போ "
malayalam_keys="kouthukam pouran kOvil "
malayalam_want="കൗഥുകമ് പൗരന് കോവില് "

work=$(mktemp -d)
pids=()
# Keeps the run's status: a process ended here would give its own.
cleanup() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true; done
  if [[ -n ${KEEP_WORK:-} ]]; then echo "kept $work"; else rm -rf "$work"; fi
  exit "$status"
}
trap cleanup EXIT

wrong=0
# The program reads the data folder one up from its own folder: a copy for each run.
run() {
  local app=$1 dir=$work/$1
  mkdir -p "$dir/prog/tools" "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  cp "$build/tools/typing-main" "$dir/prog/tools/"
  cp -r data/Rizu "$dir/prog/Rizu"
  start_private_xvfb "$dir" -nolisten tcp -screen 0 1280x1024x24 || { echo "Xvfb did not start" >&2; return 1; }
  pids+=("$xvfb_pid")
  export DISPLAY=$xvfb_display
  local out=$dir/out.txt
  if [[ $app == gtk ]]; then
    /usr/bin/python3 "$here/gtk_text_view.py" letters-target "$out" >"$dir/client.txt" 2>&1 &
  else
    cat >"$dir/tk.tcl" <<TCL
wm title . letters-target
text .t -width 80 -height 20
pack .t
focus -force .t
bind .t <Escape> {set f [open {$out} w]; fconfigure \$f -encoding utf-8; puts -nonewline \$f [.t get 1.0 end-1c]; close \$f; break}
TCL
    wish "$dir/tk.tcl" >"$dir/client.txt" 2>&1 &
  fi
  pids+=("$!")
  local target
  target=$(timeout 30 xdotool search --sync --onlyvisible --name '^letters-target$' | head -1)
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/run QT_QPA_PLATFORM=xcb "$dir/prog/tools/typing-main" \
    >"$dir/typing-main.txt" 2>&1 &
  local main=$!
  pids+=("$main")
  timeout 30 xdotool search --sync --name '^Korvel\+\+ \(anbe sivam\)' >/dev/null
  sleep 2
  xdotool windowfocus --sync "$target"
  choose() {
    xdotool key Print
    sleep 0.5
    xdotool key "$1"
    sleep 1
  }
  # The program may fall behind the keys: the application writes its text at each Escape, asked
  # again until the text is what is wanted or 20 seconds have gone.
  await_text() {
    for _ in $(seq 20); do
      sleep 1
      rm -f "$out"
      xdotool key Escape
      for _ in $(seq 20); do [[ -e $out ]] && break; sleep 0.1; done
      if [[ -e $out && $(<"$out") == "$1" ]]; then return 0; fi
    done
  }
  choose 1
  xdotool type --delay 80 "$tamil_keys"
  await_text "$tamil_want"
  choose 8
  xdotool type --delay 80 "$malayalam_keys"
  local want=$tamil_want$malayalam_want
  await_text "$want"
  # Backspace, the caret keys and Home/End find the letter composed: Backspace takes what the
  # toolkit's own Backspace takes of கொ (GTK the whole letter, Tk the sign), never its second part.
  choose 1
  xdotool type --delay 80 "ko"
  xdotool key --delay 80 BackSpace
  xdotool type --delay 80 " po"
  xdotool key --delay 80 Left Right
  xdotool type --delay 80 " mo"
  xdotool key --delay 80 Home End
  xdotool type --delay 80 " "
  if [[ $app == gtk ]]; then want+=" பொ மொ "; else want+="க பொ மொ "; fi
  await_text "$want"
  if ! kill "$main" 2>/dev/null; then
    local status=0
    wait "$main" || status=$?
    echo "$app: typing-main had ended (status $status) before the typing was done:"
    grep -v 'OpenType support missing' "$dir/typing-main.txt" | tail -n 5 || true
  fi
  /usr/bin/python3 - "$app" "$out" "$want" <<'PY' || wrong=1
import sys
app, out, want = sys.argv[1:]
try:
    got = open(out, encoding='utf-8').read()
except OSError:
    got = '(nothing written)'
if got == want:
    print(f'{app}: every word right')
    sys.exit(0)
print(f'{app}: wanted {want!r}')
print(f'{" " * len(app)}  got    {got!r}')
for g, w in zip(got.split(), want.split()):
    if g != w:
        print(f'  {w} came as {g} ({" ".join("%04X" % ord(c) for c in g)})')
sys.exit(1)
PY
}

for app in $apps; do
  run "$app"
done
exit $wrong
