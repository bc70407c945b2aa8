#!/usr/bin/env python3
"""Writes the shipped LFK map files, the language list and the LFK list files.

Every map uses the same Latin keys for the same sounds (see README.md beside this script). The
letters come from the Unicode Indic blocks, which share one layout: a letter's offset from its
block's start is the same in every script, so the scheme is written once as offsets and each
language takes the letters its block has. Every value is written in Unicode's normalization form C
and the script is refused when a value holds a code point its block does not assign.

    python3 tools/lfk_maps/generate_maps.py   (from the repository root)
"""
import argparse
import os
import sys
import unicodedata

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data", "Rizu", "Dored Edivuv Edori")
MAP_FOLDER = os.path.join(DATA, "koLFKs-txts-xmls")
LAYOUT = "KavirelPhonetic"

# Languages in engine order: name, script, block start, whether short e/o are distinct vowels.
LANGUAGES = [
    ("Tamil", "Tamil", 0x0B80, True),
    ("Hindi", "Devanagari", 0x0900, False),
    ("Sanskrit", "Devanagari", 0x0900, False),
    ("Telugu", "Telugu", 0x0C00, True),
    ("Kannada", "Kannada", 0x0C80, True),
    ("Malayalam", "Malayalam", 0x0D00, True),
    ("Marathi", "Devanagari", 0x0900, False),
    ("Konkani", "Devanagari", 0x0900, False),
    ("Gujarati", "Gujarati", 0x0A80, False),
    ("Bengali", "Bengali", 0x0980, False),
    ("Punjabi", "Gurmukhi", 0x0A00, False),
    ("Oriya", "Oriya", 0x0B00, False),
    ("Assamese", "Bengali", 0x0980, False),
]

VIRAMA, NUKTA = 0x4D, 0x3C
ZWNJ = "\u200c"

# Vowel keys: independent vowel offset, sign offset (None: the inherent vowel).
VOWELS_NORTH = [
    ("a", 0x05, None), ("aa", 0x06, 0x3E), ("A", 0x06, 0x3E), ("i", 0x07, 0x3F), ("ii", 0x08, 0x40),
    ("I", 0x08, 0x40), ("u", 0x09, 0x41), ("uu", 0x0A, 0x42), ("U", 0x0A, 0x42), ("e", 0x0F, 0x47),
    ("E", 0x0F, 0x47), ("ai", 0x10, 0x48), ("o", 0x13, 0x4B), ("O", 0x13, 0x4B), ("au", 0x14, 0x4C),
    ("R^i", 0x0B, 0x43), ("R^I", 0x60, 0x44), ("L^i", 0x0C, 0x62), ("L^I", 0x61, 0x63),
    ("e^", 0x0D, 0x45), ("o^", 0x11, 0x49),
]
# Vowel keys of one script: Devanagari's short e and o (Marathi and Konkani loan words) and
# Malayalam's au written with the length mark alone (no letter of its own: None).
EXTRA_VOWELS = {
    "Devanagari": [("e_", 0x0E, 0x46), ("o_", 0x12, 0x4A)],
    "Malayalam": [("ou", None, 0x57)],
}
# Gurmukhi's vowel bearers iri and ura take vowel signs as a consonant does (ੲਿ, ੳੁ).
BEARERS = {"Gurmukhi": [("^i", "\u0a72"), ("^u", "\u0a73")]}
# Devanagari's Vedic accents, udatta and anudatta.
ACCENTS = {"Devanagari": [("^'", "\u0951"), ("^_", "\u0952")]}
ZWJ = "\u200d"
# Tamil, Telugu, Kannada and Malayalam have short and long e and o.
SHORT_LONG = {"e": (0x0E, 0x46), "E": (0x0F, 0x47), "o": (0x12, 0x4A), "O": (0x13, 0x4B)}

# Consonant keys and their offsets; aliases share a letter.
CONSONANTS = [
    ("k", 0x15), ("kh", 0x16), ("g", 0x17), ("gh", 0x18), ("G", 0x19),
    ("c", 0x1A), ("ch", 0x1B), ("j", 0x1C), ("jh", 0x1D), ("J", 0x1E),
    ("T", 0x1F), ("Th", 0x20), ("D", 0x21), ("Dh", 0x22), ("N", 0x23),
    ("t", 0x24), ("th", 0x25), ("d", 0x26), ("dh", 0x27), ("n", 0x28), ("n^", 0x29),
    ("p", 0x2A), ("ph", 0x2B), ("b", 0x2C), ("bh", 0x2D), ("m", 0x2E),
    ("y", 0x2F), ("r", 0x30), ("R", 0x31), ("l", 0x32), ("L", 0x33), ("zh", 0x34),
    ("v", 0x35), ("w", 0x35), ("sh", 0x36), ("Sh", 0x37), ("s", 0x38), ("h", 0x39),
]
# Consonants with a nukta: keys, offset of the precomposed letter, offset of the base letter.
NUKTA_FORMS = [("q", 0x58, 0x15), ("kh^", 0x59, 0x16), ("g^", 0x5A, 0x17), ("z", 0x5B, 0x1C),
               ("D^", 0x5C, 0x21), ("Dh^", 0x5D, 0x22), ("f", 0x5E, 0x2B), ("y^", 0x5F, 0x2F)]
# Which nukta forms a script has: as letters of their own, or typed as base letter and nukta. Most of
# the letters of their own are excluded from composition, so the maps type them in normalization
# form C, as base letter and nukta, all the same.
NUKTA_PRECOMPOSED = {
    "Devanagari": {"q", "kh^", "g^", "z", "D^", "Dh^", "f", "y^"},
    "Bengali": {"D^", "Dh^", "y^"},
    "Gurmukhi": {"kh^", "g^", "z", "D^", "f"},
    "Oriya": {"D^", "Dh^", "y^"},
}
NUKTA_SEQUENCE = {
    "Gujarati": {"q", "kh^", "g^", "z", "D^", "Dh^", "f", "y^"},
    "Kannada": {"z", "f"},
}
SELF_KEYS = "0123456789!\"#$%&'()*,-./:;<=>?@[\\]{}"
# The separator types nothing: it ends the run of keys, so the next key starts afresh (ka ` i types
# the consonant and the vowel i rather than the ai sign; k ` h a consonant and ha rather than kha).
SEPARATOR = "`"
# What a value may hold besides the letters of its script's block.
SHARED = set(SELF_KEYS) | {ZWNJ, "\u200d", "\u0964", "\u0965"}


def assigned(cp):
    try:
        unicodedata.name(chr(cp))
        return True
    except ValueError:
        return False


def nfc(text):
    return unicodedata.normalize("NFC", text)


def letter(base, offset):
    cp = base + offset
    return nfc(chr(cp)) if assigned(cp) else None


# Tamil writes the voiced and aspirated stops with the letter of their row.
TAMIL_ROW_LETTER = {"kh": 0x15, "g": 0x15, "gh": 0x15, "ch": 0x1A, "jh": 0x1A, "Th": 0x1F, "D": 0x1F, "Dh": 0x1F,
                    "th": 0x24, "d": 0x24, "dh": 0x24, "ph": 0x2A, "b": 0x2A, "bh": 0x2A}


def consonants_of(language, script, base):
    """(key, consonant text) for every consonant key the script has."""
    out = []
    for key, offset in CONSONANTS:
        c = letter(base, offset)
        if script == "Tamil" and key in TAMIL_ROW_LETTER:
            c = chr(base + TAMIL_ROW_LETTER[key])
        if script == "Bengali" and key in ("v", "w"):
            c = chr(base + 0x2C)  # no letter va: ba
        if language == "Assamese" and key == "r":
            c = "\u09f0"
        if language == "Assamese" and key in ("v", "w"):
            c = "\u09f1"
        if script == "Oriya" and key == "w":
            c = "\u0b71"
        if script == "Oriya" and key == "y":
            c = "\u0b5f"  # the letter ya of Oriya is the one with the nukta
        if c:
            out.append((key, c))
    for key, offset, base_offset in NUKTA_FORMS:
        if script == "Oriya" and key == "y^":
            out.append((key, chr(base + 0x2F)))  # and the letter without it is typed as its nukta form
        elif key in NUKTA_PRECOMPOSED.get(script, ()):
            out.append((key, nfc(chr(base + offset))))
        elif key in NUKTA_SEQUENCE.get(script, ()):
            out.append((key, chr(base + base_offset) + chr(base + NUKTA)))
    ssa = letter(base, 0x37)
    if ssa:  # Gurmukhi has no ssa, so no k.ssa
        out.append(("x", chr(base + 0x15) + chr(base + VIRAMA) + ssa))
    return out


def vowels_of(script, base, short_long):
    """(key, independent vowel or '' when there is none, sign or '' for the inherent vowel) for the
    script's vowels."""
    out = []
    for key, independent, sign in EXTRA_VOWELS.get(script, []):
        out.append((key, "" if independent is None else letter(base, independent), letter(base, sign)))
    for key, independent, sign in VOWELS_NORTH:
        if short_long and key in SHORT_LONG:
            independent, sign = SHORT_LONG[key]
        v = letter(base, independent)
        s = "" if sign is None else letter(base, sign)
        if v and s is not None:
            out.append((key, v, s))
    return out


def entries_for(language, script, base, short_long):
    virama = chr(base + VIRAMA)
    entries = []
    vowels = vowels_of(script, base, short_long)
    entries += [(key, v) for key, v, _ in vowels if v]
    for ckey, c in consonants_of(language, script, base):
        entries.append((ckey, c + virama))
        for vkey, _, sign in vowels:
            entries.append((ckey + vkey, c + sign))
    for bkey, b in BEARERS.get(script, []):
        entries.append((bkey, b))
        entries += [(bkey + vkey, b + sign) for vkey, _, sign in vowels]
    entries += ACCENTS.get(script, [])
    signs = [("M", 0x02), ("H", 0x03), ("~", 0x01), (".a", 0x3D)]
    if language == "Tamil":
        signs = [("H", 0x03)]  # the visarga position is the aytham; Tamil writes no anusvara
    for key, offset in signs:
        s = letter(base, offset)
        if s:
            entries.append((key, s))
    om = {"Devanagari": "\u0950", "Gujarati": "\u0ad0", "Tamil": "\u0bd0", "Gurmukhi": "\u0a74"}.get(script)
    if om:
        entries.append(("OM", om))
    if script == "Gurmukhi":
        entries += [("M^", "\u0a70"), ("^", "\u0a71")]  # tippi, addak
    if script == "Malayalam":
        entries += [("N_", "\u0d7a"), ("n_", "\u0d7b"), ("r_", "\u0d7c"), ("l_", "\u0d7d"), ("L_", "\u0d7e"),
                    ("k_", "\u0d7f")]
    if script == "Bengali":
        entries.append(("t_", "\u09ce"))
    # The joiners: after a consonant they keep its virama (क्‍ half form, र्‍ eyelash ra, ന്‍ chillu).
    entries += [("_", ZWNJ), ("+", ZWJ)]
    # The virama alone, typed for good: where the engine holds a consonant's virama back, it is
    # how a word ends in a virama or a virama comes before a vowel.
    entries.append((".h", virama))
    if script in NUKTA_PRECOMPOSED or script in NUKTA_SEQUENCE:
        entries.append((".n", chr(base + NUKTA)))  # the nukta alone, for a letter that has no key
    entries.append((SEPARATOR, ""))
    if language != "Tamil":
        entries += [("|", "\u0964"), ("||", "\u0965")]
    for d in range(10):
        entries.append(("#" + str(d), chr(base + 0x66 + d)))
    entries += [(k, k) for k in SELF_KEYS]
    return entries


def write(path, text, encoding):
    data = text.encode("utf-16-le") if encoding == "utf-16" else text.encode("utf-8")
    bom = b"\xff\xfe" if encoding == "utf-16" else b"\xef\xbb\xbf"
    with open(path, "wb") as f:
        f.write(bom + data)


def lfk_of(language):
    return f"{language}-Unicode-{LAYOUT}"


def check(language, base, entries):
    """Stops the generator at a value that is not in normalization form C or holds a code point
    its script's block does not assign."""
    keys = [k for k, _ in entries]
    problems = [f"{k}: a key twice" for k in sorted(set(keys)) if keys.count(k) > 1]
    problems += [f"{k!r}: not a key" for k in keys if not k or " " in k]
    for key, value in entries:
        if nfc(value) != value:
            problems.append(f"{key}: {value} is not in normalization form C")
        for ch in value:
            if ch not in SHARED and not (base <= ord(ch) < base + 0x80 and assigned(ord(ch))):
                problems.append(f"{key}: U+{ord(ch):04X} is no assigned letter of the script")
    if problems:
        sys.exit(f"{language}:\n  " + "\n  ".join(problems))


def write_map(language, script, base, short_long):
    lfk = lfk_of(language)
    entries = entries_for(language, script, base, short_long)
    check(language, base, entries)
    lines = [f'<map lfk="{lfk}" about="Kavirel phonetic keys for {language}: Latin keys typed as Unicode {script}">']
    lines += [f"<om>{k} {v}</om>" if v else f"<om>{k}</om>" for k, v in entries]
    lines.append("</map>")
    write(os.path.join(MAP_FOLDER, f"KorvelPlus-{lfk}.xml"), "\r\n".join(lines) + "\r\n", "utf-8")
    return lfk


def list_text(lfks, count):
    lines = []
    for row, lfk in enumerate(lfks, start=1):
        lines.append(f"{lfk} {row}")
    return "\r\n".join(lines) + "\r\n" + str(count)


def main():
    argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    os.makedirs(MAP_FOLDER, exist_ok=True)
    os.makedirs(os.path.join(DATA, "inps"), exist_ok=True)
    lfks = ["Tamil-Unicode-PhoneticTransliteration", "Tamil-TSCII-PhoneticTransliteration"]
    for language, script, base, short_long in LANGUAGES:
        lfks.append(write_map(language, script, base, short_long))
    # The built-in scheme has no map; an empty file keeps it in the folder's list of LFKs.
    open(os.path.join(MAP_FOLDER, "KorvelPlus-Tamil-Unicode-PhoneticTransliteration.txt"), "wb").close()
    write(os.path.join(DATA, "inps", "LangNames.txt"), "\r\n".join(l[0] for l in LANGUAGES), "utf-16")
    inps = os.path.join(DATA, "inps")
    # LFKs shipped since the lists were first written keep their rows at the end, sorted or not.
    later = ["Tamil-TAM-PhoneticTransliteration"]
    count = len(lfks) + len(later)
    write(os.path.join(inps, "Settings-Lfks-Original.txt"), list_text(lfks + later, count), "utf-16")
    write(os.path.join(inps, "Settings-Lfks-Finalized.txt"), list_text(lfks + later, count), "utf-16")
    write(os.path.join(inps, "Settings-Lfks-Sorted.txt"), list_text(sorted(lfks, key=str.lower) + later, count),
          "utf-16")


if __name__ == "__main__":
    main()
