#!/usr/bin/env python3
"""Writes the Tamil fonts converter's tables for the legacy 8-bit encodings into data/tables.

For each encoding (its index in "KorvelPlus-TamilFontEncodings.txt") four conversion tables:
  CUSTOM-(100 + index)  legacy to Unicode, normal quotes
  CUSTOM-(151 + index)  legacy to Unicode, decorative quotes
  CUSTOM-(202 + index)  Unicode to legacy, new form of ir, ri, ree
  CUSTOM-(253 + index)  Unicode to legacy, old form
and one line of the quote-glyph list ROVASH-101.

The charts say what each glyph code of an encoding draws. A glyph code is written as the
Windows-1252 character of its byte, as text typed in a legacy font is stored in documents.
TSCII 1.7 follows the published standard (the C library's TSCII charmap); TAM follows the TAM
chart as the Debian TAMu fonts draw it (both charts below). Bamini, Vanavil and TAB are read from
charts/*.txt, each checked against its own font (the format is described at the top of each).
Tests check them all against those independent sources.

Usage: tools/legacy_tables/generate.py [DATA_TABLES_DIR]
"""
import argparse
import os

VIRAMA = '\u0BCD'
AA, I, II, U, UU = '\u0BBE', '\u0BBF', '\u0BC0', '\u0BC1', '\u0BC2'
E, EE, AI = '\u0BC6', '\u0BC7', '\u0BC8'
O, OO, AU, AU_MARK = '\u0BCA', '\u0BCB', '\u0BCC', '\u0BD7'
TAMIL_CONSONANTS = 'கஙசஞடணதநபமயரலவழளறன'
GRANTHA = ['ஜ', 'ஷ', 'ஸ', 'ஹ', 'க்ஷ']
RA = 'ர'

# Quote placeholders, written in the sources as the stored tables write them.
PH_LSQ, PH_RSQ, PH_LDQ, PH_RDQ = '\u0250', '\u0251', '\u0252', '\u0253'
PH_DQ, PH_APOS = '\uFF02', '\uFF07'  # become U+0227 and U+022C when a table is parsed


def cp(byte_values):
    """The Windows-1252 characters of bytes (unassigned bytes map through, as Windows does)."""
    out = ''
    for b in byte_values:
        out += bytes([b]).decode('cp1252') if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b)
    return out


def series(start, letters):
    """Consecutive bytes from `start`, one for each letter."""
    return {cp([start + k]): letter for k, letter in enumerate(letters)}


class Encoding:
    def __init__(self, index, name, glyphs, prefix, suffix, quotes, straight_quotes, new_form=None,
                 old_form=None, read_only=(), reads_ee_au=False, notes=''):
        self.index = index
        self.name = name
        self.glyphs = glyphs      # glyph code -> Unicode text it draws (each code once)
        self.prefix = prefix      # vowel sign -> glyph code drawn before the consonant
        self.suffix = suffix      # vowel sign -> glyph code drawn after it
        self.quotes = quotes      # glyph code -> quote placeholder
        self.straight_quotes = straight_quotes
        self.new_form = new_form or {}  # Unicode -> glyph codes, for the new form of ir, ri, ree
        self.old_form = old_form or {}
        self.read_only = set(read_only)  # glyph codes read but never written
        self.reads_ee_au = reads_ee_au    # EE + consonant + AU length mark reads as AU as well
        self.notes = notes

    def consonants(self):
        return list(TAMIL_CONSONANTS) + GRANTHA

    def preferred(self, text):
        """The glyph code written for `text` (the shortest), or None."""
        found = [code for code, drawn in self.glyphs.items() if drawn == text and code not in self.read_only]
        return min(found, key=len) if found else None


def tscii():
    g = {}
    g.update(series(0x80, ['௦', '௧']))
    g[cp([0x82])] = 'ஸ்ரீ'
    g.update(series(0x83, ['ஜ', 'ஷ', 'ஸ', 'ஹ', 'க்ஷ', 'ஜ்', 'ஷ்', 'ஸ்', 'ஹ்', 'க்ஷ்']))
    g.update(series(0x8D, ['௨', '௩', '௪', '௫']))
    g.update(series(0x95, ['௬', '௭', '௮', '௯', 'ஙு', 'ஞு', 'ஙூ', 'ஞூ', '௰', '௱', '௲']))
    g.update(series(0xAB, ['அ', 'ஆ']))
    g.update(series(0xAE, ['ஈ', 'உ', 'ஊ', 'எ', 'ஏ', 'ஐ', 'ஒ', 'ஓ', 'ஔ', 'ஃ']))
    g.update(series(0xB8, list(TAMIL_CONSONANTS)))
    g.update(series(0xCA, ['டி', 'டீ']))
    g.update(series(0xCC, [c + U for c in 'கசடணதநபமயரலவழளறன']))
    g.update(series(0xDC, [c + UU for c in 'கசடணதநபமயரலவழளறன']))
    g.update(series(0xEC, [c + VIRAMA for c in TAMIL_CONSONANTS]))
    g[cp([0xFE])] = 'இ'
    g[cp([0xAD])] = 'இ'  # where TSCII 1.6 and the TSCu fonts put it; read, never written
    # The TSCu fonts map 0x80, 0x8E and 0x9E as those code points, not as the Windows-1252 €, Ž
    # and ž, which came into the code page after them: written so, so that the fonts draw them, and
    # read both ways.
    windows = [cp([b]) for b in (0x80, 0x8E, 0x9E)]
    for b in (0x80, 0x8E, 0x9E):
        g[chr(b)] = g[cp([b])]
    return Encoding(
        1, 'TSCII 1.7', g,
        prefix={E: cp([0xA6]), EE: cp([0xA7]), AI: cp([0xA8])},
        suffix={AA: cp([0xA1]), I: cp([0xA2]), II: cp([0xA3]), U: cp([0xA4]), UU: cp([0xA5]),
                AU_MARK: cp([0xAA])},
        quotes={cp([0x91]): PH_LSQ, cp([0x92]): PH_RSQ, cp([0x93]): PH_LDQ, cp([0x94]): PH_RDQ},
        straight_quotes=True, read_only=[cp([0xAD])] + windows, reads_ee_au=True,
        notes='TSCII has no glyph of its own for the short forms of ir, ri, ree: both runs write them '
              'alike. It has no SHA, no Om and no lone virama.')


def tam():
    g = {}
    g.update(series(0x41, [c + I for c in 'கஙசஞணதநபமயரலவழளறனஸஷஜஹ'] + ['க்ஷி']))
    g.update(series(0x57, [c + II for c in 'கஙசஞ']))
    g.update(series(0x61, [c + II for c in 'ணதநபமயரலவழளறனஸஷஜஹ'] + ['க்ஷீ']))
    g.update(series(0x76, ['ஸ்', 'ஷ்', 'ஜ்', 'ஹ்', 'க்ஷ்']))
    g.update(series(0x82, [c + VIRAMA for c in 'கஙசஞடணதநபமய']))
    g[cp([0x98])] = 'ர்'  # the short form
    g.update(series(0x99, [c + VIRAMA for c in 'லவழள']))
    g[cp([0x9F])] = 'ற்'
    g[cp([0xA1])] = 'ன்'
    g.update(series(0xAE, ['டி', 'டீ']))
    g.update(series(0xB0, [c + U for c in 'கஙசஞடணத']))
    g.update(series(0xB8, [c + U for c in 'நபமயரலவழளறன']))
    g.update(series(0xC3, [c + UU for c in 'கஙசஞடணத']))
    g.update(series(0xCB, [c + UU for c in 'நபமயர']))
    g.update(series(0xD6, [c + UU for c in 'லவழளறன']))
    g.update(series(0xDC, ['அ', 'ஆ', 'இ', 'ஈ', 'உ', 'ஊ', 'எ', 'ஏ', 'ஐ', 'ஒ', 'ஓ', 'ஃ']))
    g.update(series(0xE8, list(TAMIL_CONSONANTS) + ['ஸ', 'ஷ', 'ஜ', 'ஹ', 'க்ஷ', 'ஸ்ரீ']))
    g[cp([0xE5, 0xF7])] = 'ஔ'  # O and the AU length mark, which TAM draws as LLA
    pulli = cp([0xA2])
    return Encoding(
        2, 'TAM', g,
        prefix={E: cp([0xAA]), EE: cp([0xAB]), AI: cp([0xAC])},
        suffix={VIRAMA: pulli, AA: cp([0xA3]), I: cp([0xA4]), II: cp([0xA6]), U: cp([0xA7]),
                UU: cp([0xA8]), AU_MARK: cp([0xF7])},
        quotes={cp([0x91]): PH_LSQ, cp([0x92]): PH_RSQ, cp([0x93]): PH_LDQ, cp([0x94]): PH_RDQ,
                cp([0xD4]): PH_LSQ, cp([0xD5]): PH_RSQ, cp([0xD2]): PH_LDQ, cp([0xD3]): PH_RDQ},
        straight_quotes=True,
        new_form={RA + VIRAMA: cp([0xF3]) + pulli, RA + I: cp([0xF3, 0xA4]), RA + II: cp([0xF3, 0xA6])},
        old_form={RA + VIRAMA: cp([0x98]), RA + I: cp([0x4B]), RA + II: cp([0x67])},
        notes='TAM draws RA with its full stem before the separate virama and vowel-sign glyphs (the new '
              'form) or as its own short-stemmed glyphs (the old form). Its ASCII letters are Tamil '
              'syllables. It has no SHA, no Om and no Tamil digits.')


class ChartEncoding:
    """An encoding given by a checked chart: every syllable's glyph codes listed as they are."""

    def __init__(self, index, name, chart, notes):
        self.index = index
        self.name = name
        self.notes = notes
        self.lines = read_chart(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'charts', chart))

    def of(self, *kinds):
        lines = [(code, text) for code, text, kind in self.lines if kind in kinds]
        if 'write' in kinds:
            lines += self.composed()
        return lines

    def composed(self):
        """Syllables the chart does not list, of a consonant it writes and a sign it has a lone glyph
        for, written as the two (prefix signs first), as the font draws them."""
        written = {text: code for code, text, kind in self.lines if kind == 'write'}
        signs = {}
        for code, sign, kind in self.lines:
            if kind == 'sign':
                signs.setdefault(sign, code)
        parts = {O: (E, AA), OO: (EE, AA), AU: (E, AU_MARK)}
        out = []
        for consonant in list(TAMIL_CONSONANTS) + GRANTHA + ['ஶ']:
            if consonant not in written:
                continue
            base = written[consonant]
            for sign in SIGNS[1:]:
                if consonant + sign in written:
                    continue
                before, after = parts.get(sign, (sign, None) if sign in (E, EE, AI) else (None, sign))
                if (before and before not in signs) or (after and after not in signs):
                    continue
                out.append(((signs[before] if before else '') + base + (signs[after] if after else ''),
                            consonant + sign))
        return out


def unescape(text):
    out, i = '', 0
    while i < len(text):
        if text.startswith('\\u{', i):
            end = text.index('}', i)
            out += chr(int(text[i + 3:end], 16))
            i = end + 1
        elif text.startswith('\\\\', i):
            out += '\\'
            i += 2
        else:
            out += text[i]
            i += 1
    return out


def read_chart(path):
    lines = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            fields = line.split('\t')
            assert len(fields) >= 3 and fields[2] in ('write', 'read', 'pair', 'sign', 'quote'), (path, number, line)
            lines.append((unescape(fields[0]), unescape(fields[1]), fields[2]))
    return lines


ENCODINGS = [tscii(), tam(),
             ChartEncoding(3, 'Bamini', 'bamini.txt',
                           'Bamini writes the semicolon as "@" and the comma as ">" (";" is its pulli, "," '
                           'its I). It has no separate glyphs for the old form of ir, ri, ree: both runs '
                           'write them alike. It has no SHA, no Om and no Tamil digits.'),
             ChartEncoding(4, 'Vanavil', 'vanavil.txt',
                           'Vanavil reads the old forms of NNAA, RRAA, NNNAA and of the AI sign before NNA, '
                           'LA, LLA and NNNA, and writes the new ones; both runs of ir, ri, ree write alike. '
                           'It has no Tamil digits.'),
             ChartEncoding(5, 'TAB', 'tab.txt',
                           'TAB has no separate glyphs for the old form of ir, ri, ree: both runs write them '
                           'alike. It has no SHA, no Om and no Tamil digits.')]

# Syllables whose two-part Unicode spelling is converted like the one-character sign.
TWO_PART = {O: E + AA, OO: EE + AA, AU: E + AU_MARK}


def syllable_codes(enc, consonant, sign, form):
    """The glyph codes of consonant + sign in the from-Unicode direction, or None."""
    text = consonant + sign
    chosen = enc.new_form if form == 'new' else enc.old_form
    if text in chosen:
        return chosen[text]
    single = enc.preferred(text)
    if single:
        return single
    base = enc.preferred(consonant)
    if base is None:
        return None
    if sign == '':
        return base
    if sign in enc.suffix:
        return base + enc.suffix[sign]
    if sign in enc.prefix:
        return enc.prefix[sign] + base
    if sign == O:
        return enc.prefix[E] + base + enc.suffix[AA]
    if sign == OO:
        return enc.prefix[EE] + base + enc.suffix[AA]
    if sign == AU and AU_MARK in enc.suffix:
        return enc.prefix[E] + base + enc.suffix[AU_MARK]
    return None


SIGNS = ['', AA, I, II, U, UU, E, EE, AI, O, OO, AU, VIRAMA]


def longest_first(rules):
    return sorted(rules, key=lambda r: -len(r[0]))


def dedupe(rules):
    seen, out = set(), []
    for find, repl in rules:
        if find not in seen:
            seen.add(find)
            out.append((find, repl))
    return out


def toward_unicode(enc, decorative):
    quote_rules = [(code, ph) for code, ph in enc.quotes.items()]
    if enc.straight_quotes:
        quote_rules += [("'", PH_APOS), ('"', PH_DQ)]

    main = []
    for c in enc.consonants():
        base_codes = [code for code, drawn in enc.glyphs.items() if drawn == c]
        for base in base_codes:
            # Prefix signs stand before the consonant in the glyph stream.
            main.append((enc.prefix[E] + base + enc.suffix[AA], c + O))
            main.append((enc.prefix[EE] + base + enc.suffix[AA], c + OO))
            if AU_MARK in enc.suffix:
                main.append((enc.prefix[E] + base + enc.suffix[AU_MARK], c + AU))
                if enc.reads_ee_au:
                    main.append((enc.prefix[EE] + base + enc.suffix[AU_MARK], c + AU))
            for sign in (E, EE, AI):
                main.append((enc.prefix[sign] + base, c + sign))
            for sign, code in enc.suffix.items():
                # A sign glyph after KSSA is read only where the chart has no glyph of its own for
                # the syllable: the font draws the conjunct's own glyph there.
                if sign != AU_MARK and not (len(c) > 1 and enc.preferred(c + sign)):
                    main.append((base + code, c + sign))
    for code, drawn in enc.glyphs.items():
        main.append((code, drawn))
    for text, codes in list(enc.new_form.items()) + list(enc.old_form.items()):
        main.append((codes, text))
    main = dedupe(longest_first(main))

    if decorative:
        block = [(PH_LSQ, '‘'), (PH_RSQ, '’'), (PH_LDQ, '“'), (PH_RDQ, '”')]
    else:
        block = [(PH_LSQ, "'"), (PH_RSQ, "'"), (PH_LDQ, '"'), (PH_RDQ, '"')]
    block += [(PH_APOS, "'"), (PH_DQ, '"')]

    tail = [(enc.prefix[E] + enc.suffix[AA], O), (enc.prefix[EE] + enc.suffix[AA], OO)]
    if enc.reads_ee_au:
        tail.append((enc.prefix[E] + enc.suffix[AU_MARK], AU))
    tail += [(code, sign) for sign, code in enc.suffix.items()]
    tail += [(code, sign) for sign, code in enc.prefix.items()]
    return quote_rules, main, block, tail


def from_unicode(enc, form):
    quote_rules = [('"', PH_DQ), ("'", PH_APOS), ('‘', PH_LSQ), ('’', PH_RSQ), ('“', PH_LDQ), ('”', PH_RDQ)]
    main = []
    for c in enc.consonants():
        for sign in SIGNS:
            codes = syllable_codes(enc, c, sign, form)
            if codes is None:
                continue
            main.append((c + sign, codes))
            if sign in TWO_PART:
                main.append((c + TWO_PART[sign], codes))
    syllables = {c + s for c in enc.consonants() for s in SIGNS}
    for drawn in enc.glyphs.values():
        if drawn not in syllables:
            main.append((drawn, enc.preferred(drawn)))
    main = dedupe(longest_first(main))

    placeholder_codes = {}
    for code, ph in enc.quotes.items():
        placeholder_codes.setdefault(ph, code)
    block = [(ph, placeholder_codes[ph]) for ph in (PH_LSQ, PH_RSQ, PH_LDQ, PH_RDQ)]
    block += [(PH_DQ, '"'), (PH_APOS, "'")]

    tail = []
    for sign, (before, after) in {O: (E, AA), OO: (EE, AA), AU: (E, AU_MARK)}.items():
        if after in enc.suffix:
            tail.append((sign, enc.prefix[before] + enc.suffix[after]))
    tail += [(sign, code) for sign, code in enc.suffix.items() if sign != AU_MARK]
    tail += [(sign, code) for sign, code in enc.prefix.items()]
    if AU_MARK in enc.suffix:
        tail.append((AU_MARK, enc.suffix[AU_MARK]))
    return quote_rules, main, block, tail


QUOTE_PLACEHOLDERS = {'‘': PH_LSQ, '’': PH_RSQ, '“': PH_LDQ, '”': PH_RDQ, '"': PH_DQ, "'": PH_APOS}


def is_tamil(text):
    return any('\u0B80' <= ch <= '\u0BFF' for ch in text)


def check_order(rules, what):
    """No rule may put in a text that a later rule finds (the later rule would read it again), but
    for the placeholders, which are put in to be found."""
    for i, (_, repl) in enumerate(rules):
        for find, _ in rules[i + 1:]:
            if '\u0226' <= find[0] <= '\u0253' or '\uFF01' <= find[0] <= '\uFF5E':
                continue
            assert find not in repl, '%s: %r is put in before the rule for %r' % (what, repl, find)


def chart_toward_unicode(enc, decorative):
    quote_rules = [(code, QUOTE_PLACEHOLDERS[q]) for code, q in enc.of('quote')]
    main = [(code, text) for code, text in enc.of('write', 'read') if code != text]
    # E, a consonant and LLA, or O and LLA, with a sign of its own after the LLA: the LLA is no AU
    # length mark there (the vowel AU takes no sign either).
    lla = [code for code, text in enc.of('write') if text == 'ள'][0]
    for code, text in enc.of('write'):
        if (text.endswith(AU) or text == 'ஔ') and code.endswith(lla):
            before = 'ஒ' if text == 'ஔ' else text[:-1] + E
            for after, drawn in enc.of('write', 'read'):
                if after.startswith(lla) and len(after) > len(lla) and drawn.startswith('ள'):
                    main.append((code[:-len(lla)] + after, before + drawn))
    main = dedupe(longest_first(main))
    # Punctuation that another glyph's code stands for comes out last, so that no rule reads it again.
    main = [r for r in main if is_tamil(r[1])] + [r for r in main if not is_tamil(r[1])]
    # Glyph pairs that draw a letter wherever they stand are read before all else: the glyphs on
    # either side of them never take them as their own sign.
    main = enc.of('pair') + main

    if decorative:
        block = [(PH_LSQ, '‘'), (PH_RSQ, '’'), (PH_LDQ, '“'), (PH_RDQ, '”')]
    else:
        block = [(PH_LSQ, "'"), (PH_RSQ, "'"), (PH_LDQ, '"'), (PH_RDQ, '"')]
    block += [(PH_APOS, "'"), (PH_DQ, '"')]

    singles = {code for code, _ in enc.of('write', 'read', 'pair')}
    put_in = ''.join(text for _, text in main + block)
    signs = [(code, sign) for code, sign in enc.of('sign') if code not in singles and code not in put_in]
    first = {}
    for code, sign in signs:
        first.setdefault(sign, code)
    tail = []
    if E in first and AA in first:
        tail.append((first[E] + first[AA], O))
    if EE in first and AA in first:
        tail.append((first[EE] + first[AA], OO))
    tail += [(code, sign) for code, sign in signs if sign in (E, EE, AI)]
    # A sign drawn after its letter attaches only to a letter that takes one: a bare consonant.
    # Elsewhere its glyph is what it looks like: Bamini's _ in a fill-in blank "______" (also right
    # after a word, "முகவரி______": a vowel sign never follows another), a + between numbers. Only
    # the second half of a two-part vowel follows a sign, the ெ or ே it completes; those lines run
    # first, so that a sign put on a consonant is not taken for a letter a further sign attaches to.
    written = {text for _, text in enc.of('write')}
    consonants = [c for c in list(TAMIL_CONSONANTS) + ['ஜ', 'ஷ', 'ஸ', 'ஹ', 'ஶ'] if c in written]
    after = [(code, sign) for code, sign in signs if sign not in (E, EE, AI)]
    two_part = {(E, AA), (EE, AA), (E, AU_MARK)}
    tail += [(v + code, v + sign) for v in (E, EE) for code, sign in after if (v, sign) in two_part]
    tail += [(c + code, c + sign) for c in consonants for code, sign in after]
    check_order(quote_rules + main + block + tail, enc.name + ' to Unicode')
    return quote_rules, main, block, tail


def chart_from_unicode(enc, form):
    del form  # the charts' encodings write ir, ri, ree alike in both forms
    quote_rules = [('"', PH_DQ), ("'", PH_APOS), ('‘', PH_LSQ), ('’', PH_RSQ), ('“', PH_LDQ), ('”', PH_RDQ)]
    written = [(text, code) for code, text in enc.of('write') if code != text]
    for text, code in list(written):
        for sign, parts in TWO_PART.items():
            if text.endswith(sign):
                written.append((text[:-1] + parts, code))
    # Punctuation that a glyph's code stands for goes first, before any rule puts that code in.
    main = [r for r in written if not is_tamil(r[0])] + longest_first([r for r in written if is_tamil(r[0])])
    main = dedupe(main)

    quote_codes = {}
    for code, q in enc.of('quote'):
        quote_codes.setdefault(q, code)
    block = [(ph, quote_codes[q]) for q, ph in ((('‘', PH_LSQ), ('’', PH_RSQ), ('“', PH_LDQ), ('”', PH_RDQ)))]
    # A straight quote takes the encoding's straight glyph, else the closing curly one.
    block += [(PH_DQ, quote_codes.get('"', quote_codes['”'])), (PH_APOS, quote_codes.get("'", quote_codes['’']))]

    sign_codes = {}
    for code, sign in enc.of('sign'):
        sign_codes.setdefault(sign, code)
    tail = []
    for sign, (before, after) in {O: (E, AA), OO: (EE, AA), AU: (E, AU_MARK)}.items():
        if before in sign_codes and after in sign_codes:
            tail.append((sign, sign_codes[before] + sign_codes[after]))
    tail += [(sign, code) for sign, code in sign_codes.items() if sign != AU_MARK]
    if AU_MARK in sign_codes:
        tail.append((AU_MARK, sign_codes[AU_MARK]))
    check_order(quote_rules + main + block + tail, 'Unicode to ' + enc.name)
    return quote_rules, main, block, tail


def escape(text):
    """The readable form: invisible characters, a backslash and a "#" that would start a comment line
    escaped."""
    out = ''
    for i, ch in enumerate(text):
        o = ord(ch)
        if o < 0x20 or 0x7F <= o <= 0xA0 or o == 0xAD or ch == '\\' or (i == 0 and ch == '#'):
            out += '\\\\' if ch == '\\' else '\\u{%04X}' % o
        else:
            out += ch
    return out


def write_table(path, title, sections):
    lines = ['# ' + title, '# Generated by tools/legacy_tables/generate.py; edit the charts there.',
             '# Each line: a find text, one space, its replacement; the lines run in order, each a',
             '# replace-all over what the lines before it left.']
    for heading, rules in sections:
        lines.append('')
        lines.append('# ' + heading)
        for find, repl in rules:
            assert ' ' not in find and ' ' not in repl and find and repl, (find, repl)
            lines.append(escape(find) + ' ' + escape(repl))
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out', nargs='?', metavar='DATA_TABLES_DIR',
                        default=os.path.join(os.path.dirname(__file__), '..', '..', 'data', 'tables'))
    out = parser.parse_args().out
    quote_lines = ['Unicode']
    for enc in sorted(ENCODINGS, key=lambda e: e.index):
        charted = isinstance(enc, ChartEncoding)
        assert enc.index == len(quote_lines), enc.name
        for decorative in (False, True):
            q, m, b, t = (chart_toward_unicode if charted else toward_unicode)(enc, decorative)
            table_id = enc.index + (151 if decorative else 100)
            write_table(os.path.join(out, 'CUSTOM-%d.txt' % table_id),
                        '%s to Unicode, %s quotes. %s' % (enc.name, 'decorative' if decorative else 'normal',
                                                          enc.notes),
                        [('Quote glyphs become quote placeholders; the straight ones run with wildcards.', q),
                         ('Syllables and letters, longest first; prefix vowel signs stand before the consonant.',
                          m),
                         ('The placeholder block: the quotes as the option asks.', b),
                         ('The vowel-sign tail: lone vowel signs, converted only when asked%s.' %
                          ('; a sign drawn after its letter only after a letter that takes one' if charted else ''),
                          t)])
        for form in ('new', 'old'):
            q, m, b, t = (chart_from_unicode if charted else from_unicode)(enc, form)
            table_id = enc.index + (202 if form == 'new' else 253)
            write_table(os.path.join(out, 'CUSTOM-%d.txt' % table_id),
                        'Unicode to %s, %s form of ir, ri, ree. %s' % (enc.name, form, enc.notes),
                        [('Quotes become quote placeholders; the first two run with wildcards.', q),
                         ('Syllables and letters, longest first.', m),
                         ('The placeholder block: the encoding\'s quote glyphs.', b),
                         ('The vowel-sign tail: lone vowel signs, converted only when asked.', t)])
        if charted:
            order = '‘’“”\'"'
            glyphs = [code for code, q in sorted(enc.of('quote'), key=lambda line: order.index(line[1]))]
        else:
            glyphs = list(enc.quotes) + ["'", '"']
        quote_lines.append('     '.join([enc.name] + glyphs))
    with open(os.path.join(out, 'ROVASH-101.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('# The quote glyphs of each encoding, a line per encoding index (line 0 is Unicode\'s):\n'
                '# the encoding\'s name, then its quote glyphs, separated by five spaces.\n'
                '# Generated by tools/legacy_tables/generate.py.\n')
        f.write('\n'.join(escape(l) for l in quote_lines) + '\n')


if __name__ == '__main__':
    main()
