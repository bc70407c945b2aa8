#!/usr/bin/python3
"""Writes a .docx with python-docx, as another program would: write_legacy_docx.py OUT.docx FONT
reads JSON from the standard input, a list of blocks: a paragraph is a list of runs [text, marks]
(marks: "b" bold, "i" italic, "" none), a table {"cells": [text, ...]} one row of cells. Every run
is in FONT."""
import json
import sys

import docx
from docx.oxml import OxmlElement
from docx.text.paragraph import Paragraph


def main():
    out, font = sys.argv[1], sys.argv[2]
    document = docx.Document()
    # A paragraph goes in right before the section properties that end the body, instead of
    # being searched a place for, which takes time in the square of the paragraphs (a benchmark's
    # document has a hundred thousand).
    body = document.element.body
    section = body.sectPr
    for block in json.load(sys.stdin):
        if isinstance(block, dict):
            table = document.add_table(rows=1, cols=len(block['cells']))
            for cell, text in zip(table.rows[0].cells, block['cells']):
                cell.paragraphs[0].add_run(text).font.name = font
            continue
        p = OxmlElement('w:p')
        if section is not None:
            section.addprevious(p)
        else:
            body.append(p)
        paragraph = Paragraph(p, document._body)
        for text, marks in block:
            run = paragraph.add_run(text)
            run.font.name = font
            run.bold = 'b' in marks or None
            run.italic = 'i' in marks or None
    document.save(out)


if __name__ == '__main__':
    main()
