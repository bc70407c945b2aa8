#!/usr/bin/env bash
# An idle typing-main: started on a private Xvfb with a copy of the shipped data folder, left alone
# for a while after its start, then watched for SECONDS seconds. Reports the processor time it took
# (all its threads, from /proc/PID/task/*/schedstat) as a share of one core, and its wake-ups a
# second (the context switches of all its threads, from /proc/PID/task/*/status), with the goals checked:
# under 0.3% of a core and under 25 wake-ups a second.
#
# usage: bench/typing_main_idle_bench.sh [--tool PATH] [--seconds N] [--settle N] [--desktop] [--typing-on]
#                                        [--strace]
#   --desktop runs openbox and an xterm on the server first, as a desktop has them.
#   --typing-on switches typing on (the hotkey Ctrl+Alt+K, through xdotool) and lets it settle again
#   before the watched seconds: the state an input method idles in all day.
#   --strace also counts the system calls of the watched seconds (strace -c -f).
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/private_xvfb.sh

tool=build/tools/typing-main
seconds=20
settle=5
trace=0
desktop=0
typing_on=0
while (($#)); do
  case $1 in
    --tool) tool=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --strace) trace=1; shift ;;
    --desktop) desktop=1; shift ;;
    --typing-on) typing_on=1; shift ;;
    -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "usage: $0 [--tool PATH] [--seconds N] [--settle N] [--desktop] [--typing-on] [--strace]" >&2; exit 2 ;;
  esac
done
[[ -x $tool ]] || { echo "no $tool: build it first (cmake --build build --target typing-main)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package 'xvfb')" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
app=
others=()
cleanup() {
  local p
  for p in $app "${others[@]}" $xvfb; do
    kill_own "$p"
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The program reads the data folder one up from its own folder: a copy, so that nothing it writes
# touches the build's.
mkdir -p "$work/prog/tools" "$work/home" "$work/run"
chmod 700 "$work/run"
cp "$tool" "$work/prog/tools/typing-main"
cp -r data/Rizu "$work/prog/Rizu"

start_private_xvfb "$work" -nolisten tcp -screen 0 1280x1024x24 || { echo "Xvfb did not start" >&2; exit 1; }
xvfb=$xvfb_pid
display=${xvfb_display#:}

if ((desktop)); then
  command -v openbox >/dev/null && command -v xterm >/dev/null && command -v xprop >/dev/null ||
    { echo "--desktop needs openbox, xterm and xprop (Debian packages 'openbox', 'xterm', 'x11-utils')" >&2; exit 1; }
  HOME=$work/home DISPLAY=:$display openbox >/dev/null 2>&1 &
  others+=($!)
  DISPLAY=:$display wait_window_manager 30 || { echo "openbox did not start" >&2; exit 1; }
  DISPLAY=:$display xterm >/dev/null 2>&1 &
  others+=($!)
fi
HOME=$work/home XDG_RUNTIME_DIR=$work/run DISPLAY=:$display QT_QPA_PLATFORM=xcb \
  "$work/prog/tools/typing-main" >"$work/out.txt" 2>&1 &
app=$!
sleep "$settle"
kill -0 "$app" 2>/dev/null || { echo "typing-main ended at start:" >&2; cat "$work/out.txt" >&2; exit 1; }
if ((typing_on)); then
  command -v xdotool >/dev/null || { echo "--typing-on needs xdotool (Debian package 'xdotool')" >&2; exit 1; }
  # The typing-on notice shows once typing is on (the start-up one has closed by now).
  DISPLAY=:$display xdotool key ctrl+alt+k
  for _ in $(seq 50); do
    DISPLAY=:$display xdotool search --onlyvisible --name '^Korvel\+\+ Notification$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=:$display xdotool search --onlyvisible --name '^Korvel\+\+ Notification$' >/dev/null 2>&1 ||
    { echo "typing did not switch on (no notice after Ctrl+Alt+K)" >&2; exit 1; }
  sleep "$settle"
fi

# Per thread: its processor time in nanoseconds (the scheduler's own count, /proc/PID/task/TID/
# schedstat, which short wake-ups do not slip through as the 10 ms ticks of /proc/PID/stat can) and
# its context switches. A thread that ends while watched takes its share along; one that starts
# counts whole.
snapshot() {
  for t in /proc/"$app"/task/*; do
    awk -v tid="${t##*/}" 'FNR == 1 && FILENAME ~ /schedstat$/ { cpu = $1 }
      /^(non)?voluntary_ctxt_switches/ { sw += $2 }
      /^Name:/ { name = $2 }
      END { print tid, cpu + 0, sw + 0, name }' "$t/schedstat" "$t/status" 2>/dev/null || true
  done
}
[[ -r /proc/$app/schedstat ]] || { echo "needs /proc/PID/schedstat (a kernel with schedstats)" >&2; exit 1; }
if ((trace)); then
  strace -c -f -p "$app" -o "$work/strace.txt" &
  tracer=$!
  sleep 1
fi
snapshot >"$work/before.txt"
sleep "$seconds"
snapshot >"$work/after.txt"
if ((trace)); then
  kill -INT "$tracer"
  wait "$tracer" || true
  echo "system calls in the watched seconds:"
  head -20 "$work/strace.txt"
fi

awk -v s="$seconds" -v on="$typing_on" 'NR == FNR { cpu[$1] = $2; sw[$1] = $3; next }
  { dc = $2 - cpu[$1]; dw = $3 - sw[$1]; c += dc; w += dw
    if (dw > 0) printf "  thread %-16s %6.3f%% of a core, %5.1f wake-ups a second\n", $4, 100 * dc / 1e9 / s, dw / s }
  END {
    share = 100 * c / 1e9 / s; rate = w / s
    printf "idle typing-main (typing %s) over %d s: %.2f%% of a core, %.1f wake-ups a second\n", on ? "on" : "off", s, share, rate
    printf "goals: under 0.3%% of a core (%s), under 25 wake-ups a second (%s)\n",
      share < 0.3 ? "met" : "NOT met", rate < 25 ? "met" : "NOT met"
    exit !(share < 0.3 && rate < 25)
  }' "$work/before.txt" "$work/after.txt"
