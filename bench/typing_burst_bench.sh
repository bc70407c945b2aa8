#!/usr/bin/env bash
# Real Tamil words typed fast through build/tools/typing-main into other programs, as a user feels
# it: words of the aspell Tamil list, spelled in Tanglish by convert-text's reverse transliteration
# (or the words of --words-from FILE, separated by blanks: digits and signs as well as letters; a
# path from the source folder),
# typed by xdotool at DELAY ms a key, PER_LINE words a line (a space between two, Return after the
# last; 0: one line), on a private Xvfb (no window manager unless --wm openbox), while BUSY
# processes keep the cores busy (--busy-per-core: that many a core). Each language's LFK is chosen
# by Print Screen then its row's number in the floater (Tamil: the built-in LFK; the others: their
# shipped map LFKs, typing the same keys); after --pause S seconds one letter and a space are typed
# (the first press), then the burst.
#
# What came before (the shapes a typist meets outside a fresh start): --typed-before types into the
# application (and erases) before typing-main starts, so its toolkit has read the keyboard map
# before the program changed it; --before LANG chooses LANG's LFK first and types a word in it
# (kept in the text) before the LFK under test; --setxkbmap "ARGS" runs setxkbmap ARGS (a new
# keyboard map, as a desktop writes one when a keyboard is plugged in) while typing-main runs,
# before the LFK is chosen, and --lock-group N then locks group N (a layout switcher's);
# --take-slot has another client (xmodmap) write F13 on the highest key code typing-main types on,
# then chooses the LFK again; --take-slot-during "S..." does so S seconds into the burst, once for
# each S (the LFK not chosen again). --off chooses no LFK (typing stays off: the keys arrive as
# typed), for the same figures without the program's keys. --device types every key (the LFK's
# choice, the first press, the burst) through the X server's own keyboard device, as a physical
# keyboard's keys arrive (kavirel-x11-device-keys), where xdotool types through XTest's (and reads
# the group and locks its key's around each key).
# --linefeed ends each line with a line feed, as in a text file of lines (xdotool types it with the
# Linefeed key; by default a carriage return, which it types with Return). --switches "LANG..." goes
# through those LFKs in one session instead: each chosen in turn, its letter and space and the burst
# typed after --pause S, the changes of the key map counted while the text its keys make arrives.
# Besides the languages' map LFKs: TSCII and TAM, the legacy-font Tamil LFKs (their font's
# characters, as type-keys --lfk types them).
#
# --rollover "D..." types, in place of the burst, --trials N (10) times for each D: the key of "a",
# Ctrl pressed D ms after it, both let go, a space (through XTest); and says how many of the letters
# arrived (a letter whose output the application reads after the Ctrl press is taken as Ctrl and
# the letter).
#
# The Tk client counts the key events it reads (presses and releases): the RESULT line gives them
# per key typed (events_per_key), what a slow client pays for the program's keys.
#
# The applications (--apps): tk (Tk's text box in wish; --slow-ms N binds each key to N ms of work),
# xterm (its program reading the terminal in raw mode), gtk (a Gtk 3 TextView), tkfile (a tkinter
# Text that writes its whole text to a file at every change: a slow client). Each logs the time of
# every change of its text and the word ends it holds then; a watcher client (kavirel-x11-map-watch)
# logs every change of the key map, every request of a client that reads it and every key press a
# client types through XTest.
#
# Prints, per language and application: the words and whole lines that arrived as type-keys types
# the same keys (goal: all), the changes of the key map from the burst's first key to its end, the
# time from the last key sent to the last change of the text (finish), the time from the first
# press's key to its letter in the text (first), and a machine-readable line:
#   RESULT app=tk lang=Hindi words=250/250 lines=25/25 remaps=0 map_reads=0 finish_ms=40 first_ms=12
#     lag_ms=9 answer_lag_ms=3 probe=right
# (map_reads: the clients' reads of the keyboard map from the burst's first key to its end, each a
# round trip of the whole map or part of it; lag_ms: the longest time from a word end's key to its
# word end in the text, answer_lag_ms from a space's key to the program's key for it). With --check it ends with status 1 unless every word
# and line of every run is right, and no run has more map changes, more map reads, a later finish
# or a slower first press than --max-remaps, --max-map-reads, --max-finish-ms and --max-first-ms
# allow (tests run it so). --build names the build folder (build/); --keep keeps
# the runs' files (the clients' logs, the watcher's, typing-main's output).
#
# usage: bench/typing_burst_bench.sh [--words N] [--words-from FILE] [--delay MS] [--per-line N] [--busy N | --busy-per-core N]
#          [--apps "tk xterm gtk tkfile"] [--language "Tamil Hindi ..."] [--slow-ms N] [--pause S]
#          [--wm openbox] [--build DIR] [--keep] [--check] [--max-remaps N] [--max-finish-ms N] [--max-first-ms N]
#          [--typed-before] [--before LANG] [--setxkbmap "ARGS"] [--lock-group N] [--take-slot]
#          [--take-slot-during "S..."] [--off] [--device] [--max-map-reads N] [--linefeed]
#          [--rollover "D..."] [--trials N] [--switches "LANG..."]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/private_xvfb.sh

words=1000
words_from=
delay=5
per_line=10
busy=0
apps="tk xterm"
build=build
check=false
keep=false
languages=Tamil
slow_ms=0
pause=1
wm=
max_remaps=
max_finish_ms=
max_first_ms=
max_map_reads=
device=false
typed_before=false
before=
setxkbmap_args=
lock_group=
take_slot=false
take_during=
rollover=
trials=10
off=false
line_end=return
switches=
helper=bench/typing_burst_helper.py
# The clients need Debian's python (its gi and tkinter modules), whatever python3 is first on PATH.
py=/usr/bin/python3
[[ -x $py ]] || py=python3
# The floater's rows after Print: the built-in Tamil LFK first, then the shipped LFKs in the master
# list's order (Tamil TSCII, Tamil Unicode, Hindi, Sanskrit, ...; see its LFKs tab).
declare -A row_of=([Tamil]=1 [TSCII]=2 [Hindi]=4 [Sanskrit]=5 [Telugu]=6 [Kannada]=7 [Malayalam]=8
  [Marathi]=9 [Konkani]=10 [Gujarati]=11 [Bengali]=12 [Punjabi]=13 [TAM]=16)
maps="data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls"

usage() {
  sed -n 's/^# usage: /usage: /p; s/^#          /         /p' "$0" >&2
  exit 2
}

parse_options() {
  while (($#)); do
    case $1 in
      --words) words=$2; shift 2 ;;
      --words-from) words_from=$2; shift 2 ;;
      --delay) delay=$2; shift 2 ;;
      --per-line) per_line=$2; shift 2 ;;
      --busy) busy=$2; shift 2 ;;
      --busy-per-core) busy=$(($2 * $(nproc))); shift 2 ;;
      --apps) apps=$2; shift 2 ;;
      --build) build=$2; shift 2 ;;
      --language | --languages) languages=${2//,/ }; shift 2 ;;
      --slow-ms) slow_ms=$2; shift 2 ;;
      --pause) pause=$2; shift 2 ;;
      --wm) wm=$2; shift 2 ;;
      --check) check=true; shift ;;
      --keep) keep=true; shift ;;
      --max-remaps) max_remaps=$2; shift 2 ;;
      --max-finish-ms) max_finish_ms=$2; shift 2 ;;
      --max-first-ms) max_first_ms=$2; shift 2 ;;
      --typed-before) typed_before=true; shift ;;
      --before) before=$2; shift 2 ;;
      --setxkbmap) setxkbmap_args=$2; shift 2 ;;
      --lock-group) lock_group=$2; shift 2 ;;
      --take-slot) take_slot=true; shift ;;
      --take-slot-during) take_during=$2; shift 2 ;;
      --rollover) rollover=$2; shift 2 ;;
      --trials) trials=$2; shift 2 ;;
      --off) off=true; shift ;;
      --device) device=true; shift ;;
      --max-map-reads) max_map_reads=$2; shift 2 ;;
      --linefeed) line_end=linefeed; shift ;;
      --switches) switches=${2//,/ }; shift 2 ;;
      -h | --help) sed -n 's/^# usage: /usage: /p; s/^#          /         /p' "$0"; exit 0 ;;
      *) usage ;;
    esac
  done
  local app lang
  for app in $apps; do
    [[ $app =~ ^(tk|xterm|gtk|tkfile)$ ]] || { echo "no application $app (tk, xterm, gtk, tkfile)" >&2; exit 2; }
  done
  for lang in $languages $switches; do
    [[ -n ${row_of[$lang]:-} ]] || { echo "no floater row known for $lang" >&2; exit 2; }
  done
  [[ -z $wm || $wm == openbox ]] || { echo "--wm takes openbox" >&2; exit 2; }
  [[ -z $before || -n ${row_of[$before]:-} ]] || { echo "no floater row known for $before" >&2; exit 2; }
}

check_tools() {
  local t c
  for t in tools/typing-main tools/convert-text tools/type-keys tests/platform/x11/kavirel-x11-map-watch \
    tests/platform/x11/kavirel-x11-device-keys; do
    [[ -x $build/$t ]] || { echo "no $build/$t: build it first" >&2; exit 1; }
  done
  local extra=()
  [[ -n $setxkbmap_args ]] && extra+=(setxkbmap)
  [[ -n $wm ]] && extra+=(xprop)
  for c in Xvfb xdotool xmodmap wish xterm precat python3 $wm "${extra[@]}"; do
    command -v "$c" >/dev/null || { echo "needs $c (scripts/setup installs it)" >&2; exit 1; }
  done
  [[ -n $words_from || -f /usr/share/aspell/ta.cwl.gz ]] || { echo "needs the aspell Tamil list (aspell-ta)" >&2; exit 1; }
  if [[ " $apps " == *" gtk "* ]] && ! $py -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null; then
    echo "needs python3-gi and gir1.2-gtk-3.0 (scripts/setup installs them)" >&2
    exit 1
  fi
  if [[ " $apps " == *" tkfile "* ]] && ! $py -c 'import tkinter' 2>/dev/null; then
    echo "needs python3-tk (scripts/setup installs it)" >&2
    exit 1
  fi
}

# Words spread over the list; only those spelled with letters alone, as an auto-typer types them.
# (With --words-from, that file's words as they are.) The first press's word ("a") comes first.
make_words() {
  if [[ -n $words_from ]]; then
    tr -s ' \t' '\n\n' <"$words_from" | grep -v '^$' | head -n "$words" >"$work/keys.txt" || true
    { echo a; cat "$work/keys.txt"; } >"$work/probe-and-keys.txt"
    return
  fi
  gzip -dc /usr/share/aspell/ta.cwl.gz | precat | python3 -c "
import sys
w = sys.stdin.read().split()
n = $words * 2
print('\n'.join(w[::len(w) // n + 1][:n]))" >"$work/tamil.txt"
  "$build/tools/convert-text" reverse-transliterate "$work/tamil.txt" | tr -d '\r' |
    grep -E '^[A-Za-z]+$' | head -n "$words" >"$work/keys.txt" || true
  { echo a; cat "$work/keys.txt"; } >"$work/probe-and-keys.txt"
}

# How type-keys types as LANG's LFK (the caller's type_keys): the built-in Tamil LFK, a legacy-font
# one or a map.
type_keys_of() {
  case $1 in
    Tamil) type_keys=() ;;
    TSCII | TAM) type_keys=(--silent-h --lfk "Tamil-$1-PhoneticTransliteration") ;;
    *) type_keys=(--map "$maps/KorvelPlus-$1-Unicode-KavirelPhonetic.xml") ;;
  esac
}

# The keys of the burst and the text they give in LANG: $work/LANG.{keys,expected,probe}.
prepare_language() {
  local lang=$1 type_keys=()
  type_keys_of "$lang"
  "$build/tools/type-keys" "${type_keys[@]}" <"$work/probe-and-keys.txt" >"$work/$lang.typed"
  python3 $helper inputs "$per_line" "$line_end" "$work/keys.txt" "$work/$lang.typed" \
    "$work/$lang.keys" "$work/$lang.expected" "$work/$lang.probe"
}

# The word typed in --before's LFK and the text it gives: $work/before.{keys,text}.
prepare_before() {
  local type_keys=()
  type_keys_of "$before"
  echo "namaskaaram" >"$work/before.keys"
  "$build/tools/type-keys" "${type_keys[@]}" <"$work/before.keys" | tr -d '\r\n' >"$work/before.text"
  printf ' ' >>"$work/before.text"
}

# The highest key code that holds a Unicode character (typing-main's slots take the highest spare
# codes) given to F13 by another client.
take_a_slot() {
  local code
  code=$(xmodmap -pke | awk '$4 ~ /^U[0-9A-F]+$/ {c = $2} END {print c}')
  [[ -n $code ]] || { echo "no key code with a character found" >&2; return 1; }
  xmodmap -e "keycode $code = F13"
  echo "$code" >>"$dir/taken-code"
}

now() { $py -c 'import time; print(f"{time.monotonic():.6f}")'; }

# The commands that press the keys named (keysym names) and that type a file's text at DELAY ms a
# key: xdotool's, through XTest's device, or with --device the server's own keyboard device's.
set_typists() {
  if $device; then
    local keys=$build/tests/platform/x11/kavirel-x11-device-keys
    press_keys=("$keys" "$DISPLAY" 12 --key)
    type_file=("$keys" "$DISPLAY" "$delay" --file)
  else
    press_keys=(xdotool key)
    type_file=(xdotool type --delay "$delay" --file)
  fi
}

start_display() {
  start_private_xvfb "$dir" -nolisten tcp -screen 0 1280x1024x24 || { echo "Xvfb did not start" >&2; return 1; }
  pids+=("$xvfb_pid")
  export DISPLAY=$xvfb_display
  set_typists
  if [[ -n $wm ]]; then
    # Openbox's own configuration binds Print (to a screenshot program), which chooses the LFK here.
    mkdir -p "$dir/home/.config/openbox"
    sed '/<keybind key="Print">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$dir/home/.config/openbox/rc.xml"
    HOME=$dir/home $wm >/dev/null 2>&1 &
    pids+=($!)
    wait_window_manager 30 || { echo "$wm did not start" >&2; return 1; }
  fi
  "$build/tests/platform/x11/kavirel-x11-map-watch" "$DISPLAY" >"$dir/map-watch.txt" &
  pids+=($!)
}

# Tk's text box: every change's CLOCK_REALTIME (Tcl has no other clock) and the word ends its text
# holds logged after the Text class binding has made it; with --slow-ms, each key's handling
# delayed by that much work.
write_tk_client() {
  cat <<EOF
wm title . burst-target
text .t -width 80 -height 20
pack .t
focus -force .t
set log [open {$dir/times} w]
bindtags .t {.t Text after-key . all}
bind after-key <KeyPress> {if {[.t edit modified]} {.t edit modified 0; puts \$log "[clock microseconds] [regexp -all {[ \n]} [.t get 1.0 end-1c]]"; flush \$log}}
set events 0
bind all <KeyPress> {incr ::events}
bind all <KeyRelease> {incr ::events}
bind .t <Escape> {set f [open {$dir/out.txt} w]; fconfigure \$f -encoding utf-8; puts -nonewline \$f [.t get 1.0 end-1c]; close \$f; set f [open {$dir/events} w]; puts \$f \$::events; close \$f; exit}
EOF
  ((slow_ms > 0)) && echo "bind .t <KeyPress> {after $slow_ms}"
  true
}

start_client() {
  case $app in
    tk)
      write_tk_client >"$dir/tk.tcl"
      wish "$dir/tk.tcl" >/dev/null 2>&1 & ;;
    xterm)
      LC_ALL=C.UTF-8 xterm -T burst-target -u8 -e $py $helper tty "$dir/out.raw" "$dir/times" >/dev/null 2>&1 & ;;
    gtk)
      NO_AT_BRIDGE=1 GDK_BACKEND=x11 $py $helper gtk "$dir/out.txt" "$dir/times" >"$dir/client.txt" 2>&1 & ;;
    tkfile)
      $py $helper tkfile "$dir/out.txt" "$dir/times" >"$dir/client.txt" 2>&1 & ;;
  esac
  client=$!
  pids+=("$client")
}

# Waits (at most 1 minute) until the client's window shows, and a moment for it to take the focus.
wait_client_shown() {
  local tenths=600
  until xdotool search --onlyvisible --name '^burst-target$' >/dev/null 2>&1; do
    if ((tenths-- <= 0)) || ! kill -0 "$client" 2>/dev/null; then
      echo "$app: the client showed no window" >&2
      return 1
    fi
    sleep 0.1
  done
  sleep 0.3
}

# The program reads the data folder one up from its own folder: a copy for each run.
start_typing_main() {
  mkdir -p "$dir/prog/tools"
  cp "$build/tools/typing-main" "$dir/prog/tools/"
  cp -r data/Rizu "$dir/prog/Rizu"
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/run QT_QPA_PLATFORM=xcb "$dir/prog/tools/typing-main" \
    >"$dir/typing-main.txt" 2>&1 &
  main=$!
  pids+=("$main")
}

# Waits (at most 2 minutes) until typing-main shows its main window, as a user waits for it before
# pressing a key: its keyboard hooks and LFK-select keys are in place by then, however busy the
# machine (its notice may show earlier).
wait_program_shown() {
  local tenths=1200
  while ((tenths-- > 0)); do
    xdotool search --onlyvisible --pid "$main" --name '^Korvel\+\+ \(' >/dev/null 2>&1 && break
    kill -0 "$main" 2>/dev/null || tenths=0
    sleep 0.1
  done
  if ((tenths <= 0)); then
    echo "$app: typing-main showed no main window" >&2
    return 1
  fi
  # The window takes the focus as it shows (the window manager gives it, or Qt takes it where
  # none runs), which on a busy machine comes a moment later: the application is focused after.
  tenths=100
  while ((tenths-- > 0)); do
    [[ $(xdotool getwindowfocus getwindowpid 2>/dev/null) == "$main" ]] && return 0
    sleep 0.1
  done
  return 0
}

# Print Screen, then the row's number (of LANG, the language under test by default) a digit at a time.
choose_lfk() {
  xdotool windowfocus --sync "$(xdotool search --name '^burst-target$' | head -1)"
  "${press_keys[@]}" Print
  sleep 0.3
  local row=${row_of[${1:-$lang}]} i digit code
  # Each digit by its key's place in the top row (on AZERTY the "1" key types "&" unshifted).
  for ((i = 0; i < ${#row}; i++)); do
    digit=${row:i:1}
    code=$((digit == 0 ? 19 : 9 + digit))
    "${press_keys[@]}" "$(xmodmap -pke | awk -v c="$code" '$2 == c {print $4}')"
  done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Waits (at least MIN s, at most 15 minutes) until the client's text has not changed and typing-main
# has taken at most two ticks of processor time for 2 s. A client that takes 20 ms a key is minutes
# behind after a burst of 400 words.
wait_settled() {
  local min=$1 quarter=0 since=0 size ticks base_size=-1 base_ticks=-1
  while ((quarter < 3600)); do
    size=$(stat -c %s "$dir/times" 2>/dev/null || echo 0)
    ticks=$(cpu_ticks "$main")
    if ((size != base_size || ticks - base_ticks > 2)); then
      base_size=$size base_ticks=$ticks since=$quarter
    fi
    ((quarter >= min * 4 && quarter - since >= 8)) && return 0
    sleep 0.25
    quarter=$((quarter + 1))
  done
  echo "$app, $lang: still typing after 15 minutes" >&2
}

start_busy() {
  busy_pids=()
  local i
  for ((i = 0; i < busy; i++)); do
    (while :; do :; done) &
    busy_pids+=($!)
  done
}

stop_busy() {
  if ((${#busy_pids[@]})); then kill_own "${busy_pids[@]}"; fi
  busy_pids=()
}

# Waits up to S seconds for process P to end.
wait_gone() {
  local p=$1 tenths=$(($2 * 10))
  while ((tenths-- > 0)) && kill -0 "$p" 2>/dev/null; do sleep 0.1; done
}

end_client() {
  if [[ $app == xterm ]]; then xdotool key ctrl+d; else xdotool key Escape; fi
  wait_gone "$client" 10
}

stop_run() {
  if ! is_own "$main"; then
    local status=0
    wait "$main" || status=$?
    echo "$app: typing-main had ended (status $status) before the typing was done:" >&2
    grep -v 'OpenType support missing' "$dir/typing-main.txt" | tail -n 5 >&2 || true
  fi
  local p
  kill_own "${pids[@]}"
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}

# One application, one language: the first press after the pause, then the burst, then the report.
run_once() {
  app=$1 lang=$2 dir=$work/$1-$2
  mkdir -p "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  local offset_before offset_after probe burst load
  load=$(cut -d' ' -f1 /proc/loadavg)
  offset_before=$($py $helper clock)
  start_display
  start_client
  wait_client_shown
  if $typed_before; then
    xdotool windowfocus --sync "$(xdotool search --name '^burst-target$' | head -1)"
    xdotool type --delay 20 "before"
    xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    sleep 0.5
  fi
  start_typing_main
  wait_program_shown
  if [[ -n $setxkbmap_args ]]; then
    # shellcheck disable=SC2086
    setxkbmap $setxkbmap_args
    [[ -n $lock_group ]] && $py $helper lock-group "$lock_group"
    sleep 1
  fi
  local probe_file=$work/$lang.probe expected_file=$work/$lang.expected
  if $off; then
    # The keys as typed: the probe's letter and space, then the burst's keys (Return a line end).
    probe_file=$dir/probe.txt expected_file=$dir/expected.txt
    printf 'a ' >"$probe_file"
    tr '\r' '\n' <"$work/$lang.keys" >"$expected_file"
  fi
  if [[ -n $before ]]; then
    choose_lfk "$before"
    sleep 0.5
    xdotool type --delay 20 "$(cat "$work/before.keys") "
    probe_file=$dir/probe.txt
    cat "$work/before.text" "$work/$lang.probe" >"$probe_file"
  fi
  if $off; then
    xdotool windowfocus --sync "$(xdotool search --name '^burst-target$' | head -1)"
  else
    choose_lfk
  fi
  if $take_slot; then
    sleep 0.5
    take_a_slot
    sleep 0.5
    # Another LFK and then this one again: their alphabets are written after the other client's
    # change.
    choose_lfk "$([[ $lang == Hindi ]] && echo Tamil || echo Hindi)"
    sleep 0.5
    choose_lfk
  fi
  sleep "$pause"
  probe=$($py $helper timed "${press_keys[@]}" a space)
  local tenths=50
  while ((tenths-- > 0)) && [[ ! -s $dir/times ]]; do sleep 0.1; done
  sleep 0.5
  start_busy
  local taker=
  if [[ -n $take_during ]]; then
    (
      at=0
      for s in $take_during; do
        sleep "$(python3 -c "print(max(0, $s - $at))")"
        take_a_slot
        at=$s
      done
    ) &
    taker=$!
  fi
  if [[ -n $rollover ]]; then
    # shellcheck disable=SC2086
    burst=$($py $helper timed $py $helper rollover "$trials" $rollover)
  else
    burst=$($py $helper timed "${type_file[@]}" "$work/$lang.keys")
  fi
  [[ -z $taker ]] || wait "$taker"
  if ((busy > 0)); then
    # Settled while the machine is busy, and again once it is not (a starved program can look
    # settled).
    wait_settled 3
    stop_busy
  fi
  wait_settled 1
  local done_at
  done_at=$(now)
  offset_after=$($py $helper clock)
  end_client
  stop_run
  local app_slow=0
  [[ $app == tk ]] && app_slow=$slow_ms
  cat >"$dir/run.txt" <<EOF
dir=$dir
app=$app
language=$lang
slow_ms=$app_slow
probe=$probe_file
expected=$expected_file
keys=$work/$lang.keys
times_clock=$([[ $app == tk ]] && echo realtime-us || echo monotonic)
clock_offset=$(python3 -c "print(($offset_before + $offset_after) / 2)")
probe_at=${probe% *}
burst_start=${burst% *}
burst_end=${burst#* }
done=$done_at
failures=$work/failures
max_remaps=$max_remaps
max_finish_ms=$max_finish_ms
max_first_ms=$max_first_ms
max_map_reads=$max_map_reads
load=$load
EOF
  if [[ -n $rollover ]]; then
    # shellcheck disable=SC2086
    python3 $helper rollover-report "$dir/out.txt" "$probe_file" "$trials" $rollover | tee -a "$work/results"
    return
  fi
  python3 $helper report "$dir/run.txt" | tee -a "$work/results"
}

# One application, the LFKs of --switches in turn in one session (after --before's, not counted):
# each chosen, then after the pause its letter and space and its burst; the run's text is every
# one's, the map changes are counted from the first change of the text each one's keys made to the
# last.
run_switches() {
  app=$1 lang=${switches// /-} dir=$work/$1-switches
  mkdir -p "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  local offset_before offset_after load l segment first_probe=
  load=$(cut -d' ' -f1 /proc/loadavg)
  offset_before=$($py $helper clock)
  start_display
  start_client
  wait_client_shown
  start_typing_main
  wait_program_shown
  : >"$dir/expected.txt"
  : >"$dir/segments"
  if [[ -n $before ]]; then
    # Not counted: an LFK and a word in it before the first.
    choose_lfk "$before"
    sleep 0.5
    xdotool type --delay 20 "$(cat "$work/before.keys") "
    cat "$work/before.text" >>"$dir/expected.txt"
  fi
  for l in $switches; do
    # The letter and space and the words in one go: no pause between them in which typing rests.
    { printf 'a '; cat "$work/$l.keys"; } >"$dir/keys.txt"
    choose_lfk "$l"
    sleep "$pause"
    segment=$($py $helper timed "${type_file[@]}" "$dir/keys.txt")
    [[ -n $first_probe ]] || first_probe=${segment% *}
    wait_settled 1
    echo "$l ${segment% *} $(now)" >>"$dir/segments"
    cat "$work/$l.probe" "$work/$l.expected" >>"$dir/expected.txt"
  done
  local done_at
  done_at=$(now)
  offset_after=$($py $helper clock)
  end_client
  stop_run
  : >"$dir/probe.txt"
  cat >"$dir/run.txt" <<EOF
dir=$dir
app=$app
language=$lang
slow_ms=0
probe=$dir/probe.txt
expected=$dir/expected.txt
times_clock=$([[ $app == tk ]] && echo realtime-us || echo monotonic)
clock_offset=$(python3 -c "print(($offset_before + $offset_after) / 2)")
probe_at=$first_probe
burst_start=$first_probe
burst_end=$done_at
done=$done_at
segments=$dir/segments
failures=$work/failures
max_remaps=$max_remaps
max_finish_ms=
max_first_ms=
max_map_reads=$max_map_reads
load=$load
EOF
  python3 $helper report "$dir/run.txt" | tee -a "$work/results"
}

parse_options "$@"
check_tools
work=$(mktemp -d)
pids=()
busy_pids=()
cleanup() {
  stop_busy
  local p
  kill_own "${pids[@]}"
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  if $keep; then echo "the runs' files are kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

make_words
[[ -n $before ]] && prepare_before
if [[ -n $switches ]]; then
  for lang in $switches; do
    [[ -s $work/$lang.keys ]] || prepare_language "$lang"
  done
  for app in $apps; do
    run_switches "$app"
  done
fi
for lang in $([[ -z $switches ]] && echo "$languages"); do
  prepare_language "$lang"
  for app in $apps; do
    run_once "$app" "$lang"
  done
done
if $check && [[ -s $work/failures ]]; then
  echo "not every run was right and within its limits:" >&2
  sed 's/^/  /' "$work/failures" >&2
  exit 1
fi
