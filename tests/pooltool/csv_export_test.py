#!/usr/bin/env python3
"""pellora-pool export --csv, read back with Python's csv module field for field.

Usage: csv_export_test.py PELLORA_POOL
"""

import csv
import os
import subprocess
import sys
import tempfile

HEADER = ["id", "subelement", "group", "question", "A", "B", "C", "D", "key", "figure"]

# Each question: id, key, question text, answers A to D, the figures it cites. The texts hold
# what a CSV field must quote (commas, double quotes) and characters beyond ASCII, which the pool
# holds in code page 437 and the table in UTF-8.
QUESTIONS = [
    ("T5A01", "B", "What does the part marked 3 in figure T-1 do?",
     ["It stores charge", "It limits the current, mostly", "It turns light into current",
      "It makes a sound"], "T-1"),
    ("T5A02", "D", 'Which meter reads "1 \u00b5A" at 20 \u00b0C?',
     ['The one marked "A"', "The one marked \u03a9", "Neither, nor both", "All these choices are correct"],
     ""),
    ("T5B01", "C", "What is a noise figure of 2 dB, as a ratio?",
     ["1.26", "1.41", "1.58", "2.00"], ""),
    ("T6A01", "A", "  Leading and trailing blanks stay  ",
     [" a", "b ", "c,", '"d"'], ""),
]


def pool_bytes():
    lines = ["SUBELEMENT T5 - CIRCUITS", "T5A [    2] Electrical principles"]
    for question in QUESTIONS:
        if question[0] == "T5B01":
            lines.append("T5B [    1] Math")
        if question[0] == "T6A01":
            lines.append("T6A [    1] Parts")
        lines.append(f"{question[0]}|{question[1]} {question[2]}")
        lines.extend(question[3])
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def expected_rows():
    return [[q[0], q[0][:2], q[0][:3], q[2], *q[3], q[1], q[4]] for q in QUESTIONS]


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        pool = os.path.join(work, "tech.txt")
        with open(pool, "wb") as out:
            out.write(pool_bytes())
        table = os.path.join(work, "tech.csv")
        written = subprocess.run([tool, "export", "--csv", pool, table], capture_output=True)
        if written.returncode != 0:
            failures.append(f"export to a file: status {written.returncode}: {written.stderr!r}")
        piped = subprocess.run([tool, "export", "--csv", pool], capture_output=True)
        with open(table, "rb") as result:
            raw = result.read()
        if piped.stdout != raw:
            failures.append("standard output differs from the file")
        if raw.startswith(b"\xef\xbb\xbf"):
            failures.append("a byte order mark")
        records = raw.split(b"\r\n")
        if records[-1] != b"" or any(b"\n" in record for record in records):
            failures.append("a row not ended by CR LF")
        with open(table, newline="", encoding="utf-8") as result:
            rows = list(csv.reader(result, strict=True))
        if rows[:1] != [HEADER]:
            failures.append(f"header row {rows[:1]}")
        want = expected_rows()
        if len(rows) - 1 != len(want):
            failures.append(f"{len(rows) - 1} rows for {len(want)} questions")
        for got, expected in zip(rows[1:], want):
            for name, field, wanted in zip(HEADER, got, expected):
                if field != wanted:
                    failures.append(f"{expected[0]} {name}: {field!r}, expected {wanted!r}")
            if len(got) != len(HEADER):
                failures.append(f"{expected[0]}: {len(got)} fields")
    for failure in failures:
        print("FAIL:", failure)
    print("csv_export_test:", "passed" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
