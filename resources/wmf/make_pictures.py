#!/usr/bin/env python3
"""Writes the program's logo metafiles, WMF_LOGO (logo.wmf) and WMF_KUVTOOLS (kuvtools.wmf), as
placeable Windows metafiles. The .wmf files are committed; run this script again after changing a
drawing below:  python3 resources/wmf/make_pictures.py

A placeable metafile: the 22-byte placeable header (key 0x9AC6CDD7, handle 0, box left, top, right,
bottom, units per inch, reserved 0, checksum = XOR of the ten words before it), then the metafile:
its 9-word header (type 2 as a disk metafile, header words 9, version 0x300, size in words, object
slots, largest record in words, 0), its records (size in words, function, parameters in reverse
argument order) and META_EOF. Each picture sets its window origin and extent, so that the player
maps it onto whatever rectangle it is played into.
"""
import os
import struct

META_EOF = 0x0000
META_SETBKMODE = 0x0102
META_SETPOLYFILLMODE = 0x0106
META_SETTEXTALIGN = 0x012E
META_SELECTOBJECT = 0x012D
META_DELETEOBJECT = 0x01F0
META_SETTEXTCOLOR = 0x0209
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_CREATEPENINDIRECT = 0x02FA
META_CREATEFONTINDIRECT = 0x02FB
META_CREATEBRUSHINDIRECT = 0x02FC
META_POLYGON = 0x0324
META_POLYLINE = 0x0325
META_ELLIPSE = 0x0418
META_RECTANGLE = 0x041B
META_TEXTOUT = 0x0521
META_ROUNDRECT = 0x061C

PS_SOLID, PS_NULL = 0, 5
BS_SOLID, BS_NULL = 0, 1
TRANSPARENT = 1
TA_LEFT, TA_CENTER, TA_BASELINE = 0, 6, 24
FW_BOLD = 700


def rgb(r, g, b):
    return r | g << 8 | b << 16


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.slots = []  # object names, None when free
        self.set(META_SETWINDOWORG, 0, 0)
        self.set(META_SETWINDOWEXT, height, width)
        self.set(META_SETBKMODE, TRANSPARENT)

    def record(self, function, words):
        self.records.append(struct.pack('<IH', 3 + len(words), function) + b''.join(struct.pack('<H', w & 0xFFFF) for w in words))

    def set(self, function, *params):
        self.record(function, list(params))

    def _slot(self):
        for i, s in enumerate(self.slots):
            if s is None:
                return i
        self.slots.append(None)
        return len(self.slots) - 1

    def _make(self, function, words):
        i = self._slot()
        self.slots[i] = function
        self.record(function, words)
        self.record(META_SELECTOBJECT, [i])
        return i

    def pen(self, colour, width=1, style=PS_SOLID):
        return self._make(META_CREATEPENINDIRECT, [style, width, 0, colour & 0xFFFF, colour >> 16])

    def brush(self, colour, style=BS_SOLID):
        return self._make(META_CREATEBRUSHINDIRECT, [style, colour & 0xFFFF, colour >> 16, 0])

    def font(self, height, face, weight=FW_BOLD, italic=0, width=0):
        """A font of that character height; a width (the face's average character width at that
        height) keeps the text's proportions to the picture's, so that text played into a
        rectangle of another shape squeezes or stretches with the drawing. Without one the text
        keeps the proportions of the face at the height it is played at."""
        data = struct.pack('<5h8B32s', -height, width, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0x20, face.encode('cp1252'))
        return self._make(META_CREATEFONTINDIRECT, list(struct.unpack('<25H', data)))

    def delete(self, slot):
        self.record(META_DELETEOBJECT, [slot])
        self.slots[slot] = None

    def rectangle(self, l, t, r, b):
        self.set(META_RECTANGLE, b, r, t, l)

    def round_rect(self, l, t, r, b, cw, ch):
        self.set(META_ROUNDRECT, ch, cw, b, r, t, l)

    def ellipse(self, l, t, r, b):
        self.set(META_ELLIPSE, b, r, t, l)

    def polygon(self, points, function=META_POLYGON):
        self.record(function, [len(points)] + [v for p in points for v in p])

    def polyline(self, points):
        self.polygon(points, META_POLYLINE)

    def text(self, x, y, s, colour, align=TA_LEFT | TA_BASELINE):
        self.set(META_SETTEXTCOLOR, colour & 0xFFFF, colour >> 16)
        self.set(META_SETTEXTALIGN, align)
        raw = s.encode('cp1252')
        padded = raw + (b'\0' if len(raw) % 2 else b'')
        self.record(META_TEXTOUT, [len(raw)] + list(struct.unpack('<%dH' % (len(padded) // 2), padded)) + [y, x])

    def bits(self):
        body = b''.join(self.records) + struct.pack('<IH', 3, META_EOF)
        words = 9 + len(body) // 2
        largest = max(struct.unpack_from('<I', r)[0] for r in self.records + [struct.pack('<IH', 3, 0)])
        header = struct.pack('<HHHIHIH', 2, 9, 0x300, words, len(self.slots), largest, 0)
        return header + body

    def placeable(self, units_per_inch, box_width, box_height):
        head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, box_width, box_height, units_per_inch, 0)
        checksum = 0
        for (w,) in struct.iter_unpack('<H', head):
            checksum ^= w
        return head + struct.pack('<H', checksum) + self.bits()


def logo():
    """The program's logo: a navy tile holding a white Q-shaped ring crossed by an orange stroke,
    and the name "MV/QLK" beside it (48 x 22 dialog units in the About box). The name (3.9 em in
    Arial bold) is set at 115 units, so that it ends inside the picture's width."""
    p = Picture(960, 440)
    p.pen(rgb(0, 0, 0), style=PS_NULL)
    navy = p.brush(rgb(0, 40, 110))
    p.round_rect(0, 0, 440, 440, 90, 90)
    white = p.brush(rgb(255, 255, 255))
    p.ellipse(70, 60, 370, 360)
    p.delete(navy)
    p.brush(rgb(0, 40, 110))
    p.ellipse(140, 130, 300, 290)
    p.delete(white)
    orange = p.brush(rgb(255, 140, 0))
    p.polygon([(250, 250), (300, 200), (420, 330), (370, 380)])
    teal = p.brush(rgb(0, 150, 160))
    p.rectangle(470, 330, 960, 360)
    p.delete(orange)
    p.delete(teal)
    p.font(115, 'Arial')
    p.text(470, 290, 'MV/QLK', rgb(0, 40, 110))
    return p.placeable(720, 540, 248)


def kuvtools():
    """The tool set's banner: a table, a key and a linked diagram drawn as small symbols, and the
    words "KUV Tools" (110 x 24 dialog units in the About box). The symbols are drawn at 0.72 of
    their design size, centred in the height, so that the words (5.1 em in Arial bold) fit the
    picture's width beside them. The words keep their width in the picture (53, Arial bold's average
    width at that height), since a push button plays the picture squeezed into its face."""
    p = Picture(1100, 240)

    def at(x, y):
        return round(x * 0.72), round(y * 0.72) + 34

    def box(l, t, r, b):
        return at(l, t) + at(r, b)

    black = p.pen(rgb(0, 0, 0), 4)
    sheet = p.brush(rgb(255, 255, 210))
    # A table: header band and a grid.
    p.rectangle(*box(10, 20, 210, 220))
    band = p.brush(rgb(0, 40, 110))
    p.rectangle(*box(10, 20, 210, 70))
    for y in (120, 170):
        p.polyline([at(10, y), at(210, y)])
    p.polyline([at(110, 70), at(110, 220)])
    p.delete(band)
    # A key: a ring and a bit.
    gold = p.brush(rgb(230, 170, 0))
    p.ellipse(*box(240, 60, 340, 160))
    p.polygon([at(x, y) for x, y in ((330, 95), (450, 95), (450, 150), (425, 150), (425, 125), (400, 125),
                                     (400, 150), (375, 150), (375, 125), (330, 125))])
    p.delete(sheet)
    hole = p.brush(rgb(255, 255, 255))
    p.ellipse(*box(270, 90, 310, 130))
    p.delete(gold)
    # A diagram: two boxes joined by a link.
    teal = p.brush(rgb(0, 150, 160))
    p.rectangle(*box(480, 30, 560, 100))
    p.rectangle(*box(560, 150, 640, 220))
    p.polyline([at(520, 100), at(520, 185), at(560, 185)])
    p.delete(hole)
    p.delete(teal)
    p.delete(black)
    p.font(110, 'Arial', width=53)
    p.text(495, 165, 'KUV Tools', rgb(0, 40, 110))
    return p.placeable(1440, 1100, 240)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, data in (('logo.wmf', logo()), ('kuvtools.wmf', kuvtools())):
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
