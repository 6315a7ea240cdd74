#!/usr/bin/env python3
"""Makes the graph editor's tool pictures: the tool palette's button bitmaps (25 x 25 pixels, the
image area of a 27-pixel button with a one-pixel frame, 16 colours on white) and the cursors of the
palette's tools (32 x 32, black and white with a transparency mask), drawn below. Writes tool_*.bmp
and cur_*.cur next to this script; the generated files are committed, so that building needs no
Python. Run it again after changing a picture:

    python3 resources/pictures/make_tool_pictures.py [--out DIR]

The .BMP layout is make_pictures.py's. The .cur layout (little-endian): a directory (0, type 2,
one image), one 16-byte entry (32, 32, 2 colours, 0, hot spot x and y as 16-bit words, size,
offset 22), then the image: 40-byte info header of twice the height, 1 bit per pixel, a two-entry
colour table (black, white), the colour rows and the mask (1 = the screen shows through), both
bottom-up and padded to 4 bytes.
"""
import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written beside the pictures
sys.path.insert(0, HERE)
from make_pictures import write_bmp  # noqa: E402  (the 16-colour .BMP writer)

TOOL_SIZE = 25
CURSOR_SIZE = 32


class Canvas:
    def __init__(self, size, fill):
        self.size = size
        self.px = [[fill] * size for _ in range(size)]

    def dot(self, x, y, ch):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = ch

    def line(self, x0, y0, x1, y1, ch):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, ch)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, x0, y0, x1, y1, ch, fill=None):
        if fill:
            for y in range(y0 + 1, y1):
                for x in range(x0 + 1, x1):
                    self.dot(x, y, fill)
        for x0_, y0_, x1_, y1_ in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x0, y1, x1, y1), (x0, y0, x0, y1)):
            self.line(x0_, y0_, x1_, y1_, ch)

    def ellipse(self, x0, y0, x1, y1, ch, fill=None):
        cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    inner = ((x - cx) / max(rx - 1, 0.5)) ** 2 + ((y - cy) / max(ry - 1, 0.5)) ** 2
                    self.dot(x, y, ch if inner > 1.0 else (fill or self.px[y][x]))

    def flood(self, x, y, ch):
        """Fills the area of the pixel's colour around (x, y)."""
        old = self.px[y][x]
        if old == ch:
            return
        todo = [(x, y)]
        while todo:
            x, y = todo.pop()
            if 0 <= x < self.size and 0 <= y < self.size and self.px[y][x] == old:
                self.px[y][x] = ch
                todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]

    def polyline(self, points, ch):
        for (a, b) in zip(points, points[1:]):
            self.line(*a, *b, ch)

    def rows(self):
        return [''.join(r) for r in self.px]


def arrow(c, x, y, ch, body='w'):
    """The pointer's arrow with its tip at (x, y), 11 pixels high, outlined."""
    outline = [(x, y), (x, y + 10), (x + 3, y + 7), (x + 5, y + 11), (x + 6, y + 10), (x + 4, y + 6), (x + 7, y + 6), (x, y)]
    c.polyline(outline, ch)
    c.flood(x + 1, y + 4, body)


def magnifier(c, x, y, ch, sign=None):
    c.ellipse(x, y, x + 9, y + 9, ch, 'w')
    for i in range(4):
        c.line(x + 8 + i, y + 9 + i, x + 9 + i, y + 9 + i, ch)
        c.line(x + 9 + i, y + 8 + i, x + 9 + i, y + 9 + i, ch)
    if sign:
        c.line(x + 3, y + 4, x + 6, y + 4, ch)
        c.line(x + 3, y + 5, x + 6, y + 5, ch)
    if sign == '+':
        c.line(x + 4, y + 2, x + 4, y + 7, ch)
        c.line(x + 5, y + 2, x + 5, y + 7, ch)


def tools():
    """{file name: rows} of the palette's buttons."""
    out = {}

    def tool(name, draw):
        c = Canvas(TOOL_SIZE, 'w')
        draw(c)
        out['tool_' + name] = c.rows()

    tool('select', lambda c: arrow(c, 8, 5, 'k'))
    tool('zoom', lambda c: (c.rect(4, 4, 20, 20, 'g'), magnifier(c, 6, 6, 'k')))
    tool('zoomin', lambda c: magnifier(c, 5, 5, 'k', '+'))
    tool('zoomout', lambda c: magnifier(c, 5, 5, 'k', '-'))
    tool('whole', lambda c: (c.rect(3, 5, 21, 19, 'k'), c.rect(6, 8, 11, 12, 'B', 'c'), c.ellipse(13, 12, 19, 17, 'B', 'c')))
    tool('delete', lambda c: (c.line(6, 6, 18, 18, 'r'), c.line(7, 6, 19, 18, 'r'), c.line(18, 6, 6, 18, 'r'),
                              c.line(19, 6, 7, 18, 'r')))
    tool('line', lambda c: c.line(4, 19, 20, 5, 'k'))
    tool('rect', lambda c: c.rect(4, 6, 20, 18, 'k'))
    tool('ellipse', lambda c: c.ellipse(3, 6, 21, 18, 'k'))
    tool('oval', lambda c: (c.line(7, 6, 17, 6, 'k'), c.line(7, 18, 17, 18, 'k'), c.line(4, 9, 4, 15, 'k'),
                            c.line(20, 9, 20, 15, 'k'), c.line(4, 9, 7, 6, 'k'), c.line(17, 6, 20, 9, 'k'),
                            c.line(4, 15, 7, 18, 'k'), c.line(17, 18, 20, 15, 'k')))

    def text(c):
        c.line(7, 5, 17, 5, 'k'), c.line(7, 6, 17, 6, 'k'), c.line(12, 5, 12, 19, 'k'), c.line(11, 5, 11, 19, 'k')
        c.line(9, 19, 14, 19, 'k'), c.line(7, 7, 7, 8, 'k'), c.line(17, 7, 17, 8, 'k')
    tool('text', text)
    tool('polyline', lambda c: c.polyline([(3, 18), (8, 6), (14, 15), (21, 5)], 'k'))
    tool('polygon', lambda c: c.polyline([(4, 17), (8, 5), (20, 8), (17, 19), (4, 17)], 'k'))

    def link(c):
        c.rect(2, 3, 9, 9, 'B', 'c'), c.rect(15, 15, 22, 21, 'B', 'c')
        c.polyline([(9, 6), (18, 6), (18, 15)], 'k')
        c.line(16, 12, 18, 14, 'k'), c.line(20, 12, 18, 14, 'k')
    tool('link', link)
    return out


def cursors():
    """{file name: (rows, hot spot)}: 'k' black, 'w' white, ' ' the screen."""
    out = {}

    def cursor(name, hotspot, draw):
        c = Canvas(CURSOR_SIZE, ' ')
        draw(c)
        out['cur_' + name] = (c.rows(), hotspot)

    def group(c):
        arrow(c, 1, 1, 'k')
        c.rect(10, 13, 22, 23, 'k', 'w')
        c.rect(13, 16, 17, 19, 'k')
        c.rect(17, 18, 20, 21, 'k')
    cursor('group', (1, 1), group)
    cursor('zoom', (5, 5), lambda c: magnifier(c, 1, 1, 'k'))

    def cross(c):
        c.line(10, 1, 10, 7, 'k'), c.line(10, 13, 10, 19, 'k'), c.line(1, 10, 7, 10, 'k'), c.line(13, 10, 19, 10, 'k')
    cursor('cross', (10, 10), cross)

    def delete(c):
        for d in (0, 1):
            c.line(2 + d, 2, 14 + d, 14, 'k'), c.line(14 + d, 2, 2 + d, 14, 'k')
    cursor('delete', (8, 8), delete)

    def hand(c):
        c.rect(3, 3, 17, 17, 'k', 'w')
        c.line(10, 6, 10, 14, 'k'), c.line(6, 10, 14, 10, 'k')
        c.line(8, 8, 10, 6, 'k'), c.line(12, 8, 10, 6, 'k'), c.line(8, 12, 10, 14, 'k'), c.line(12, 12, 10, 14, 'k')
    cursor('whole', (10, 10), hand)
    return out


def write_cur(path, rows, hotspot):
    size = len(rows)
    stride = (size + 31) // 32 * 4
    colours, mask = bytearray(), bytearray()
    for row in reversed(rows):
        c, m = bytearray(stride), bytearray(stride)
        for x, ch in enumerate(row):
            if ch == 'w':
                c[x // 8] |= 0x80 >> (x % 8)
            if ch == ' ':
                m[x // 8] |= 0x80 >> (x % 8)
        colours += c
        mask += m
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 1, 0, len(colours) + len(mask), 0, 0, 2, 0)
    image = header + struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0) + colours + mask
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 2, 1))
        f.write(struct.pack('<BBBBHHII', size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16))
        f.write(image)


def main():
    parser = argparse.ArgumentParser(description='Makes the graph editor tool pictures.')
    parser.add_argument('--out', default=HERE, help='folder of the files made (default: this one)')
    out = parser.parse_args().out
    for name, rows in tools().items():
        write_bmp(os.path.join(out, name + '.bmp'), rows)
    for name, (rows, hotspot) in cursors().items():
        write_cur(os.path.join(out, name + '.cur'), rows, hotspot)


if __name__ == '__main__':
    main()
