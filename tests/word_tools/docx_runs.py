#!/usr/bin/python3
"""Writes and reads .docx files with python-docx, as another program would, for tests that compare
documents run by run.

  docx_runs.py write OUT.docx   reads JSON from the standard input: a list of blocks, each a paragraph
                                (a list of runs {"text": ..., "font": F (the ascii and hAnsi fonts,
                                python-docx's font.name), "cs": F (the complex-script font), "b", "i",
                                "bCs", "iCs": true, "sz", "szCs": half points}) or a table of one row
                                {"cells": [paragraph, ...]}
  docx_runs.py read IN.docx...  prints a line per run, its fields separated by tabs: text, ascii font,
                                complex-script font, b, i, bCs, iCs, sz, szCs (each as the run itself
                                sets it, "-" when it does not); a line "P" after each paragraph (a
                                table's in the order of its rows and cells), a line "D" after each
                                document."""
import json
import sys

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.table import Table
from docx.text.paragraph import Paragraph

ON_OFF = ['b', 'i', 'bCs', 'iCs']
SIZES = ['sz', 'szCs']
ORDER = ['rStyle', 'rFonts', 'b', 'bCs', 'i', 'iCs', 'sz', 'szCs', 'lang']


def set_property(rpr, name, value=None):
    """Puts w:NAME into the run properties in the schema's order (python-docx's own setters know
    neither the complex-script bold nor its size)."""
    element = OxmlElement('w:' + name)
    if value is not None:
        element.set(qn('w:val'), str(value))
    rank = ORDER.index(name)
    for child in rpr:
        local = child.tag.split('}')[-1]
        if local in ORDER and ORDER.index(local) > rank:
            child.addprevious(element)
            return
    rpr.append(element)


def add_runs(paragraph, runs):
    for spec in runs:
        run = paragraph.add_run(spec['text'])
        if 'font' in spec:
            run.font.name = spec['font']
        rpr = run._r.get_or_add_rPr()
        if 'cs' in spec:
            rpr.get_or_add_rFonts().set(qn('w:cs'), spec['cs'])
        for name in ON_OFF:
            if spec.get(name):
                set_property(rpr, name)
        for name in SIZES:
            if name in spec:
                set_property(rpr, name, spec[name])


def write(out):
    document = docx.Document()
    for block in json.load(sys.stdin):
        if isinstance(block, dict):
            table = document.add_table(rows=1, cols=len(block['cells']))
            for cell, runs in zip(table.rows[0].cells, block['cells']):
                add_runs(cell.paragraphs[0], runs)
        else:
            add_runs(document.add_paragraph(), block)
    document.save(out)


def paragraphs(document):
    """The body's paragraphs in order, a table's row by row and cell by cell."""
    for child in document.element.body.iterchildren():
        if child.tag == qn('w:p'):
            yield Paragraph(child, document)
        elif child.tag == qn('w:tbl'):
            for row in Table(child, document).rows:
                for cell in row.cells:
                    yield from cell.paragraphs


def read(path):
    for paragraph in paragraphs(docx.Document(path)):
        for run in paragraph.runs:
            rpr = run._r.rPr
            fields = [run.text]
            fonts = rpr.rFonts if rpr is not None else None
            for slot in ('ascii', 'cs'):
                fields.append(fonts.get(qn('w:' + slot)) if fonts is not None and fonts.get(qn('w:' + slot))
                              else '-')
            for name in ON_OFF + SIZES:
                element = rpr.find(qn('w:' + name)) if rpr is not None else None
                if element is None:
                    fields.append('-')
                elif name in SIZES:
                    fields.append(element.get(qn('w:val')))
                else:
                    fields.append('0' if element.get(qn('w:val')) in ('0', 'false', 'off') else '1')
            print('\t'.join(fields))
        print('P')
    print('D')


def main():
    if sys.argv[1] == 'write':
        write(sys.argv[2])
    else:
        for path in sys.argv[2:]:
            read(path)


if __name__ == '__main__':
    main()
