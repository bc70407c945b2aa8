#!/usr/bin/env python3
"""Writes the readable sources of the two Tanglish tables (data/tables/GGG-100.txt and GGG-1000.txt).

The Tanglish is the Tanglish of the built-in Tamil phonetic scheme with every option off: the forward
table turns the keys a person types into the Tamil the scheme types for them, and the reverse table
writes each Tamil word as keys that the scheme and the forward table both turn back into that word.

Both tables are ordered replace-all lines, so the order below is part of their meaning.
Run:  python3 tools/tanglish_tables/generate.py   (from the repository root, or give the output folder)
"""
import argparse
import os

VIRAMA = "\u0BCD"
ZWNJ = "\u200C"
# Stands for a NA inside a word while the reverse table runs (written "nh" there, "n" at a word's start).
INNER_NA = "\uFDD1"
# The same for NYA: Gn inside a word, gn at its start.
INNER_NYA = "\uFDD2"
# Letters written with other keys where their usual keys would join the keys before them:
# HA as H, KSSA as X (after NA or NNNA), THA as Th (after NNNA-HA or NYA-HA).
HA_AS_H = "\uFDD3"
KSSA_AS_X = "\uFDD4"
THA_AS_TH = "\uFDD5"
MARKERS = (INNER_NA, INNER_NYA, HA_AS_H, KSSA_AS_X, THA_AS_TH)

CONSONANTS = "கஙசஞடணதநபமயரலவழளறனஜஷஸஹ"
SHA = "\u0BB6"  # ஶ
ALL_CONSONANTS = CONSONANTS + SHA
# Vowel signs by the scheme's vowel keys.
SIGN = {"A": "ா", "i": "ி", "I": "ீ", "u": "ு", "U": "ூ", "e": "ெ", "E": "ே", "o": "ொ", "O": "ோ"}
INDEPENDENT = {"a": "அ", "A": "ஆ", "i": "இ", "I": "ஈ", "u": "உ", "U": "ஊ", "e": "எ", "E": "ஏ", "o": "ஒ", "O": "ஓ"}
VOWEL_KEYS = "aAiIuUeEoO"
ALL_SIGNS = "ாிீுூெேைொோௌ"
ALL_INDEPENDENT = "அஆஇஈஉஊஎஏஐஒஓஔ"
LETTERS = "".join(chr(c) for c in range(ord("A"), ord("Z") + 1)) + "".join(chr(c) for c in range(ord("a"), ord("z") + 1))
DIGITS = "0123456789"
TAMIL_DIGITS = "௦௧௨௩௪௫௬௭௮௯"


def esc(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch in MARKERS + (ZWNJ, "\u200D") or ord(ch) < 32:
            out.append("\\u{%04X}" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


class Table:
    def __init__(self):
        self.out = []
        self.seen = set()

    def comment(self, *lines):
        self.out.append("")
        for line in lines:
            self.out.append("# " + line if line else "#")

    def line(self, find, repl):
        self.out.append(esc(find) + "\t" + esc(repl))

    def text(self, header):
        return "\n".join(["# " + h if h else "#" for h in header] + self.out) + "\n"


# ---------------------------------------------------------------------------------------------
# The scheme's answer to a vowel key, given the last character typed (options off, no Sri context).
# Returns (characters dropped, text appended) or None when the key just appends its own vowel.
def vowel_step(last, key):
    consonant = last in ALL_CONSONANTS
    if key == "a":
        if last == VIRAMA:
            return (1, "")
        if consonant:
            return (0, "ா")
        table = {"ொ": "ோ", "அ": "ஆ", "ஒ": "ஓ", "எ": "ஈ", "ெ": "ீ"}
        if last in table:
            return (1, table[last])
        if last == "ி":
            return (0, "ய")
        return None
    if key == "i":
        if last == VIRAMA:
            return (1, "ி")
        if consonant:
            return (0, "ை")
        if last == "அ":
            return (1, "ஐ")
        if last == "ி":
            return (1, "ீ")
        if last == "இ":
            return (1, "ஈ")
        if last in "ாெொோூேை" or last in "ஆஈஉஊஎஏஐஒஓ" or last == "ீ":
            return (0, "ய" + VIRAMA)
        return None
    if key == "u":
        if last == VIRAMA:
            return (1, "ு")
        if consonant:
            return (0, "ௌ")
        table = {"ு": "ூ", "ொ": "ௌ", "அ": "ஔ", "உ": "ஊ", "ஒ": "ஔ"}
        if last in table:
            return (1, table[last])
        if last == "ஃ":
            return (1, "க" + VIRAMA + "வ" + VIRAMA)
        return None
    if key == "e":
        if last == VIRAMA:
            return (1, "ெ")
        if consonant:
            return (0, "ே")
        table = {"ெ": "ீ", "ொ": "ோ", "அ": "ஏ", "எ": "ஈ", "ஒ": "ஓ"}
        if last in table:
            return (1, table[last])
        return None
    if key == "o":
        if last == VIRAMA:
            return (1, "ொ")
        table = {"ொ": "ூ", "ஒ": "ஊ"}
        if last in table:
            return (1, table[last])
        if last in "ிெ":
            return (1, "ியோ")
        return None
    if key == "O":
        if last in "ிெ":
            return (1, "ியோ")
        if last == VIRAMA:
            return (1, "ோ")
        return None
    # A, I, U, E
    if last == VIRAMA:
        return (1, SIGN[key])
    return None


def vowel_lines(t, last_chars):
    for last in last_chars:
        for key in VOWEL_KEYS:
            step = vowel_step(last, key)
            drop, add = step if step is not None else (0, INDEPENDENT[key])
            t.line(last + key, last[: len(last) - drop] + add)


def forward():
    t = Table()
    na, nna, nga, nya = "ந" + VIRAMA, "ன" + VIRAMA, "ங" + VIRAMA, "ஞ" + VIRAMA
    sri = "ஸ" + VIRAMA + "ரீ"
    t.comment("1. Sri, KSSA and SSA, w after o, and the digits and periods before x.",
              "srii, Srii, sree, Sree, sri, srI and SrI are Sri, and so is M before r. Ksh and csh keep",
              "KA and SSA apart with a zero-width non-joiner; in nksh the k joins the n first (NGA-KSSA).",
              "w after o sounds like u (kow = kou) unless the o joined the vowel before it (oow, iow,",
              "eow). A digit or a period followed by x is a Tamil digit, the danda or the double danda.")
    for keys in ("srii", "Srii", "sree", "Sree", "sri", "srI", "SrI", "Mr"):
        t.line(keys, sri)
    t.line("nksh", "nk" + "ஷ" + VIRAMA)
    t.line("ksh", "க" + VIRAMA + "ஷ" + VIRAMA)
    t.line("Ksh", "க" + VIRAMA + ZWNJ + "ஷ" + VIRAMA)
    t.line("csh", "க" + VIRAMA + ZWNJ + "ஷ" + VIRAMA)
    t.line("sh", "ஷ" + VIRAMA)
    t.line("Sh", SHA + VIRAMA)
    for keys in ("oow", "iow", "eow"):
        t.line(keys, keys[:2] + "வ" + VIRAMA)
    t.line("ow", "ou")
    for d, td in zip(DIGITS, TAMIL_DIGITS):
        t.line(d + "x", td)
    t.line(".xx", "॥")
    t.line(".x", "।")

    t.comment("2. s before a consonant key is SA (the scheme retypes the CA when the next consonant comes),",
              "except before s, S, j and X.")
    for key in "kKcCgGJtTDdNnpPbBmMyYrRlLvVWwzZhHxfFqQ":
        t.line("s" + key, "S" + key)

    t.comment("3. Keys that mean something else at the start of a word. The scheme's word is a run of",
              "letters, digits and periods, so each such key is first taken care of where one of those",
              "stands before it (inside a word), and what is left is at the start of a word:",
              "OM, aum and Aum are the sign OM; gn is NYA; tr is TTA-RA (RRA-RRA inside a word);",
              "rs and Rs are the rupee sign, also after a digit or a period, but not in ndrs (NNNA-RRA-CA).")
    # Letters typed above (SSA, Sri, the Tamil digits, the dandas) stand for the keys that made them.
    typed = VIRAMA + "ீ।॥" + TAMIL_DIGITS
    inside = LETTERS + DIGITS + "." + typed
    for keys in ("OM", "aum", "Aum"):
        for before in inside:
            t.line(before + keys, before + keys[:-1] + "ம" + VIRAMA)
        t.line(keys, "ௐ")
    for before in inside:
        t.line(before + "gn", before + "g" + nna)
    t.line("gn", nya)
    for before in inside:
        t.line(before + "tr", before + "ற" + VIRAMA + "ற" + VIRAMA)
    t.line("tr", "ட" + VIRAMA + "ர" + VIRAMA)
    t.line("ndrs", nna + "ற" + VIRAMA + "s")
    for keys, ra in (("rs", "ர"), ("Rs", "ற")):
        for before in LETTERS + typed:
            t.line(before + keys, before + ra + VIRAMA + "s")
        t.line(keys, "₹")

    t.comment("4. n inside a word is NNNA, after a letter, a digit or a letter typed above; at the start of",
              "a word (also after a period) it is NA. nj is NYA-CA inside a word and NYA at its start; nH",
              "at the start of a word is NNNA; Gn is NYA (so that GnGn is NYA-NYA). An n that no G",
              "took (after anything but G, and the n of gn inside a word) makes NGA with the G after it,",
              "so nGnG is NGA-NGA; the line after a virama runs twice, each pass taking every other pair",
              "of a longer run.")
    inside_n = LETTERS + DIGITS + "ீ₹ௐ।॥" + TAMIL_DIGITS + VIRAMA
    t.line("g" + nna + "G", "g" + nga)
    for before in inside_n.replace("G", ""):
        t.line(before + "nG", before + nga)
    t.line(VIRAMA + "nG", VIRAMA + nga)
    for before in inside_n:
        t.line(before + "n", before + nna)
    t.line(nna + "j", nya + "ச" + VIRAMA)
    t.line("nj", nya)
    t.line("nH", nna)
    t.line("G" + nna, nya)
    t.line("n", na)

    t.comment("5. After NA or NNNA: dr is NNNA-RRA, th and dh are NA-THA, gh and kh are NNNA-KA, d is",
              "NNA-TTA, g and k are NGA-KA, G is NGA, h is NA.")
    for nasal in (nna, na):
        t.line(nasal + "dr", nna + "ற" + VIRAMA)
    for keys in ("th", "dh"):
        for nasal in (nna, na):
            t.line(nasal + keys, na + "த" + VIRAMA)
    for keys in ("gh", "kh"):
        for nasal in (nna, na):
            t.line(nasal + keys, nna + "க" + VIRAMA)
    for nasal in (nna, na):
        t.line(nasal + "d", "ண" + VIRAMA + "ட" + VIRAMA)
    for keys in ("g", "k"):
        for nasal in (nna, na):
            t.line(nasal + keys, nga + "க" + VIRAMA)
    for nasal in (nna, na):
        t.line(nasal + "G", nga)
    for nasal in (nna, na):
        t.line(nasal + "h", na)

    t.comment("6. Other two-key consonants: th, dh, Th, Dh are THA; ch, Ch are CA; kh, gh are KA-HA;",
              "ph, Ph are AAYTHAM-PA; zh is LLLA.")
    for keys in ("th", "dh", "Th", "Dh"):
        t.line(keys, "த" + VIRAMA)
    for keys in ("ch", "Ch"):
        t.line(keys, "ச" + VIRAMA)
    for keys in ("kh", "gh"):
        t.line(keys, "க" + VIRAMA + "ஹ" + VIRAMA)
    for keys in ("ph", "Ph"):
        t.line(keys, "ஃப" + VIRAMA)
    t.line("zh", "ழ" + VIRAMA)

    t.comment("7. e-a after a consonant is II, but an r right after it turns the II into I-YA: the keys",
              "e-a-r after a consonant type what i-y-a-r types. Then one key, one consonant (with its",
              "virama); x is AAYTHAM-SA and X is KSSA.")
    t.line(VIRAMA + "ear", VIRAMA + "iyar")
    for key in "kKcCgGjJtTDdNpPbBmMyYrRlLvVWwzZsShHxXfFqQ":
        t.line(key + "ear", key + "iyar")
    singles = [("kKcCgG", "க"), ("jJ", "ஜ"), ("tTDd", "ட"), ("N", "ண"), ("pPbB", "ப"), ("mM", "ம"),
               ("yY", "ய"), ("r", "ர"), ("R", "ற"), ("l", "ல"), ("L", "ள"), ("vVWw", "வ"), ("z", "ழ"),
               ("s", "ச"), ("S", "ஸ"), ("hH", "ஹ")]
    for keys, letter in singles:
        for key in keys:
            t.line(key, letter + VIRAMA)
    t.line("Z", "ஃஜ" + VIRAMA)
    t.line("x", "ஃஸ" + VIRAMA)
    t.line("X", "க" + VIRAMA + "ஷ" + VIRAMA)
    for key in "fF":
        t.line(key, "ஃப" + VIRAMA)
    for key in "qQ":
        t.line(key, "ஃ")

    t.comment("8. Vowel keys, as the scheme answers each one after the letter typed before it: after a",
              "digit or a period it stands alone (10aam is 10-AA-M); after a virama it takes the virama's",
              "place (a removes it); after a consonant, a vowel sign or an independent vowel it may join it",
              "(ka + a = kaa, kaa + i = kaay) or stand after it. Each line takes the first key of a vowel",
              "run, so the block runs twice for runs of several vowels.")
    vowel_lines(t, DIGITS + ".")
    for _ in range(2):
        vowel_lines(t, [VIRAMA])
        vowel_lines(t, ALL_CONSONANTS)
        vowel_lines(t, ALL_SIGNS)
        vowel_lines(t, ALL_INDEPENDENT + "ஃௐ")

    t.comment("9. The vowel keys left over start their word: two keys that join make one vowel (aa, ai,",
              "ee...), a third key joins what they made, and a key alone is the independent vowel.")
    for first in VOWEL_KEYS:
        for second in VOWEL_KEYS:
            step = vowel_step(INDEPENDENT[first], second)
            if step is not None:
                drop, add = step
                t.line(first + second, INDEPENDENT[first][: 1 - drop] + add)
    vowel_lines(t, [VIRAMA])
    vowel_lines(t, ALL_INDEPENDENT)
    for key in VOWEL_KEYS:
        t.line(key, INDEPENDENT[key])
    return t


# ---------------------------------------------------------------------------------------------
# Reverse: Unicode Tamil to keys.
VOWEL_OF_SIGN = {"ா": "aa", "ி": "i", "ீ": "ee", "ு": "u", "ூ": "oo", "ெ": "e", "ே": "E", "ை": "ai",
                 "ொ": "o", "ோ": "O", "ௌ": "au"}
VOWEL_OF_INDEPENDENT = {"அ": "a", "ஆ": "aa", "இ": "i", "ஈ": "ee", "உ": "u", "ஊ": "oo", "எ": "e", "ஏ": "E",
                        "ஐ": "ai", "ஒ": "o", "ஓ": "O", "ஔ": "au"}
KEY_OF = {"க": "k", "ங": "nG", "ச": "s", "ஞ": "gn", INNER_NYA: "Gn", "ட": "d", "ண": "N", "த": "th", "ந": "n", "ப": "p",
          "ம": "m", "ய": "y", "ர": "r", "ல": "l", "வ": "v", "ழ": "zh", "ள": "L", "ற": "R", "ன": "n",
          "ஜ": "j", "ஷ": "sh", "ஸ": "S", "ஹ": "h", SHA: "Sh", INNER_NA: "nh", HA_AS_H: "H", THA_AS_TH: "Th"}


def syllables(t, letters, key, virama_key=None):
    """CV lines for one consonant or cluster: with each sign, with the virama, and bare (inherent a)."""
    for sign, vowel in VOWEL_OF_SIGN.items():
        t.line(letters + sign, key + vowel)
    t.line(letters + VIRAMA, key if virama_key is None else virama_key)
    t.line(letters, key + "a")


def reverse():
    t = Table()
    t.comment("1. NA inside a word (after any Tamil letter or sign) is written nh, at the start of a word",
              "n; NYA inside a word is Gn, at the start of a word gn (the scheme's gn is NYA only there).",
              "Inside words they are held as \\u{FDD1} and \\u{FDD2} until their syllables are written.")
    for before in VIRAMA + ALL_SIGNS + ALL_CONSONANTS + ALL_INDEPENDENT + "ஃ" + INNER_NA + INNER_NYA:
        t.line(before + "ந", before + INNER_NA)
        t.line(before + "ஞ", before + INNER_NYA)

    t.comment("2. Sri, KSSA (also with a zero-width non-joiner inside) and their syllables, one unit each.",
              "After NA or NNNA, KSSA is X (the k of ksh would join the nasal); it is held as \\u{FDD4}.")
    t.line("ஸ" + VIRAMA + "ரீ", "sri")
    for nasal in ("ந", INNER_NA, "ன"):
        t.line(nasal + VIRAMA + "க" + VIRAMA + "ஷ", nasal + VIRAMA + KSSA_AS_X)
    syllables(t, KSSA_AS_X, "X")
    syllables(t, "க" + VIRAMA + ZWNJ + "ஷ", "Ksh")
    syllables(t, "க" + VIRAMA + "ஷ", "ksh")

    t.comment("3. Letters that would run into the keys the clusters and pairs below are written with.",
              "HA is H (held as \\u{FDD3}) after NGA-KA (ng), NNA-TTA (nd), TTA-TTA (tt), KA or TTA after a",
              "nasal (c, t) and HA after NNNA or NYA (nH); THA after that HA is Th (held as \\u{FDD5}; nHth",
              "is NA-THA). Before RA, TTA after a nasal or TTA is T (tr is RRA-RRA) and NNA-TTA is Nd (ndr is",
              "NNNA-RRA).")
    nasals = ("ந", INNER_NA, "ன", "ஞ", INNER_NYA)
    before_ha = ["ங" + VIRAMA + "க" + VIRAMA, "ண" + VIRAMA + "ட" + VIRAMA, "ட" + VIRAMA + "ட" + VIRAMA]
    before_ha += [n + VIRAMA + c + VIRAMA for n in nasals for c in "கட"]
    nasal_ha = [n + VIRAMA + "ஹ" + VIRAMA for n in ("ன", "ஞ", INNER_NYA)]
    for letters in before_ha + nasal_ha:
        t.line(letters + "ஹ", letters + HA_AS_H)
    for letters in nasal_ha:
        t.line(letters + "த", letters + THA_AS_TH)
    for n in nasals:
        t.line(n + VIRAMA + "ட" + VIRAMA + "ர", n + VIRAMA + "Tர")
    t.line("ட" + VIRAMA + "ட" + VIRAMA + "ர", "tTர")
    t.line("ண" + VIRAMA + "ட" + VIRAMA + "ர", "Ndர")

    t.comment("4. Clusters that Tanglish writes with keys of their own, which the scheme types the same way:",
              "ngk = ng, nyc = nj, nnt = nd, nth, nr = ndr, rr = tr, tt = tt, mp = mb, cc = chch, f.")
    clusters = [("ங" + VIRAMA + "க", "ng"), ("ஞ" + VIRAMA + "ச", "nj"), (INNER_NYA + VIRAMA + "ச", "nj"), ("ண" + VIRAMA + "ட", "nd"),
                ("ந" + VIRAMA + "த", "nth"), (INNER_NA + VIRAMA + "த", "nth"), ("ன" + VIRAMA + "ற", "ndr"),
                ("ற" + VIRAMA + "ற", "tr"), ("ட" + VIRAMA + "ட", "tt"), ("ம" + VIRAMA + "ப", "mb"),
                ("ச" + VIRAMA + "ச", "chch"), ("ஃப", "f")]
    for letters, key in clusters:
        syllables(t, letters, key)

    t.comment("5. Pairs whose plain keys would run together into another letter in the scheme: after NA,",
              "NNNA or NYA, KA is c, JA is J, TTA is t, THA is Th and HA is H (k, j, d, th, h would join the",
              "nasal); HA after TTA, PA and SA is H (dh, ph, Sh are other letters). NYA right after NA or",
              "NNNA cannot be typed (its G or j joins the nasal), so it is written as any pair is.")
    pairs = []
    for nasal in nasals:
        nk = {"ந": "nh", INNER_NA: "nh", "ன": "n", "ஞ": "gn", INNER_NYA: "Gn"}[nasal]
        for second, key in (("க", "c"), ("ஜ", "J"), ("ட", "t"), ("த", "Th"), ("ஹ", "H")):
            pairs.append((nasal + VIRAMA + second, nk + key))
    for first in "டபஸ":
        pairs.append((first + VIRAMA + "ஹ", KEY_OF[first] + "H"))
    for letters, key in pairs:
        syllables(t, letters, key)

    t.comment("6. Every consonant with each vowel sign, with the virama, and bare. CA is s before a vowel",
              "and ch with the virama (s before another consonant would turn into SA).")
    for c in ALL_CONSONANTS + INNER_NA + INNER_NYA + HA_AS_H + THA_AS_TH:
        syllables(t, c, KEY_OF[c], "ch" if c == "ச" else None)

    t.comment("7. Independent vowels, AAYTHAM, OM and the Tamil digits (typed as a digit followed by x).",
              "The Tamil numerals and signs the scheme types only with its numerals option, the rupee sign",
              "and the dandas stay as they are, so they come back unchanged.")
    for v, key in VOWEL_OF_INDEPENDENT.items():
        t.line(v, key)
    t.line("ஃ", "q")
    t.line("ௐ", "OM")
    for d, td in zip(DIGITS, TAMIL_DIGITS):
        t.line(td, d + "x")
    return t


FORWARD_HEADER = [
    "Tanglish to Unicode Tamil (resource \"GGG\" 100).",
    "Generated by tools/tanglish_tables/generate.py: change the generator, not this file.",
    "",
    "Each line is a find text, a TAB and its replacement; each replaces every occurrence over the text",
    "the lines before it left, in this order. The Tanglish is the keys of the built-in Tamil phonetic",
    "scheme with its options off: a word's keys convert to the Tamil the scheme types for them.",
    "Known differences from typing, in key sequences no Tamil word needs: G-n before d, h, j, t-h or",
    "k-h; n-h before G; s-k-s-h; at the start of a word n-G-n, and r-s or R-s before h, r-i or a",
    "consonant key; e-e-o-w, and o-w before u or i; q-e-a-r; vowels right after a rupee sign or a",
    "danda that join the next vowel key, vowel runs of more than three keys at the start of a word or",
    "more than four inside it, and keys after the 100th of a word (the scheme starts counting again).",
]
REVERSE_HEADER = [
    "Unicode Tamil to Tanglish (resource \"GGG\" 1000).",
    "Generated by tools/tanglish_tables/generate.py: change the generator, not this file.",
    "",
    "Each line is a find text, a TAB and its replacement, applied in this order, each a replace-all.",
    "Every Tamil word is written as keys that the scheme (options off) and table \"GGG\" 100 both turn",
    "back into the same word. Where the scheme allows several spellings the readable one is chosen:",
    "aa, ee, oo for the long vowels A, II, UU (the scheme's A, I, U type the same), E and O for the long",
    "E and O, zh for LLLA, ng/nj/nd/nth/ndr/mb for the nasal clusters, tr for RRA-RRA, chch for CA-CA.",
    "Choices made for exact round trips: NYA inside a word is Gn (gn is NYA only at the start of a",
    "word); NA inside a word is nh (n there is NNNA); TTA is d and RRA is R; a few consonant pairs",
    "use capitals (below).",
    "Not typeable, so not written: an independent vowel right after a consonant or vowel sign (the",
    "scheme joins the keys). NNNA at the start of a word comes back as NA.",
    "Every cluster of two or three consonants inside a word comes back, except the clusters holding",
    "NYA right after NA or NNNA (ந்ஞ, ன்ஞ): the G or j that types NYA joins the nasal before it, so",
    "the scheme cannot type them. They are written as any pair is (nhGn, nGn), which the scheme",
    "types as NGA-NNNA.",
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", nargs="?", metavar="OUTPUT_DIR",
                        default=os.path.join(os.path.dirname(__file__), "..", "..", "data", "tables"))
    root = parser.parse_args().root
    f = forward()
    with open(os.path.join(root, "GGG-100.txt"), "w", encoding="utf-8") as fh:
        fh.write(f.text(FORWARD_HEADER))
    r = reverse()
    with open(os.path.join(root, "GGG-1000.txt"), "w", encoding="utf-8") as fh:
        fh.write(r.text(REVERSE_HEADER))


if __name__ == "__main__":
    main()
