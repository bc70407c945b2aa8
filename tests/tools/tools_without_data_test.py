#!/usr/bin/python3
"""The tools that read the data folder, each copied to a folder with no data folder beside it (nor
above it): each says in one line which data file it cannot read, exits 1 and writes no output.

    tools_without_data_test.py TOOL...   (TOOL: the built convert-text, type-keys and convert-docx)

Prints each case that fails; exit status 1 when one does."""
import os
import shutil
import subprocess
import sys
import tempfile

# (tool, arguments, standard input, the end of the data file's path named).
CASES = [
    ('convert-text', ['to-tamil'], 'enakku ~Linux~ pidikkum\n', 'Rizu/inps/toggler.txt'),
    ('convert-text', ['to-tanglish-keep-english'], 'எனக்கு Linux பிடிக்கும்\n', 'Rizu/inps/toggler.txt'),
    ('convert-text', ['to-legacy', 'TSCII'], 'தமிழ்\n', 'KorvelPlus-TamilFontEncodings.txt'),
    ('type-keys', ['--lfk', 'Hindi-Unicode-KavirelPhonetic'], 'namaste\n',
     'koLFKs-txts-xmls/KorvelPlus-Hindi-Unicode-KavirelPhonetic.xml'),
    ('type-keys', ['--lfk', 'Tamil-TSCII-PhoneticTransliteration'], 'vaNakkam\n',
     'koLFKs-txts-xmls/KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt'),
    ('convert-docx', ['--from', 'TSCII', '--to', 'Unicode', 'in.docx', 'out.docx'], '', 'KorvelPlus-TamilFontEncodings.txt'),
]


def main():
    tools = {os.path.basename(t): os.path.abspath(t) for t in sys.argv[1:]}
    failed = 0
    for tool, args, given, named in CASES:
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(top, 'a', 'b')
            os.makedirs(folder)
            copy = os.path.join(folder, tool)
            shutil.copy2(tools[tool], copy)
            with open(os.path.join(folder, 'in.docx'), 'wb') as f:
                f.write(b'PK\x05\x06' + bytes(18))
            env = dict(os.environ, HOME=top, XDG_RUNTIME_DIR=top, QT_QPA_PLATFORM='offscreen')
            done = subprocess.run([copy] + args, cwd=folder, env=env, input=given.encode(), capture_output=True,
                                  timeout=60)
            err = done.stderr.decode(errors='replace')
            lines = err.splitlines()
            problems = []
            if done.returncode != 1:
                problems.append('exit status %d, not 1' % done.returncode)
            if done.stdout:
                problems.append('wrote %r' % done.stdout[:80])
            if os.path.exists(os.path.join(folder, 'out.docx')):
                problems.append('wrote out.docx')
            if len(lines) != 1 or named not in lines[0]:
                problems.append('said %r' % err[:400])
            if problems:
                failed += 1
                print('%s %s: %s' % (tool, ' '.join(args), '; '.join(problems)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
