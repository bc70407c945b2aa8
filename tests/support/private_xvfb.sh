# Sourced by the scripts that type on a private X server (tests and benchmarks).
#
# start_private_xvfb FOLDER [XVFB OPTIONS...] starts Xvfb on a free display from :200 up, never :0
# or the user's display, so that such scripts and the X11 tests run side by side, and waits until it
# takes clients. It sets xvfb_pid and xvfb_display (":N"); status 1 when no server could be started.
# FOLDER, one of the script's own, holds the pipe the server says it is ready on.
start_private_xvfb() {
  local folder=$1 start=$(($$ % 800)) tried=0 i n said ready
  shift
  ready=$folder/xvfb-ready
  for ((i = 0; i < 800 && tried < 64; ++i)); do
    n=$((200 + (start + i) % 800))
    # A number in use is passed over; two scripts that try one number at once are told apart by
    # the server's lock file: the second server ends, and the next number is tried.
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    ((++tried))
    rm -f "$ready"
    mkfifo "$ready"
    Xvfb ":$n" -displayfd 3 "$@" 3>"$ready" >/dev/null 2>&1 &
    xvfb_pid=$!
    said=
    read -r -t 60 said <"$ready" || true
    if [[ $said == "$n" ]]; then
      rm -f "$ready"
      xvfb_display=:$n
      return 0
    fi
    kill_own "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
  done
  rm -f "$ready"
  return 1
}

# is_own PID: the process still runs as this shell's child. The number of one that has ended may
# have been given to another program's process since (the kernel hands numbers out again, on a
# busy machine within seconds), such as another script's X server: only a child of ours is ended.
is_own() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  read -r -a fields <<<"${stat##*) }"
  [[ ${fields[0]} != Z && ${fields[1]:-} == "$$" ]]
}

# kill_own PID... ends those of the processes named that still run as this shell's children.
kill_own() {
  local p
  for p in "$@"; do
    if is_own "$p"; then kill "$p" 2>/dev/null || true; fi
  done
  return 0
}

# wait_window_manager [SECONDS]: waits (10 s unless told) until a window manager manages the screen
# of $DISPLAY (it names its check window on the root once it does). A window mapped while one
# starts can stay unmapped. Needs xprop.
wait_window_manager() {
  local tenths=$((${1:-10} * 10))
  while ((tenths-- > 0)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}
