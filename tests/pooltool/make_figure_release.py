#!/usr/bin/env python3
"""Writes fixtures/figure_release.pdf and fixtures/figure_release_short.pdf: a release of our own
whose figures are embedded images with no name in their page's text, as the published releases
print them. The end-of-pool note stands on the page of the last questions (the second) with figure T-1 under
it; the next page holds four pictures in two rows of two, drawn in another order than they are
read (T-2 and T-3 above, T-4 and T-5 below); the last page names its figure, T-6, in its text.
The questions cite T-3 before T-1, and one speaks of a noise figure. Each picture has a size of
its own (31 x 21 pixels for T-1 up to 36 x 26 for T-6), so a test can tell them apart. The short
release lacks the picture of T-5, so the pictures and the figures no text names do not agree.
Two hostile releases are the full one with one picture spoilt: in figure_release_absurd.pdf the
picture of T-4 declares 100000000 x 100000000 pixels (its stream unchanged); in
figure_release_damaged.pdf the stream of T-4 is its pixels as they are, under a FlateDecode
filter that cannot decode them.

Run it again after changing it: python3 tests/pooltool/make_figure_release.py
"""

import pathlib
import zlib

from make_pdf_fixture import pdf_file

HERE = pathlib.Path(__file__).resolve().parent
WIDTH, HEIGHT = 612, 792
FONT_SIZE, LEADING, LEFT, TOP = 10, 14, 72, 720

QUESTIONS = [
    ("T1A01", "A", "What does figure T-3 show?"),
    ("T1A02", "B", "Which noise figure did the club preamp show?"),
    ("T1A03", "C", "Which part of figure T-1 is the antenna?"),
    ("T1A04", "D", "In figure T-2, what is part 2?"),
    ("T1A05", "A", "In figure T-5, what is part 3?"),
    ("T1A06", "B", "In figure T-4, what is part 1?"),
    ("T1A07", "C", "What does figure T-6 show?"),
]


def release_lines():
    lines = ["Technician Class Practice Pool", "", "SUBELEMENT T1 - FIGURES [1 Exam Question - 1 Group]",
             "", "T1A - Figures of the pool", ""]
    for qid, key, text in QUESTIONS:
        lines += ["%s (%s)" % (qid, key), text, "A. One", "B. Two", "C. Three", "D. Four", "~~", ""]
    return lines + ["~~~ End of the question pool ~~~"]


def text_operators(lines, top=TOP):
    out = []
    for number, line in enumerate(lines):
        if not line.strip():
            continue
        text = line.encode("cp1252").replace(b"(", b"\\(").replace(b")", b"\\)")
        out.append(b"BT /F1 %d Tf %d %d Td (%s) Tj ET" % (FONT_SIZE, LEFT, top - number * LEADING, text))
    return out


def picture(number):
    # A grey frame with a bar, 30 + n by 20 + n pixels.
    width, height = 30 + number, 20 + number
    rows = []
    for y in range(height):
        rows.append(bytes(0 if x in (0, width - 1) or y in (0, height - 1) or y == height // 2
                          else 220 for x in range(width)))
    return width, height, zlib.compress(b"".join(rows))


def draw(name, x, y, w=200, h=150):
    return b"q %d 0 0 %d %d %d cm /%s Do Q" % (w, h, x, y, name)


def pdf(short, spoilt=None):
    lines = release_lines()
    split = lines.index("T1A05 (A)")
    # Page 1: the first questions; page 2: the last ones, the note, and T-1 under it.
    pages = [(text_operators(lines[:split]), []),
             (text_operators(lines[split:]) + [draw(b"Im1", 72, 120, 200, 120)], [1])]
    # Page 2: two rows of two, drawn bottom right, top left, bottom left, top right.
    second = [(5, 330, 150), (2, 72, 450), (4, 72, 150), (3, 330, 450)]
    if short:
        second = [entry for entry in second if entry[0] != 5]
    pages.append(([draw(b"Im%d" % n, x, y) for n, x, y in second], [n for n, _, _ in second]))
    # Page 3: a page whose text names its figure.
    pages.append((text_operators(["Figure T-6"]) + [draw(b"Im6", 72, 400)], [6]))

    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
               3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}
    for n in range(1, 7):
        w, h, data = picture(n)
        if n == 4 and spoilt == "absurd":
            w = h = 100000000
        if n == 4 and spoilt == "damaged":
            data = zlib.decompress(data)
        objects[3 + n] = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace "
                          b"/DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\n"
                          b"stream\n%s\nendstream" % (w, h, len(data), data))
    page_ids = [20 + 2 * i for i in range(len(pages))]
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % i for i in page_ids), len(pages))
    for page_id, (content, images) in zip(page_ids, pages):
        stream = b"\n".join(content)
        xobjects = b" ".join(b"/Im%d %d 0 R" % (n, 3 + n) for n in images)
        objects[page_id] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << "
                            b"/Font << /F1 3 0 R >> /XObject << %s >> >> /Contents %d 0 R >>"
                            % (WIDTH, HEIGHT, xobjects, page_id + 1))
        objects[page_id + 1] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream)

    return pdf_file(objects)


def main():
    (HERE / "fixtures" / "figure_release.pdf").write_bytes(pdf(short=False))
    (HERE / "fixtures" / "figure_release_short.pdf").write_bytes(pdf(short=True))
    for spoilt in ("absurd", "damaged"):
        (HERE / "fixtures" / ("figure_release_%s.pdf" % spoilt)).write_bytes(pdf(False, spoilt))


if __name__ == "__main__":
    main()
