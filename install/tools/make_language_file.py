#!/usr/bin/env python3
"""Writes a QM-7 language file (QM7xxx.TXT) from a readable message table.

    make_language_file.py messages_eng.txt ../QM7ENG.TXT

The table (UTF-8) has one message per line: its number, one blank, the text;
a text with blanks at either end, or an empty one, stands in double quotes.
Lines starting with # are notes. Every number from 0 up to the highest must
be there exactly once, so that no message slips onto the wrong number.

The language file is code page 437, one item per line ended by CR LF, and ends
with the item count (itself included) and CR LF, nothing after it.
"""
import re
import sys

ENTRY = re.compile(r"^(\d+) (.*)$")


def parse_table(lines):
    texts = {}
    for line_no, raw in enumerate(lines, 1):
        line = raw.rstrip("\r\n")
        if not line.strip() or line.startswith("#"):
            continue
        match = ENTRY.match(line)
        if not match:
            raise SystemExit(f"line {line_no}: expected 'number text'")
        number, text = int(match.group(1)), match.group(2)
        if len(text) >= 2 and text.startswith('"') and text.endswith('"'):
            text = text[1:-1]
        elif text != text.strip():
            raise SystemExit(f"line {line_no}: blanks at an end need double quotes")
        if '"' in text:
            raise SystemExit(f"line {line_no}: a message cannot hold a double quote")
        if any(ord(c) < 32 for c in text):
            raise SystemExit(f"line {line_no}: control character in message {number}")
        if number in texts:
            raise SystemExit(f"line {line_no}: message {number} given twice")
        texts[number] = text
    missing = [n for n in range(max(texts) + 1) if n not in texts]
    if missing:
        raise SystemExit(f"messages missing: {missing}")
    return [texts[n] for n in range(len(texts))]


def item(text):
    # The reader skips leading blanks and stops an unquoted item at a comma;
    # quoting trailing blanks too keeps them safe from editors.
    if text == "" or text != text.strip() or "," in text:
        return f'"{text}"'
    return text


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    with open(argv[1], encoding="utf-8") as table:
        texts = parse_table(table)
    lines = [item(t) for t in texts] + [str(len(texts) + 1)]
    try:
        data = "".join(line + "\r\n" for line in lines).encode("cp437")
    except UnicodeEncodeError as error:
        raise SystemExit(f"not in code page 437: {error.object[error.start:error.end]!r}")
    with open(argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv)
