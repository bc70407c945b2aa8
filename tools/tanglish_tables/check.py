#!/usr/bin/env python3
"""Developer check of the Tanglish tables against the scheme (type-keys), outside the test suite.

  check.py BUILD_DIR fuzz [COUNT]     random Tanglish words: table "GGG" 100 against type-keys
  check.py BUILD_DIR words FILE       Tamil words, one a line: round trip and type-keys of the Tanglish
                                      (a word that comes back only composed counts apart: equal in NFC)
"""
import argparse
import random
import subprocess
import sys
import os
import unicodedata

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def run(tool, args, text):
    return subprocess.run([tool] + args, input=text.encode(), capture_output=True, check=True).stdout.decode()


def convert(build, mode, text):
    return run(os.path.join(build, "tools", "convert-text"),
               [mode, "--table-dir", os.path.join(ROOT, "data", "tables"), "--toggler", "~"], text)


def type_keys(build, text):
    return run(os.path.join(build, "tools", "type-keys"), [], text)


CONS = ["k", "g", "c", "ch", "s", "S", "sh", "j", "t", "d", "T", "D", "th", "dh", "N", "n", "nd", "ng", "nk",
        "nj", "nth", "ndr", "tr", "p", "b", "f", "m", "mb", "y", "r", "R", "l", "L", "v", "w", "z", "zh", "h",
        "ksh", "x", "q", "kk", "tt", "pp", "ll", "LL", "nn", "mm", "yy", "vv", "RR", "ss", "Gn", "nG", "sri",
        "kh", "ph", "H", "Sh", "X", "Z", "F", "Q", "M", "K", "G", "J", "B", "P", "V", "W", "Y", "C"]
VOWELS = ["a", "aa", "i", "ii", "ee", "u", "uu", "oo", "e", "E", "ai", "o", "O", "au", "A", "I", "U", "ae",
          "oa", "ia", "ea", "ou", "ow", "", "", ""]


def fuzz(build, count):
    rnd = random.Random(int(os.environ.get("SEED", "7")))
    words = []
    for _ in range(count):
        w = ""
        if rnd.random() < 0.3:
            w += rnd.choice(VOWELS[:14])
        for _ in range(rnd.randint(1, 4)):
            w += rnd.choice(CONS) + rnd.choice(VOWELS)
        words.append(w)
    text = "\n".join(words) + "\n"
    table = convert(build, "to-tamil", text).split("\n")
    scheme = type_keys(build, text).split("\n")
    bad = [(w, a, b) for w, a, b in zip(words, table, scheme) if a != b]
    for w, a, b in bad[:60]:
        print(f"{w}\ttable {a}\tscheme {b}")
    print(f"{len(bad)} of {len(words)} differ")


def words(build, path):
    ws = [w.strip() for w in open(path, encoding="utf-8") if w.strip() and not w.startswith("#")]
    text = "\n".join(ws) + "\n"
    tang = convert(build, "to-tanglish", text).split("\n")
    back = convert(build, "to-tamil", "\n".join(tang)).split("\n")
    typed = type_keys(build, "\n".join(tang) + "\n").split("\n")
    # A word list may write a vowel sign in its two parts (E then AA for O), which the Tanglish
    # brings back composed: such words are compared in NFC, and counted.
    bad = composed = 0
    for w, t, b, k in zip(ws, tang, back, typed):
        if b == w and k == w:
            continue
        nfc = unicodedata.normalize("NFC", w)
        if unicodedata.normalize("NFC", b) == nfc and unicodedata.normalize("NFC", k) == nfc:
            composed += 1
            continue
        bad += 1
        print(f"{w}\t{t}\tback {b}\ttyped {k}")
    print(f"{bad} of {len(ws)} words fail")
    if composed:
        print(f"{composed} more come back with their vowel signs composed (equal in NFC)")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", metavar="BUILD_DIR")
    checks = parser.add_subparsers(dest="what", required=True, metavar="fuzz|words")
    checks.add_parser("fuzz").add_argument("count", nargs="?", type=int, default=5000, metavar="COUNT")
    checks.add_parser("words").add_argument("file", metavar="FILE")
    args = parser.parse_args()
    try:
        if args.what == "fuzz":
            fuzz(args.build, args.count)
        else:
            words(args.build, args.file)
    except OSError as e:
        # A file or a tool of the build that is not there: named with why, not a traceback.
        sys.exit(f"check.py: {e.filename}: {e.strerror}")
