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
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  done
  rm -f "$ready"
  return 1
}
