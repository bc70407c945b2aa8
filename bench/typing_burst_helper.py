#!/usr/bin/env python3
"""The typing burst benchmark's helpers (bench/typing_burst_bench.sh runs them).

Clients, each a window titled burst-target (or a terminal's program) that logs the CLOCK_MONOTONIC
time of every change of its text to TIMES, one a line, as it happens, and after it the word ends
(spaces and line breaks) its text holds then:
  gtk OUT TIMES      a Gtk 3 TextView; Escape writes its text to OUT and ends it
  tkfile OUT TIMES   a tkinter Text that writes its whole text to OUT at every change (a slow client);
                     Escape ends it
  tty OUT TIMES      the program of a terminal in raw mode: the bytes read appended to OUT; ends at ^D
Keys (on $DISPLAY):
  lock-group N       locks the keyboard's group N, as a layout switcher does
  rollover N D...    for each D, N times: presses a, then Ctrl D ms after it, lets both go, taps space
Timing and arithmetic:
  timed CMD...       runs CMD; prints the monotonic time before it and after it
  clock              prints CLOCK_REALTIME minus CLOCK_MONOTONIC (Tcl has only the first)
  inputs ...         the keys to type and the text they should give, from type-keys' answer
  report ...         one run's words, lines, map changes and reads and times, and its RESULT line
  rollover-report OUT PROBE N D...  how many of rollover's letters arrived (not taken by Ctrl), per D
"""
import difflib
import os
import re
import subprocess
import sys
import time


def logger(path):
    log = open(path, 'w')

    def changed(ends):
        log.write(f'{time.monotonic():.6f} {ends}\n')
        log.flush()
    return changed


def word_ends(text):
    """The spaces and line breaks of a text (str or bytes)."""
    return sum(text.count(c) for c in ((' ', '\n', '\r') if isinstance(text, str) else (b' ', b'\n', b'\r')))


def gtk_client(out, times):
    import gi
    gi.require_version('Gtk', '3.0')
    gi.require_version('Gdk', '3.0')
    from gi.repository import Gdk, Gtk

    changed = logger(times)
    window = Gtk.Window(title='burst-target')
    window.set_default_size(640, 400)
    view = Gtk.TextView()
    window.add(view)
    buffer = view.get_buffer()
    buffer.connect('changed', lambda b: changed(word_ends(b.get_text(b.get_start_iter(), b.get_end_iter(), True))))

    def key(_, event):
        if event.keyval != Gdk.KEY_Escape:
            return False
        text = buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
        with open(out, 'w', encoding='utf-8') as f:
            f.write(text)
        Gtk.main_quit()
        return True
    window.connect('key-press-event', key)
    window.connect('destroy', Gtk.main_quit)
    window.show_all()
    view.grab_focus()
    Gtk.main()


def tkfile_client(out, times):
    import tkinter

    changed = logger(times)
    root = tkinter.Tk()
    root.title('burst-target')
    text = tkinter.Text(root, width=80, height=20)
    text.pack()
    text.focus_force()
    # Runs after the Text class binding has handled the key: the change is in the text by then.
    text.bindtags((str(text), 'Text', 'after-key', '.', 'all'))

    def after_key(_):
        if not text.edit_modified():
            return
        text.edit_modified(False)
        now = text.get('1.0', 'end-1c')
        with open(out, 'w', encoding='utf-8') as f:
            f.write(now)
        changed(word_ends(now))
    root.bind_class('after-key', '<KeyPress>', after_key)
    root.bind_class('after-key', '<Escape>', lambda _: root.destroy())
    with open(out, 'w'):
        pass
    root.mainloop()


def tty_client(out, times):
    import termios
    import tty

    changed = logger(times)
    tty.setraw(0)
    termios.tcflush(0, termios.TCIFLUSH)
    ends = 0
    with open(out, 'wb') as f:
        while True:
            data = os.read(0, 4096)
            # ^D ends it (the benchmark's own key, no change of the text).
            text, end, _ = data.partition(b'\x04')
            if text:
                f.write(text)
                f.flush()
                ends += word_ends(text)
                changed(ends)
            if end or not data:
                break


def xlib():
    import ctypes
    x11, xtst = ctypes.CDLL('libX11.so.6'), ctypes.CDLL('libXtst.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit('cannot open the display')
    return x11, xtst, display


def lock_group(group):
    x11, _, display = xlib()
    x11.XkbLockGroup(display, 0x100, group)  # XkbUseCoreKbd
    x11.XSync(display, 0)


def rollover(trials, delays):
    x11, xtst, display = xlib()
    letter, ctrl, space = (x11.XKeysymToKeycode(display, k) for k in (ord('a'), 0xFFE3, 0x20))

    def key(code, down, pause_ms):
        xtst.XTestFakeKeyEvent(display, code, down, 0)
        x11.XSync(display, 0)
        time.sleep(pause_ms / 1000)

    for d in delays:
        for _ in range(trials):
            key(letter, 1, d)
            key(ctrl, 1, 30)
            key(letter, 0, 0)
            key(ctrl, 0, 30)
            key(space, 1, 0)
            key(space, 0, 60)
    x11.XCloseDisplay(display)


def rollover_report(out, probe, trials, delays):
    text = open(out, encoding='utf-8').read()
    probe = open(probe, encoding='utf-8').read()
    letter = probe.split(' ')[0]
    words = text[len(probe):].split(' ')[:-1] if text.startswith(probe) else []
    for i, d in enumerate(delays):
        got = words[i * trials:(i + 1) * trials]
        arrived = sum(w == letter for w in got)
        print(f'Ctrl {d} ms after the letter: {arrived} of {trials} letters arrived ({trials - arrived} taken by Ctrl)'
              + ('' if len(got) == trials else f' (only {len(got)} trials read)'))
        print(f'RESULT rollover_ms={d} arrived={arrived}/{trials}')


def timed(command):
    start = time.monotonic()
    status = subprocess.run(command).returncode
    print(f'{start:.6f} {time.monotonic():.6f}')
    return status


def inputs(per_line, line_end, keys, typed, keys_out, expected_out, probe_out):
    """The burst's keys (a space between two words of a line, Return or a line feed after its
    last, as LINE_END says) and the text they should give; type-keys' answer has the probe's word
    first, the burst's after it."""
    k = open(keys).read().split()
    e = open(typed, encoding='utf-8').read().split('\n')[:len(k) + 1]
    open(probe_out, 'w', encoding='utf-8').write(e[0] + ' ')
    e = e[1:]
    line = '\n' if line_end == 'linefeed' else '\r'
    ends = [(line if per_line and (i + 1) % per_line == 0 else ' ') for i in range(len(k))]
    open(keys_out, 'w').write(''.join(w + s for w, s in zip(k, ends)))
    open(expected_out, 'w', encoding='utf-8').write(
        ''.join(w + ('\n' if s == line else s) for w, s in zip(e, ends)))


def terminal_text(raw):
    text = []
    for ch in open(raw, 'rb').read().decode('utf-8', 'replace'):
        if ch in '\x7f\x08':
            if text:
                text.pop()
        elif ch != '\x04':
            text.append('\n' if ch == '\r' else ch)
    return ''.join(text)


def matched(got, want):
    """How many of WANT's items GOT has in their order: a lost or an extra one shifts nothing after it."""
    return sum(b.size for b in difflib.SequenceMatcher(None, got, want, autojunk=False).get_matching_blocks())


def read_values(path):
    values = {}
    for line in open(path):
        if '=' in line:
            name, value = line.rstrip('\n').split('=', 1)
            values[name] = value
    return values


def client_text(v):
    """The text the client ended with, as it holds it: a letter left decomposed is no right letter
    (it looks the same, but search and comparison in the application tell it apart)."""
    folder = v['dir']
    if v['app'] == 'xterm':
        text = terminal_text(folder + '/out.raw')
    else:
        text = open(folder + '/out.txt', encoding='utf-8').read() if os.path.exists(folder + '/out.txt') else ''
    return text


def text_changes(v):
    """The client's changes of its text: their monotonic times (the Tk client logs CLOCK_REALTIME
    microseconds) and the word ends the text held after each."""
    logged = []
    if os.path.exists(v['dir'] + '/times'):
        offset = float(v.get('clock_offset', '0'))
        for line in open(v['dir'] + '/times'):
            fields = line.split()
            if fields:
                t = float(fields[0])
                logged.append((t / 1e6 - offset if v['times_clock'] == 'realtime-us' else t,
                               int(fields[1]) if len(fields) > 1 else 0))
    return logged


def change_times(v):
    return [t for t, _ in text_changes(v)]


def longest_lags(v, watch_log, burst_start):
    """How far the output fell behind the keys: the longest time from a word end's key (a space,
    Return or a line feed, as the typist's request reached the server) to the change that brought
    its word end into the text, and from a space's key to the program's key for it (the space it
    typed with no other key of its down, as its request reached the server; the rest is the
    server's and the client's). None where a word end or a space never came."""
    came, keys, spaces, answers = {}, [], [], []
    for line in open(watch_log):
        parts = line.split()
        if len(parts) >= 3 and parts[1] == 'client':
            came[parts[2]] = float(parts[0])
        elif len(parts) >= 4 and parts[1] == 'key' and float(parts[0]) >= burst_start:
            # The typist connected for the burst; the program before it.
            typist = came.get(parts[2], 0) >= burst_start
            if typist and parts[3] in ('space', 'Return', 'Linefeed'):
                keys.append(float(parts[0]))
            if parts[3] == 'space' and (typist or parts[4:5] == ['0']):
                (spaces if typist else answers).append(float(parts[0]))
    logged = text_changes(v)
    before = [ends for t, ends in logged if t < burst_start]
    base = before[-1] if before else 0
    text_lag, at = 0.0, 0
    for i, key in enumerate(keys):
        while at < len(logged) and logged[at][1] < base + i + 1:
            at += 1
        if at == len(logged):
            text_lag = None
            break
        text_lag = max(text_lag, logged[at][0] - key)
    answer_lag = None
    if spaces and len(answers) >= len(spaces):
        answer_lag = max(a - k for k, a in zip(spaces, answers))
    return (text_lag if keys else None), answer_lag


def map_changes(watch_log, start, end):
    """The changes of the key map between START and END, the notices that told of them and the
    reads of the map by the clients connected before START: the server tells each keyboard device of a change (the core keyboard
    twice, once for itself and once from its slave), so the changes are the fewest notices any one
    device got."""
    notices = {}
    reads = 0
    # When each client (its part of ids, given again once it is gone) connected last: the typist,
    # which connects for the burst (xdotool reads the map twice a key), is none of those counted.
    came = {}
    for line in open(watch_log):
        parts = line.split()
        if len(parts) < 3:
            continue
        if parts[1] == 'client':
            came[parts[2]] = float(parts[0])
        if not start <= float(parts[0]) <= end:
            continue
        if len(parts) >= 5 and parts[1] == 'map':
            notices[parts[4]] = notices.get(parts[4], 0) + 1
        elif parts[1] == 'read' and came.get(parts[2], 0) < start:
            reads += 1
    return min(notices.values(), default=0), sum(notices.values()), reads


def ms(seconds):
    return 'none' if seconds is None else f'{round(seconds * 1000)}'


def report(run_file):
    """Prints one run's figures: v holds the run's names and times (see run_once in the script)."""
    v = read_values(run_file)
    got_all = client_text(v)
    probe = open(v['probe'], encoding='utf-8').read()
    want_text = open(v['expected'], encoding='utf-8').read()
    # The probe's letter and its space come first; the burst's text after them.
    probe_right = got_all.startswith(probe)
    got_text = got_all[len(probe):] if probe_right else got_all.partition(' ')[2]
    # The text ends with a space or a line break: nothing after it.
    got, want = re.split('[ \n]', got_text)[:-1], re.split('[ \n]', want_text)[:-1]
    right = matched(got, want)
    lines = matched(got_text.split('\n')[:-1], want_text.split('\n')[:-1])
    line_count = want_text.count('\n')

    probe_at, burst_start, burst_end, done = (float(v[n]) for n in ('probe_at', 'burst_start', 'burst_end', 'done'))
    changes = change_times(v)
    first = next((t for t in changes if t >= probe_at), None)
    last = max((t for t in changes if t >= burst_start), default=None)
    remaps, notices, reads = map_changes(v['dir'] + '/map-watch.txt', burst_start, done)
    lag_s, answer_lag_s = longest_lags(v, v['dir'] + '/map-watch.txt', burst_start)
    by_segment = ''
    if v.get('segments'):
        # LFKs chosen in turn: the map changes from each one's first change of the text to its last
        # (not at its choice, which a busy program handles after the typist has begun, before the
        # keys behind it; nor when typing rests after it).
        counted = []
        for line in open(v['segments']):
            name, start, settled = line.split()
            made = [t for t in changes if float(start) <= t <= float(settled)]
            first_change, end = (min(made), max(made)) if made else (float(start), float(settled))
            changed = map_changes(v['dir'] + '/map-watch.txt', first_change, end)
            # The reads by the clients there before the segment's typist (as for a burst).
            read = map_changes(v['dir'] + '/map-watch.txt', float(start), end)[2]
            counted.append((name, changed[0], changed[1], read))
        remaps, notices, reads = (sum(c[i] for c in counted) for i in (1, 2, 3))
        by_segment = '  changes of the key map while typing: ' + ', '.join(f'{c[0]} {c[1]}' for c in counted)
    first_s = None if first is None else first - probe_at
    # Negative when the text was whole before xdotool ended (it sleeps after its last key).
    finish_s = None if last is None else max(0.0, last - burst_end)

    slow = f' slow_ms={v["slow_ms"]}' if v.get('slow_ms', '0') != '0' else ''
    name = v['app'] + (f' (a key {v["slow_ms"]} ms)' if slow else '')
    print(f'{name}, {v["language"]}: {right} of {len(want)} words right, {lines} of {line_count} lines whole; '
          f'{remaps} changes of the key map in the burst ({notices} notices), {reads} reads of it; whole {ms(finish_s)} ms after '
          f'the last key ({burst_end - burst_start:.1f} s of typing); first letter {ms(first_s)} ms after its '
          f'key{"" if probe_right else " (wrong: " + repr(got_all[:len(probe)]) + ")"}; the text at most '
          f'{ms(lag_s)} ms behind the keys, the program\'s keys {ms(answer_lag_s)} ms')
    if by_segment:
        print(by_segment)
    failures = []
    if got_text != want_text or not probe_right:
        failures.append('text')
        at = next((i for i, (g, w) in enumerate(zip(got_text, want_text)) if g != w),
                  min(len(got_text), len(want_text)))
        print(f'  the text parts at character {at} of {len(want_text)}: got {got_text[at:at + 40]!r}, '
              f'wanted {want_text[at:at + 40]!r}')
    differences = [op for op in difflib.SequenceMatcher(None, got, want, autojunk=False).get_opcodes()
                   if op[0] != 'equal']
    for _, g1, g2, w1, w2 in differences[:5]:
        print(f'  word {w1 + 1}: wanted {" ".join(want[w1:w2])[:80]!r}, got {" ".join(got[g1:g2])[:80]!r}')
    for limit, value in (('remaps', remaps), ('map_reads', reads), ('finish_ms', finish_s), ('first_ms', first_s)):
        most = v.get('max_' + limit, '')
        if most and (value is None or (value * 1000 if limit.endswith('_ms') else value) > float(most)):
            failures.append(f'{limit} over {most}')
    # The key events the client read for each key typed (the probe's two and the burst's).
    per_key = ''
    events_file = v['dir'] + '/events'
    if os.path.exists(events_file) and os.path.exists(v.get('keys', '')):
        typed = 2 + len(open(v['keys']).read())
        per_key = f' events_per_key={int(open(events_file).read().split()[0]) / typed:.2f}'
    print(f'RESULT app={v["app"]}{slow} lang={v["language"]} words={right}/{len(want)} lines={lines}/{line_count} '
          f'remaps={remaps} notices={notices} map_reads={reads} finish_ms={ms(finish_s)} first_ms={ms(first_s)} '
          f'lag_ms={ms(lag_s)} answer_lag_ms={ms(answer_lag_s)} '
          f'probe={"right" if probe_right else "wrong"} load={v.get("load", "?")}{per_key}')
    if failures:
        with open(v['failures'], 'a') as f:
            f.write(f'{v["app"]}{slow} {v["language"]}: {", ".join(failures)}\n')


def main(argv):
    command, args = argv[1], argv[2:]
    if command == 'gtk':
        gtk_client(*args)
    elif command == 'tkfile':
        tkfile_client(*args)
    elif command == 'tty':
        tty_client(*args)
    elif command == 'timed':
        return timed(args)
    elif command == 'lock-group':
        lock_group(int(args[0]))
    elif command == 'rollover':
        rollover(int(args[0]), [float(d) for d in args[1:]])
    elif command == 'rollover-report':
        rollover_report(args[0], args[1], int(args[2]), [float(d) for d in args[3:]])
    elif command == 'clock':
        print(f'{time.clock_gettime(time.CLOCK_REALTIME) - time.monotonic():.6f}')
    elif command == 'inputs':
        inputs(int(args[0]), *args[1:])
    elif command == 'report':
        report(*args)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
