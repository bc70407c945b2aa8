#!/usr/bin/env python3
"""Writes data/Rizu/Techs/inps/win1252.txt, the Windows-1252 table window's data: 256 lines in byte
order, each the byte in hexadecimal, TAB, the Unicode code point Windows-1252 gives it (empty for
the five bytes it leaves undefined), TAB, the character's name; lines end in CR LF; UTF-16LE with a
byte-order mark.

The mapping is the published Windows-1252 one (Python's cp1252 codec carries it); names are the
Unicode character names (Python's unicodedata), and for the control characters, which have no
Unicode name, their ISO 6429 names.

Usage: tools/win1252_table/generate_win1252.py [OUTPUT]
"""
import argparse
import pathlib
import unicodedata

CONTROL_NAMES = {
    0x00: "NULL", 0x01: "START OF HEADING", 0x02: "START OF TEXT", 0x03: "END OF TEXT",
    0x04: "END OF TRANSMISSION", 0x05: "ENQUIRY", 0x06: "ACKNOWLEDGE", 0x07: "BELL",
    0x08: "BACKSPACE", 0x09: "CHARACTER TABULATION", 0x0A: "LINE FEED", 0x0B: "LINE TABULATION",
    0x0C: "FORM FEED", 0x0D: "CARRIAGE RETURN", 0x0E: "SHIFT OUT", 0x0F: "SHIFT IN",
    0x10: "DATA LINK ESCAPE", 0x11: "DEVICE CONTROL ONE", 0x12: "DEVICE CONTROL TWO",
    0x13: "DEVICE CONTROL THREE", 0x14: "DEVICE CONTROL FOUR", 0x15: "NEGATIVE ACKNOWLEDGE",
    0x16: "SYNCHRONOUS IDLE", 0x17: "END OF TRANSMISSION BLOCK", 0x18: "CANCEL",
    0x19: "END OF MEDIUM", 0x1A: "SUBSTITUTE", 0x1B: "ESCAPE", 0x1C: "INFORMATION SEPARATOR FOUR",
    0x1D: "INFORMATION SEPARATOR THREE", 0x1E: "INFORMATION SEPARATOR TWO",
    0x1F: "INFORMATION SEPARATOR ONE", 0x7F: "DELETE",
}


def line(byte):
    try:
        char = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return f"{byte:02X}\t\tUNDEFINED"
    code = ord(char)
    name = CONTROL_NAMES.get(code) or unicodedata.name(char)
    return f"{byte:02X}\t{code:04X}\t{name}"


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", nargs="?", type=pathlib.Path, metavar="OUTPUT",
                        default=root / "data/Rizu/Techs/inps/win1252.txt")
    out = parser.parse_args().out
    text = "\r\n".join(line(b) for b in range(256))
    out.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))


if __name__ == "__main__":
    main()
