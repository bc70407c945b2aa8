#!/usr/bin/python3
"""Memory that runs out in the tools, once or for good (every allocation from a point on, as a real
shortage does), at points from the first allocation to the last: each run either gives what it gives
with memory enough (exit 0) or ends with one line (exit 1; for good, the one that names memory),
with nothing on standard output and no OUT.docx, and convert-docx's IN untouched. Never another
text, never an abort.

    tools_out_of_memory_test.py MODULE CONVERT_TEXT TYPE_KEYS CONVERT_DOCX
    (MODULE: the preloaded allocator that fails, tests/support/failing_allocation.h)

Prints each case that fails; exit status 1 when one does."""
import os
import subprocess
import sys
import tempfile
import zipfile

FAILED_SAID = b'failing-allocation: the chosen allocation failed\n'

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
    'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
    'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/'
    'document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.'
    'main+xml"/></Types>')
RELS = (
    '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
    '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
    '2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')


def write_docx(path):
    """Tamil in Latha beside English and a bold run, paragraph after paragraph."""
    def run(text, props=''):
        return ('<w:r>' + ('<w:rPr>%s</w:rPr>' % props if props else '') +
                '<w:t xml:space="preserve">%s</w:t></w:r>' % text)
    latha = '<w:rFonts w:cs="Latha"/>'
    body = ''.join('<w:p>' + run('வணக்கம் தமிழ் உலகம் ', latha) + run('English ') +
                   run('கோவில் பள்ளி %d' % i, latha + ('<w:b/>' if i % 2 else '')) + '</w:p>'
                   for i in range(12))
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', CONTENT_TYPES)
        z.writestr('_rels/.rels', RELS)
        z.writestr('word/document.xml', '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document '
                   '%s><w:body>%s<w:sectPr/></w:body></w:document>' % (W, body))


def main():
    module, convert_text, type_keys, convert_docx = (os.path.abspath(a) for a in sys.argv[1:5])
    failed = 0
    with tempfile.TemporaryDirectory() as top:
        source = os.path.join(top, 'in.docx')
        out = os.path.join(top, 'out.docx')
        write_docx(source)
        with open(source, 'rb') as f:
            original = f.read()
        # (name, command, standard input, the line said for memory)
        cases = [
            ('convert-text to-tamil', [convert_text, 'to-tamil'], 'vaNakkam nanRi\n',
             'convert-text: there is not enough memory to convert the text'),
            ('convert-text from-legacy', [convert_text, 'from-legacy', 'TSCII 1.7'], '\xa5\xa3\xaa\xab\xa6\n',
             'convert-text: there is not enough memory to convert the text'),
            ('type-keys', [type_keys], 'nanRi\nvaNakkam\n', 'type-keys: there is not enough memory to type the keys'),
            ('convert-docx', [convert_docx, '--from', 'Unicode', '--to', 'TSCII 1.7', source, out], '',
             'convert-docx: there is not enough memory to convert the document; nothing was written'),
        ]
        env = dict(os.environ, HOME=top, XDG_RUNTIME_DIR=top, QT_QPA_PLATFORM='offscreen')
        for name, command, given, memory in cases:
            given = given.encode('utf-8' if 'from-legacy' not in name else 'latin-1')
            expected = subprocess.run(command, input=given, capture_output=True, env=env, timeout=60)
            assert expected.returncode == 0, (name, expected.stderr)
            reference = None
            if os.path.exists(out):
                with zipfile.ZipFile(out) as z:
                    reference = z.read('word/document.xml')
                os.remove(out)
            for mode in ('', ' on'):
                # Every point at first, then farther apart: a point a twelfth on from the last.
                n = 1
                while True:
                    if os.path.exists(out):
                        os.remove(out)
                    chosen = dict(env, LD_PRELOAD=module, KAVIREL_FAIL_ALLOCATION='%d 0%s' % (n, mode))
                    done = subprocess.run(command, input=given, capture_output=True, env=chosen, timeout=60)
                    if FAILED_SAID not in done.stderr:
                        break
                    said = done.stderr.replace(FAILED_SAID, b'').decode(errors='replace')
                    problems = []
                    wrote = os.path.exists(out)
                    if done.returncode == 0:
                        if done.stdout != expected.stdout:
                            problems.append('wrote %r' % done.stdout[:80])
                        if wrote:
                            with zipfile.ZipFile(out) as z:
                                if z.read('word/document.xml') != reference:
                                    problems.append('wrote another document')
                    elif done.returncode == 1:
                        # For good, the line names memory; failing once, a step that could not read what
                        # it needs may name what it could not read.
                        if said != memory + '\n' and (mode or said.count('\n') != 1):
                            problems.append('said %r' % said[:300])
                        # The document is whole: memory that runs out opening it is no fault of it.
                        if 'not a document that can be opened' in said:
                            problems.append('said %r' % said[:300])
                        if done.stdout:
                            problems.append('wrote %r' % done.stdout[:80])
                        if wrote:
                            problems.append('wrote out.docx')
                    else:
                        problems.append('exit status %d: %r' % (done.returncode, said[:300]))
                    with open(source, 'rb') as f:
                        if f.read() != original:
                            problems.append('changed in.docx')
                    if problems:
                        failed += 1
                        print('%s, allocation %d failing%s: %s' % (name, n, ' for good' if mode else '',
                                                                  '; '.join(problems)))
                    n += 1 + n // 12
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
