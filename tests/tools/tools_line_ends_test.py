#!/usr/bin/python3
"""The tools on a copy of the shipped data folder whose text files end their lines in LF alone (as an
editor on Linux saves them) or in CR alone: each gives what it gives on the shipped files (CR LF),
with nothing said and exit 0.

    tools_line_ends_test.py SOURCE_DIR TOOL...   (TOOL: the built convert-text and type-keys)

Prints each case that fails; exit status 1 when one does."""
import os
import shutil
import subprocess
import sys
import tempfile

# (tool, arguments, standard input): between them they read the legacy-font data files, a map and
# the language list, the converter's four data files and the toggler.
CASES = [
    ('type-keys', ['--lfk', 'Tamil-TSCII-PhoneticTransliteration'], 'vaNakkam thamiz\n'),
    ('type-keys', ['--lfk', 'Tamil-TAM-PhoneticTransliteration'], 'vaNakkam thamiz\n'),
    ('type-keys', ['--lfk', 'Hindi-Unicode-KavirelPhonetic'], 'namaste\n'),
    ('convert-text', ['to-tamil'], 'enakku ~Linux~ pidikkum\n'),
    ('convert-text', ['to-legacy', 'TSCII 1.7'], 'தமிழ் வணக்கம்\n'),
    ('convert-text', ['from-legacy', 'TAM'], '\xa4\xcc\xa1\n'),
]

BOMS = [(b'\xef\xbb\xbf', 'utf-8'), (b'\xff\xfe', 'utf-16-le'), (b'\xfe\xff', 'utf-16-be')]


def with_line_ends(data, end):
    """The file's bytes with every CR LF made `end`, in the file's own encoding."""
    for bom, codec in BOMS:
        if data.startswith(bom):
            return bom + data[len(bom):].decode(codec).replace('\r\n', end).encode(codec)
    return data.replace(b'\r\n', end.encode())


def data_copy(rizu, top, end):
    copy = os.path.join(top, 'Rizu')
    shutil.copytree(rizu, copy)
    for folder, _, names in os.walk(copy):
        for name in names:
            if name.endswith(('.txt', '.xml', '.ini', '.replica')):
                path = os.path.join(folder, name)
                with open(path, 'rb') as f:
                    data = f.read()
                with open(path, 'wb') as f:
                    f.write(with_line_ends(data, end))
    return top


def run(tool, args, given, top):
    copy = os.path.join(top, os.path.basename(tool))
    if not os.path.exists(copy):
        shutil.copy2(tool, copy)
    env = dict(os.environ, HOME=top, XDG_RUNTIME_DIR=top, QT_QPA_PLATFORM='offscreen')
    # The tool's input in UTF-8, or as bytes for the legacy encodings.
    data = given.encode('latin-1') if args[0] == 'from-legacy' else given.encode()
    return subprocess.run([copy] + args, cwd=top, env=env, input=data, capture_output=True, timeout=60)


def main():
    rizu = os.path.join(sys.argv[1], 'data', 'Rizu')
    tools = {os.path.basename(t): os.path.abspath(t) for t in sys.argv[2:]}
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        tops = {}
        for label, end in [('CR LF', '\r\n'), ('LF', '\n'), ('CR', '\r')]:
            tops[label] = data_copy(rizu, os.path.join(root, label.replace(' ', '')), end)
        for tool, args, given in CASES:
            shipped = run(tools[tool], args, given, tops['CR LF'])
            if shipped.returncode != 0 or shipped.stderr or not shipped.stdout.strip():
                failed += 1
                print('%s %s on the shipped files: exit %d, said %r, gave %r' %
                      (tool, ' '.join(args), shipped.returncode, shipped.stderr[:300], shipped.stdout[:80]))
                continue
            for label in ['LF', 'CR']:
                done = run(tools[tool], args, given, tops[label])
                if (done.returncode, done.stdout, done.stderr) != (0, shipped.stdout, b''):
                    failed += 1
                    print('%s %s with %s line ends: exit %d, said %r, gave %r, not %r' %
                          (tool, ' '.join(args), label, done.returncode, done.stderr[:300], done.stdout[:80],
                           shipped.stdout[:80]))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
