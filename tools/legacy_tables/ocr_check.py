#!/usr/bin/python3
"""Checks a legacy encoding's tables against its font by drawing real words and reading them back.

A seeded sample of aspell-ta's words is written in the encoding (convert-text to-legacy), drawn
with the font (build/tools/font-chart --draw, HarfBuzz shaping) and read by OCR (tesseract -l tam,
one thread). A word passes when the OCR reads the legacy drawing as the word itself, or as it
reads the same word drawn in Lohit Tamil (the OCR's own misreadings are no fault of the table).
The OCR's misreadings of a font's style (its டு read as டூ, say) change with the size, a wrong
glyph does not: a word that fails is drawn again at the next size, and fails only at the last.
Each word that fails is printed with both readings and a picture of its legacy drawing.

Usage: tools/legacy_tables/ocr_check.py [--words N] [--seed S] [--min PERCENT] [--out DIR]
                                        [--build DIR] ENCODING FONT [ENCODING FONT ...]
ENCODING is a name of the converter's list ("Bamini"), FONT the font file. Exit status 0 when every
encoding reaches PERCENT (99), 1 when one does not, 77 when a font, the OCR or the word list is
missing (nothing was checked).
"""
import argparse
import gzip
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unicodedata
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LOHIT = '/usr/share/fonts/truetype/lohit-tamil/Lohit-Tamil.ttf'
WORD_LIST = '/usr/share/aspell/ta.cwl.gz'
SKIP = 77
SIZES = (48, 32, 64, 40, 56, 24)  # pixels, tried in turn


def aspell_words():
    with gzip.open(WORD_LIST, 'rb') as f:
        packed = f.read()
    words = subprocess.run(['precat'], input=packed, capture_output=True, check=True).stdout
    return [w for w in words.decode('utf-8').split('\n') if w]


def draw(font_chart, font, lines, folder, size):
    """Draws each line (UTF-8 text) into folder/0001.pgm and so on; returns the pictures' paths."""
    os.makedirs(folder, exist_ok=True)
    subprocess.run([font_chart, font, '--draw', folder, str(size)], input='\n'.join(lines) + '\n', text=True,
                   check=True)
    return [os.path.join(folder, '%04d.pgm' % (i + 1)) for i in range(len(lines))]


def read_back(pictures, folder):
    """The OCR's reading of each picture, in order (one tesseract run over a list of them)."""
    listing = os.path.join(folder, 'pictures.txt')
    with open(listing, 'w') as f:
        f.write('\n'.join(pictures) + '\n')
    env = dict(os.environ, OMP_THREAD_LIMIT='1')
    out = subprocess.run(['tesseract', listing, 'stdout', '-l', 'tam', '--psm', '7'], capture_output=True,
                         env=env, check=True).stdout.decode('utf-8')
    pages = out.split('\f')
    assert len(pages) >= len(pictures), 'tesseract gave %d pages for %d pictures' % (len(pages), len(pictures))
    return [normal(p) for p in pages[:len(pictures)]]


def normal(text):
    text = unicodedata.normalize('NFC', text)
    return ''.join(ch for ch in text if not ch.isspace() and ch not in '\u200c\u200d')


def legacy_texts(convert_text, encoding, words):
    """Each word in the encoding, as the Windows-1252 characters of its bytes (as documents hold it)."""
    out = subprocess.run([convert_text, 'to-legacy', encoding], input='\n'.join(words).encode('utf-8'),
                         capture_output=True, check=True)
    texts = out.stdout.split(b'\n')
    assert len(texts) == len(words), (len(texts), len(words))
    return [''.join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode('cp1252') for b in t)
            for t in texts]


def write_png(pgm, png):
    """A PGM picture as a PNG (greyscale), for looking at."""
    with open(pgm, 'rb') as f:
        data = f.read()
    header, width_height, _, pixels = data.split(b'\n', 3)
    assert header == b'P5'
    width, height = map(int, width_height.split())
    raw = b''.join(b'\0' + pixels[y * width:(y + 1) * width] for y in range(height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(png, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def check(encoding, font, sample, tools, work, out, minimum):
    legacy = legacy_texts(tools['convert-text'], encoding, sample)
    left = list(range(len(sample)))  # the words not read back yet
    for size in SIZES:
        folder = os.path.join(work, '%s-%d' % (encoding, size))
        words = [sample[i] for i in left]
        drawn = draw(tools['font-chart'], font, [legacy[i] for i in left], os.path.join(folder, 'legacy'), size)
        reference = draw(tools['font-chart'], LOHIT, words, os.path.join(folder, 'lohit'), size)
        readings = read_back(drawn + reference, folder)
        legacy_read, lohit_read = readings[:len(words)], readings[len(words):]
        failing = [k for k, word in enumerate(words) if legacy_read[k] not in (normal(word), lohit_read[k])]
        if size == SIZES[-1]:
            for k in failing:
                i = left[k]
                picture = os.path.join(out, '%s-%04d.png' % (encoding, i + 1))
                write_png(drawn[k], picture)
                print('%s: %s written %s reads as %s (in Lohit Tamil: %s); picture %s' %
                      (encoding, sample[i], ascii(legacy[i]), legacy_read[k], lohit_read[k], picture))
        left = [left[k] for k in failing]
        if not left:
            break
    share = 100.0 * (len(sample) - len(left)) / len(sample)
    print('%s in %s: %d of %d words read back (%.1f%%)' %
          (encoding, os.path.basename(font), len(sample) - len(left), len(sample), share))
    return share >= minimum


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--words', type=int, default=1000)
    parser.add_argument('--seed', type=int, default=42)
    parser.add_argument('--min', type=float, default=99.0)
    parser.add_argument('--out', help='the pictures of the words that fail (BUILD/ocr-check unless given)')
    parser.add_argument('--build', default=os.path.join(HERE, '..', '..', 'build'))
    parser.add_argument('pairs', nargs='+', metavar='ENCODING FONT')
    args = parser.parse_args()
    if len(args.pairs) % 2:
        parser.error('give an ENCODING and a FONT for each encoding')
    args.out = args.out or os.path.join(args.build, 'ocr-check')
    pairs = list(zip(args.pairs[::2], args.pairs[1::2]))

    # What the set-up installs is told apart from the legacy fonts, which come from elsewhere.
    missing = [p for p in (LOHIT, WORD_LIST) if not os.path.exists(p)]
    if not shutil.which('tesseract') or not shutil.which('precat'):
        missing.append('tesseract or precat')
    if missing:
        print('ocr_check: skipped, not installed: ' + ', '.join(missing))
        return SKIP
    missing = [font for _, font in pairs if not os.path.exists(font)]
    if missing:
        print('ocr_check: skipped, the legacy fonts are not there: ' + ', '.join(missing))
        return SKIP
    tools = {name: os.path.join(args.build, 'tools', name) for name in ('convert-text', 'font-chart')}

    words = aspell_words()
    sample = random.Random(args.seed).sample(words, min(args.words, len(words)))
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix='kavirel-ocr-') as work:
        passed = [check(encoding, font, sample, tools, work, args.out, args.min) for encoding, font in pairs]
    return 0 if all(passed) else 1


if __name__ == '__main__':
    sys.exit(main())
