#!/usr/bin/env python3
"""Writes fixtures/figure.png: a small drawing of our own (a frame, a diagonal, a filled circle,
black on white) that the tests show as a question's figure.

Run it again after changing the drawing: python3 tests/practice/make_figure_fixture.py
"""

import pathlib
import struct
import zlib

TARGET = pathlib.Path(__file__).resolve().parent / "fixtures" / "figure.png"
WIDTH, HEIGHT = 160, 120


def ink(x, y):
    frame = x in (4, 5, WIDTH - 6, WIDTH - 5) or y in (4, 5, HEIGHT - 6, HEIGHT - 5)
    inside = 4 <= x < WIDTH - 4 and 4 <= y < HEIGHT - 4
    diagonal = abs(x * (HEIGHT - 10) - y * (WIDTH - 10)) < WIDTH * 2 and inside
    circle = (x - 110) ** 2 + (y - 40) ** 2 < 18**2
    return (frame and inside) or diagonal or circle


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main():
    rows = b""
    for y in range(HEIGHT):
        rows += b"\x00" + bytes(0 if ink(x, y) else 255 for x in range(WIDTH))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    TARGET.write_bytes(png)


if __name__ == "__main__":
    main()
