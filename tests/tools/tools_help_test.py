#!/usr/bin/python3
"""Every developer tool, the build and test scripts and the benchmark scripts that take options,
asked for its help, given an option it does not know and, where it needs arguments, given none:
run in an empty folder of its own, it answers with its usage and writes nothing there (nor
anywhere else: the generators' default outputs are the repository's files).

    tools_help_test.py SOURCE_DIR TOOL...   (TOOL: the built tools' files)

The Python scripts are found under SOURCE_DIR/tools, the scripts in SOURCE_DIR/scripts,
SOURCE_DIR/bench and SOURCE_DIR/.ci. Prints each case that fails; exit status 1 when one does."""
import glob
import os
import subprocess
import sys
import tempfile

# (arguments, exit status, where the usage goes): stdout for help, stderr for a usage error.
HELP = [(['--help'], 0, 'stdout'), (['-h'], 0, 'stdout')]
UNKNOWN = [(['--no-such-option'], 2, 'stderr')]
# Cases beyond those every tool has, by the tool's name.
MORE = {
    'cluster-table': [([], 2, 'stderr')],
    'pack-resources': [([], 2, 'stderr'), (['OUT.cpp', '-h'], 0, 'stdout')],
    'font-chart': [([], 2, 'stderr'), (['FONT', '--help'], 0, 'stdout'), (['FONT', '--draw'], 2, 'stderr'),
                   (['FONT', '--draw', 'FOLDER', '7'], 2, 'stderr'), (['FONT', 'IMAGE.pgm', '--bold'], 2, 'stderr')],
    'convert-docx': [([], 2, 'stderr')],
    'convert-text': [([], 2, 'stderr')],
    'typing-main': [(['now'], 2, 'stderr')],
    'generate_dictionary.py': [([], 2, 'stderr')],
    'check.py': [([], 2, 'stderr'), (['BUILD'], 2, 'stderr')],
    'ocr_check.py': [([], 2, 'stderr'), (['Bamini'], 2, 'stderr')],
    'scripts/check-skips': [([], 2, 'stderr')],
}


def run(command, args, folder):
    env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, QT_QPA_PLATFORM='offscreen')
    try:
        done = subprocess.run(command + args, cwd=folder, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=20)
    except subprocess.TimeoutExpired:
        return None, '', ''
    return done.returncode, done.stdout.decode(errors='replace'), done.stderr.decode(errors='replace')


def state(paths):
    """What a tool could write by default: the files below these folders, with their times."""
    seen = {}
    for top in paths:
        for root, _, files in os.walk(top):
            for name in files:
                path = os.path.join(root, name)
                seen[path] = os.stat(path).st_mtime_ns
    return seen


def main():
    source, built = sys.argv[1], [os.path.abspath(t) for t in sys.argv[2:]]
    scripts = sorted(glob.glob(os.path.join(source, 'tools', '*', '*.py')))
    tools = [(os.path.basename(t), [t]) for t in built] + [(os.path.basename(s), ['/usr/bin/python3', s])
                                                           for s in scripts]
    tools += [('scripts/' + s, [os.path.join(source, 'scripts', s)])
              for s in ('build', 'test', 'run', 'setup', 'test-sanitizers', 'test-threads', 'check-format',
                        'check-includes', 'check-skips')]
    tools += [('.ci/run', [os.path.join(source, '.ci', 'run')])]
    tools += [('bench/' + s, [os.path.join(source, 'bench', s)])
              for s in ('convert_text_bench.sh', 'engine_instructions.sh', 'typing_main_idle_bench.sh')]
    watched = [os.path.join(source, 'data'), os.path.join(source, 'tools')]
    before = state(watched)
    failures = []
    for name, command in tools:
        for args, status, channel in HELP + UNKNOWN + MORE.get(name, []):
            with tempfile.TemporaryDirectory(prefix='kavirel-tool-help-') as folder:
                code, out, err = run(command, args, folder)
                said = out if channel == 'stdout' else err
                other = err if channel == 'stdout' else out
                left = os.listdir(folder)
                case = ' '.join([name] + args)
                if code != status:
                    failures.append('%s: exit status %s, not %d' % (case, code, status))
                if 'usage:' not in said.lower():
                    failures.append('%s: no usage on %s' % (case, channel))
                if 'Traceback' in out + err:
                    failures.append('%s: a traceback' % case)
                if other.strip() and channel == 'stdout':
                    failures.append('%s: wrote on stderr: %s' % (case, other.strip()[:200]))
                if left:
                    failures.append('%s: wrote %s' % (case, ', '.join(sorted(left))))
    changed = sorted(p for p, t in state(watched).items() if before.get(p) != t)
    if changed:
        failures.append('written outside the folder: ' + ', '.join(changed[:10]))
    for f in failures:
        print(f)
    print('%d tools, %d failures' % (len(tools), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
