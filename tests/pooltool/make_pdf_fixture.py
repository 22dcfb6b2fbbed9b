#!/usr/bin/env python3
"""Writes fixtures/general_layout.pdf from fixtures/general_layout.txt: the release text set in a
standard font over two pages, each with a page number at its foot, then a last page with the
figure that the pool refers to, an image under its caption.

Run it again after changing the text: python3 tests/pooltool/make_pdf_fixture.py
"""

import pathlib
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE / "fixtures" / "general_layout.txt"
TARGET = HERE / "fixtures" / "general_layout.pdf"

WIDTH, HEIGHT = 612, 792
FONT_SIZE, LEADING, LEFT, TOP = 10, 14, 72, 720
BLANK_WIDTH = 2.78  # a blank of Helvetica at 10 points


def text_operators(lines, top=TOP):
    out = []
    for number, line in enumerate(lines):
        if not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        text = line.strip().encode("cp1252")
        text = text.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
        x = LEFT + indent * BLANK_WIDTH
        y = top - number * LEADING
        out.append(b"BT /F1 %d Tf %.2f %d Td (%s) Tj ET" % (FONT_SIZE, x, y, text))
    return out


def footer(number, pages):
    return text_operators([" " * 90 + "Page %d of %d" % (number, pages)], top=40)


def figure_image():
    # A 64 x 48 grey image: a frame and two bars, standing in for a drawing.
    width, height = 64, 48
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            bar = 20 <= y <= 27 and (8 <= x <= 24 or 40 <= x <= 56)
            row.append(0 if edge or bar else 230)
        rows.append(bytes(row))
    return width, height, zlib.compress(b"".join(rows))


def pdf_file(objects):
    """The bytes of a PDF file of `objects` (number: body), with its cross-reference table."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, objects[number])
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for number in range(1, size):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)


def main():
    lines = SOURCE.read_text(encoding="utf-8").split("\n")
    second = lines.index("G2E03 (A)")
    caption = next(i for i, line in enumerate(lines) if line.strip().startswith("Figure "))
    pages = [lines[:second], lines[second:caption]]
    count = len(pages) + 1

    contents = []
    for number, page in enumerate(pages, start=1):
        contents.append(b"\n".join(text_operators(page) + footer(number, count)))
    image_width, image_height, image_data = figure_image()
    figure = text_operators([lines[caption]]) + [
        b"q 256 0 0 192 178 480 cm /Im1 Do Q"
    ] + footer(count, count)
    contents.append(b"\n".join(figure))

    objects = {}
    objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
    page_ids = [10 + 2 * i for i in range(count)]
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % i for i in page_ids), count)
    objects[3] = (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  b"/Encoding /WinAnsiEncoding >>")
    objects[4] = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n%s\nendstream"
                  % (image_width, image_height, len(image_data), image_data))
    for page_id, content in zip(page_ids, contents):
        resources = b"/Font << /F1 3 0 R >>"
        if page_id == page_ids[-1]:
            resources += b" /XObject << /Im1 4 0 R >>"
        objects[page_id] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] "
                            b"/Resources << %s >> /Contents %d 0 R >>"
                            % (WIDTH, HEIGHT, resources, page_id + 1))
        objects[page_id + 1] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)

    TARGET.write_bytes(pdf_file(objects))


if __name__ == "__main__":
    main()
