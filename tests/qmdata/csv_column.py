"""Reads a qmdata CSV file with Python's csv module and prints one column, a
value a line; exits 1 when the file is not the RFC 4180 table it should be.
A third argument is the delimiter (a comma when left out)."""
import csv
import sys

path, column = sys.argv[1], sys.argv[2]
delimiter = sys.argv[3] if len(sys.argv) > 3 else ","
with open(path, newline="", encoding="utf-8") as f:
    raw = f.read()
if "\n" in raw.replace("\r\n", ""):
    sys.exit("a line end other than CR LF")
rows = list(csv.reader(raw.splitlines(keepends=True), delimiter=delimiter))
header = rows[0]
index = header.index(column)
for row in rows[1:]:
    if len(row) != len(header):
        sys.exit(f"row of {len(row)} fields under a header of {len(header)}")
    print(row[index])
