#!/usr/bin/env python3
"""Makes MVQLK's resource pictures: the toolbar and move-button bitmaps from the text pixel maps
of toolbar.txt, the About box's dictionary picture BMP_DICT, the program icon 131 and the window
system's four message box icons from the drawings below. Writes 16-colour .BMP files, one .ico file
and system_icons.inc (the message box icons as C++ pixel maps, which the window system compiles in)
next to this script; the generated files are committed, so that building needs no Python. Run it
again after changing a picture:

    python3 resources/pictures/make_pictures.py [--out DIR]

(--out writes the files into DIR instead; the tests use it to see that the committed files are
what the sources make.) Only the standard library is used.

File layouts (little-endian):
  .BMP  14-byte file header ("BM", file size, 0, 0, offset of the rows), 40-byte info header
        (4 bits per pixel, uncompressed), 16 colour-table entries (blue, green, red, 0), rows
        bottom-up, each padded to 4 bytes, the high nibble of a byte the left pixel.
  .inc  a C++ fragment: the colour table (map character, red, green, blue) and one array of 32
        rows of 32 map characters per icon, ' ' where the icon is transparent.
  .ico  icon directory (0, type 1, one image), one 16-byte entry (32, 32, 16 colours, 0, 1 plane,
        4 bits, size, offset 22), then the image: 40-byte info header of twice the height, the
        colour table, the colour rows and the transparency mask (1 bit per pixel, 1 = transparent,
        rows padded to 4 bytes), both bottom-up.
"""
import argparse
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours, in the order of their indexes, with the characters of the pixel maps.
COLOURS = [
    ('k', (0, 0, 0)), ('R', (128, 0, 0)), ('G', (0, 128, 0)), ('Y', (128, 128, 0)),
    ('B', (0, 0, 128)), ('M', (128, 0, 128)), ('C', (0, 128, 128)), ('.', (192, 192, 192)),
    ('g', (128, 128, 128)), ('r', (255, 0, 0)), ('l', (0, 255, 0)), ('y', (255, 255, 0)),
    ('b', (0, 0, 255)), ('m', (255, 0, 255)), ('c', (0, 255, 255)), ('w', (255, 255, 255)),
]
INDEX = {ch: i for i, (ch, _) in enumerate(COLOURS)}
TRANSPARENT = ' '  # icons only: a pixel that shows what lies below

TOOLBAR_SIZE = (16, 15)


def colour_table():
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in COLOURS)


def packed_rows(rows, width):
    """4-bit rows, bottom-up, each padded to 4 bytes; transparent pixels are black."""
    stride = (width * 4 + 31) // 32 * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            index = 0 if ch == TRANSPARENT else INDEX[ch]
            line[x // 2] |= index << (0 if x % 2 else 4)
        out += line
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, image_size, 3780, 3780, 16, 0)


def write_bmp(path, rows):
    width, height = len(rows[0]), len(rows)
    bits = packed_rows(rows, width)
    body = info_header(width, height, len(bits)) + colour_table() + bits
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', 14 + len(body), 0, 0, 14 + 40 + 64) + body)


def write_ico(path, rows):
    width, height = len(rows[0]), len(rows)
    colours = packed_rows(rows, width)
    mask_stride = (width + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, ch in enumerate(row):
            if ch == TRANSPARENT:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    image = info_header(width, 2 * height, len(colours) + len(mask)) + colour_table() + colours + bytes(mask)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1))
        f.write(struct.pack('<BBBBHHII', width, height, 16, 0, 1, 4, len(image), 6 + 16))
        f.write(image)


def read_maps(path):
    """The blocks of a pixel-map file: {name: [row, ...]} in file order."""
    maps, name = {}, None
    with open(path, encoding='ascii') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            if line.startswith('BTN_') or line.startswith('BMP_'):
                name = line
                maps[name] = []
                continue
            if name is None:
                raise SystemExit(f'{path}:{number}: pixel row before a picture name')
            unknown = set(line) - set(INDEX)
            if unknown:
                raise SystemExit(f'{path}:{number}: unknown colours {sorted(unknown)}')
            maps[name].append(line)
    for name, rows in maps.items():
        if (len(rows[0]), len(rows)) != TOOLBAR_SIZE or any(len(r) != TOOLBAR_SIZE[0] for r in rows):
            raise SystemExit(f'{path}: {name} is not {TOOLBAR_SIZE[0]} x {TOOLBAR_SIZE[1]}')
    return maps


class Canvas:
    """A grid of map characters to draw on."""

    def __init__(self, width, height, fill):
        self.rows = [[fill] * width for _ in range(height)]

    def set(self, x, y, ch):
        if 0 <= y < len(self.rows) and 0 <= x < len(self.rows[0]):
            self.rows[y][x] = ch

    def fill(self, x0, y0, x1, y1, ch):
        """The pixels x0..x1, y0..y1, both ends included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, ch)

    def frame(self, x0, y0, x1, y1, ch):
        self.fill(x0, y0, x1, y0, ch)
        self.fill(x0, y1, x1, y1, ch)
        self.fill(x0, y0, x0, y1, ch)
        self.fill(x1, y0, x1, y1, ch)

    def box(self, x0, y0, x1, y1, outline, inside):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, outline)

    def glyph(self, x, y, rows, ch, scale=1):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == '#':
                    self.fill(x + dx * scale, y + dy * scale, x + dx * scale + scale - 1,
                              y + dy * scale + scale - 1, ch)

    def disc(self, cx, cy, radius, ch):
        """The pixels whose centres lie within radius of (cx, cy), a point between pixels."""
        for y in range(len(self.rows)):
            for x in range(len(self.rows[0])):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.set(x, y, ch)

    def result(self):
        return [''.join(r) for r in self.rows]


GLYPH_A = ['.##.', '#..#', '#..#', '####', '#..#', '#..#']
GLYPH_Z = ['####', '...#', '..#.', '.#..', '#...', '####']


def dictionary():
    """BMP_DICT: a thick dictionary standing upright, 48 x 64, its pages seen on the right and at
    the bottom, "A-Z" in gold on the cover."""
    c = Canvas(48, 64, '.')
    # The pages: a white block behind the cover, shifted right and down, edges in grey lines.
    c.box(12, 8, 45, 61, 'k', 'w')
    for y in range(11, 60, 3):
        c.fill(40, y, 44, y, 'g')
    for x in range(14, 44, 4):
        c.fill(x, 59, x, 60, 'g')
    # The cover, with a darker spine on the left and gold bands across it.
    c.box(3, 3, 40, 57, 'k', 'R')
    c.fill(4, 4, 8, 56, 'k')
    c.fill(5, 4, 7, 56, 'R')
    for y in (8, 51):
        c.fill(4, y, 39, y + 1, 'y')
    # The title plate and its letters.
    c.box(13, 17, 36, 34, 'Y', 'y')
    c.glyph(15, 20, GLYPH_A, 'k', 2)
    c.fill(24, 25, 26, 26, 'k')
    c.glyph(28, 20, GLYPH_Z, 'k', 2)
    # A bookmark ribbon hanging out at the bottom.
    c.fill(30, 58, 32, 62, 'b')
    return c.result()


def icon():
    """Icon 131, 32 x 32: a model (two linked tables) turned into a definition file."""
    c = Canvas(32, 32, TRANSPARENT)
    # Two tables of the model, their headers in blue, linked by a line.
    for y0 in (1, 17):
        c.box(0, y0, 12, y0 + 12, 'k', 'w')
        c.fill(1, y0 + 1, 11, y0 + 3, 'b')
        for y in (y0 + 6, y0 + 9):
            c.fill(2, y, 10, y, 'g')
    c.fill(6, 14, 6, 16, 'k')
    # The arrow.
    c.fill(14, 15, 18, 16, 'r')
    for i in range(4):
        c.fill(19 + i, 12 + i, 19 + i, 19 - i, 'r')
    # The definition file: a page with a folded corner and lines of text.
    c.box(22, 4, 31, 28, 'k', 'w')
    c.fill(28, 4, 31, 7, TRANSPARENT)
    for i in range(4):
        c.set(28 + i, 4 + i, 'k')
    c.fill(28, 4, 28, 7, 'k')
    c.fill(28, 7, 31, 7, 'k')
    for y in range(10, 27, 3):
        c.fill(24, y, 29 if y % 2 else 27, y, 'B')
    return c.result()


GLYPH_QUESTION = ['.####.', '##..##', '....##', '...##.', '..##..', '..##..', '......', '..##..']
GLYPH_INFO = ['.##.', '.##.', '....', '###.', '.##.', '.##.', '.##.', '.##.', '####']


def round_icon(outline, inside):
    """A 32 x 32 icon ground: a disc with a dark rim and a grey shadow to the lower right."""
    c = Canvas(32, 32, TRANSPARENT)
    c.disc(17, 17, 14.5, 'g')
    c.disc(15.5, 15.5, 14.5, outline)
    c.disc(15.5, 15.5, 13.3, inside)
    return c


def stop_icon():
    """MB_ICONSTOP: a red disc with a white cross."""
    c = round_icon('k', 'r')
    for i in range(14):
        for d in (0, 1, 2):
            c.set(9 + i + d - 1, 9 + i, 'w')
            c.set(22 - i + d - 1, 9 + i, 'w')
    return c.result()


def exclamation_icon():
    """MB_ICONEXCLAMATION: a yellow triangle standing on its base, a black exclamation mark."""
    c = Canvas(32, 32, TRANSPARENT)
    for y in range(2, 30):
        half = (y - 2) * 15 // 27
        c.fill(15 - half + 1, y + 1, 16 + half + 1, y + 1, 'g')
    for y in range(2, 30):
        half = (y - 2) * 15 // 27
        c.fill(15 - half, y, 16 + half, y, 'k')
        if 3 < y < 28:
            inner = (y - 4) * 13 // 24
            c.fill(15 - inner + 1, y, 16 + inner - 1, y, 'y')
    c.fill(14, 12, 17, 21, 'k')
    c.fill(14, 24, 17, 26, 'k')
    return c.result()


def question_icon():
    """MB_ICONQUESTION: a white disc with a blue question mark."""
    c = round_icon('k', 'w')
    c.glyph(10, 6, GLYPH_QUESTION, 'B', 2)
    return c.result()


def information_icon():
    """MB_ICONINFORMATION: a white disc with a blue letter i."""
    c = round_icon('k', 'w')
    c.glyph(12, 6, GLYPH_INFO, 'B', 2)
    return c.result()


def write_icon_maps(path, icons):
    lines = ['// The message box icons, made by resources/pictures/make_pictures.py: run it again rather',
             '// than editing this file. 32 rows of 32 pixels each, one character of kIconColours per',
             "// pixel, ' ' where the icon lets what lies below show.",
             'struct IconColour {',
             '    char code;',
             '    unsigned char red, green, blue;',
             '};',
             'constexpr IconColour kIconColours[] = {']
    lines += ["    {'%s', %d, %d, %d}," % (ch, r, g, b) for ch, (r, g, b) in COLOURS]
    lines.append('};')
    for name, rows in icons:
        lines.append('constexpr const char* %s[32] = {' % name)
        lines += ['    "%s",' % row for row in rows]
        lines.append('};')
    with open(path, 'w', encoding='ascii', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser(description='Makes the resource pictures.')
    parser.add_argument('--out', default=HERE, help='folder of the files made (default: this one)')
    out = parser.parse_args().out
    for name, rows in read_maps(os.path.join(HERE, 'toolbar.txt')).items():
        write_bmp(os.path.join(out, name.lower() + '.bmp'), rows)
    write_bmp(os.path.join(out, 'bmp_dict.bmp'), dictionary())
    write_ico(os.path.join(out, 'mvqlk.ico'), icon())
    write_icon_maps(os.path.join(out, 'system_icons.inc'), [
        ('kIconStop', stop_icon()), ('kIconExclamation', exclamation_icon()),
        ('kIconQuestion', question_icon()), ('kIconInformation', information_icon())])


if __name__ == '__main__':
    main()
