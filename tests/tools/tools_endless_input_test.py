#!/usr/bin/python3
"""convert-text given an input that never ends (/dev/zero as its file, a pipe from a writer that goes
on writing): it stops reading at its budget, a share of the memory left to it, says so in one line
that names the size, writes nothing and exits 1. Run under an address-space limit, so the budget
is small and the run short; without a budget the input would run into the limit, or on a machine
with no limit, until the kernel ended the tool.

    tools_endless_input_test.py CONVERT_TEXT

Prints each case that fails; exit status 1 when one does."""
import re
import resource
import subprocess
import sys

LIMIT = 1 << 30


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


def main():
    tool = sys.argv[1]
    failed = 0
    for name, mode in [('/dev/zero', 'to-tamil'), ('a pipe', 'to-tamil'), ('a pipe', 'to-legacy')]:
        args = [tool, mode] + (['TSCII 1.7'] if mode == 'to-legacy' else [])
        if name == '/dev/zero':
            done = subprocess.run(args + ['/dev/zero'], stdin=subprocess.DEVNULL, capture_output=True,
                                  preexec_fn=limited, timeout=120)
        else:
            writer = subprocess.Popen(['yes', 'vaNakkam thamiz'], stdout=subprocess.PIPE)
            done = subprocess.run(args, stdin=writer.stdout, capture_output=True, preexec_fn=limited,
                                  timeout=120)
            writer.stdout.close()
            writer.kill()
            writer.wait()
        err = done.stderr.decode(errors='replace')
        problems = []
        if done.returncode != 1:
            problems.append('exit status %d, not 1' % done.returncode)
        if done.stdout:
            problems.append('wrote %r' % done.stdout[:80])
        size = re.search(r'larger than (\d+) MB', err)
        if len(err.splitlines()) != 1 or not size or not 0 < int(size.group(1)) <= LIMIT >> 22:
            problems.append('said %r' % err[:400])
        if problems:
            failed += 1
            print('%s %s: %s' % (mode, name, '; '.join(problems)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
