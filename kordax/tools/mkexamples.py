#!/usr/bin/env python3
"""Writes the bundled example files of KORDAX into examples/kordax/ (or the given directory).

A small order-entry database in the three dialects: dBASE-style tables with a few records, and
index files of every kind KORDAX reads (.NDX, .NTX, .IDX, .CDX, .CMX, .MDX), each built from
the documented file layouts with only what the headers need.
"""
import datetime
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples', 'kordax')


def dbf(fields, records, version=0x03):
    """Header (version, date, record count, header length, record length), 32-byte field
    descriptors, the 0x0D terminator, the records and the 0x1A end mark."""
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack('<BBBBIHH', version, 95, 6, 1, len(records), header_length,
                                record_length))
    out += bytes(20)
    for name, kind, length, decimals in fields:
        out += name.encode('ascii').ljust(11, b'\0') + kind.encode('ascii') + bytes(4)
        out += bytes([length, decimals]) + bytes(14)
    out += b'\r'
    for record in records:
        row = b' '
        for (name, kind, length, decimals), value in zip(fields, record):
            if kind == 'N':
                text = ('%.*f' % (decimals, value)).rjust(length)
            elif kind == 'L':
                text = 'T' if value else 'F'
            elif kind == 'M':
                text = ' ' * length
            else:
                text = str(value).ljust(length)
            row += text[:length].encode('cp850')
        out += row
    out += b'\x1a'
    return bytes(out)


def ndx(expression, unique):
    """dBASE .NDX header block: unique flag at 22, key expression from 24."""
    out = bytearray(512)
    struct.pack_into('<IIIHH', out, 0, 0, 1, 0, 12, 0)
    struct.pack_into('<H', out, 22, 1 if unique else 0)
    out[24:24 + len(expression)] = expression.encode('ascii')
    return bytes(out) + bytes(512)


def ntx(expression, unique):
    """Clipper .NTX header block: key expression from 22, unique flag at 278."""
    out = bytearray(1024)
    struct.pack_into('<HH', out, 0, 6, 1)
    out[22:22 + len(expression)] = expression.encode('ascii')
    struct.pack_into('<H', out, 278, 1 if unique else 0)
    return bytes(out)


def fox_header(expression, options, key_length=10):
    """FoxPro compact index header: root, free list, key length, options, signature; the key
    expression in the second block."""
    out = bytearray(1024)
    struct.pack_into('<iiiHBB', out, 0, 1024, -1, 0, key_length, options, 1)
    struct.pack_into('<H', out, 510, len(expression) + 1)
    out[512:512 + len(expression)] = expression.encode('ascii')
    return bytes(out)


def cdx(tags):
    """FoxPro .CDX: the tag directory (a compact index of the tag names whose record numbers are
    the offsets of the tag headers) with one root leaf node, then a header per tag."""
    tags = sorted(tags)
    key_length, record_bits, dup_bits, trail_bits, entry_bytes = 10, 16, 4, 4, 3
    header = bytearray(fox_header('', 0xE0, key_length)[:512])
    struct.pack_into('<i', header, 0, 512)
    node = bytearray(512)
    struct.pack_into('<HHii', node, 0, 3, len(tags), -1, -1)
    struct.pack_into('<IBBBBBB', node, 14, (1 << record_bits) - 1, (1 << dup_bits) - 1,
                     (1 << trail_bits) - 1, record_bits, dup_bits, trail_bits, entry_bytes)
    data, previous = 512, b''
    for i, (name, _expression, _unique) in enumerate(tags):
        name = name.encode('ascii')
        dup = 0
        while dup < min(len(name), len(previous)) and name[dup] == previous[dup]:
            dup += 1
        trail = key_length - len(name)
        value = (1024 + 1024 * i) | (dup << record_bits) | (trail << (record_bits + dup_bits))
        node[24 + entry_bytes * i:24 + entry_bytes * (i + 1)] = value.to_bytes(entry_bytes, 'little')
        data -= len(name) - dup
        node[data:data + len(name) - dup] = name[dup:]
        previous = name
    struct.pack_into('<H', node, 12, data - 24 - entry_bytes * len(tags))
    out = bytes(header) + bytes(node)
    for _name, expression, unique in tags:
        out += fox_header(expression, 0x60 | (1 if unique else 0))
    return out


def cmx(tags):
    """Clipper .CMX: 16-byte tag entries from offset 12 (header offset, 4-byte name), then a
    512-byte header per tag holding its key expression."""
    out = bytearray(512)
    for i, (name, _expression) in enumerate(tags):
        struct.pack_into('<I4s', out, 12 + 16 * i, 512 * (i + 1), name.encode('ascii'))
    for _name, expression in tags:
        block = bytearray(512)
        block[:len(expression)] = expression.encode('ascii')
        out += block
    return bytes(out)


def mdx(database, tags):
    """dBASE IV .MDX: the database name at 4, tag entry length at 26, tags in use at 28, the tag
    table from 544, and each tag header on its own 512-byte page."""
    out = bytearray(1024)
    out[0] = 2
    out[4:4 + len(database)] = database.encode('ascii')
    struct.pack_into('<HHHH', out, 24, 1024 // 512, 32, len(tags), 0)
    for i, (name, expression, unique) in enumerate(tags):
        page = 2 + i
        struct.pack_into('<I11s', out, 544 + 32 * i, page, name.encode('ascii'))
        block = bytearray(512)
        block[8] = 0x50 if unique else 0x10
        struct.pack_into('<H', block, 22, 1 if unique else 0)
        block[24:24 + len(expression)] = expression.encode('ascii')
        out += block
    return bytes(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    day = datetime.date(1995, 6, 1)
    files = {
        'cust.dbf': dbf([('CUSTNO', 'N', 6, 0), ('NAME', 'C', 30, 0), ('CITY', 'C', 20, 0),
                         ('ZIP', 'C', 5, 0), ('BIRTH', 'D', 8, 0), ('BALANCE', 'N', 10, 2),
                         ('NOTES', 'M', 10, 0)],
                        [(1, 'Durand', 'Rennes', '35000', '19610412', 120.5, ''),
                         (2, 'Le Gall', 'Brest', '29200', '19700901', 0, ''),
                         (3, 'Morvan', 'Quimper', '29000', '19550117', 1999.99, '')], 0xF5),
        'orders.dbf': dbf([('ORDERNO', 'N', 8, 0), ('CUSTNO', 'N', 6, 0), ('ORDDATE', 'D', 8, 0),
                           ('AMOUNT', 'N', 12, 2), ('PAID', 'L', 1, 0)],
                          [(1001, 1, day.strftime('%Y%m%d'), 240.0, True),
                           (1002, 3, day.strftime('%Y%m%d'), 75.25, False)]),
        'items.dbf': dbf([('ORDERNO', 'N', 8, 0), ('LINE', 'N', 3, 0), ('PRODUCT', 'C', 15, 0),
                          ('QTY', 'N', 5, 0), ('PRICE', 'N', 10, 2)],
                         [(1001, 1, 'CIDRE-BRUT', 12, 10.0), (1001, 2, 'GALETTES', 10, 12.0),
                          (1002, 1, 'CIDRE-DOUX', 7, 10.75)]),
        'stock.dbf': dbf([('PRODUCT', 'C', 15, 0), ('WAREHOUSE', 'C', 4, 0), ('QTY', 'N', 6, 0)],
                         [('CIDRE-BRUT', 'RNS', 340), ('GALETTES', 'BRS', 80)]),
        # dBASE: a unique index on the customer number (the orders have that column too; the
        # clever linking chooses the table named like the index).
        'cust.ndx': ndx('CUSTNO', True),
        # Clipper: the order number, held by orders and items.
        'orders.ntx': ntx('ORDERNO', True),
        'orders.cmx': cmx([('DATE', 'DTOS(ORDDATE)'), ('CUST', 'STR(CUSTNO,6)+DTOS(ORDDATE)')]),
        # FoxPro: a single index of a name no table bears, and a compound index of items.
        'byname.idx': fox_header('UPPER(NAME)+CITY', 0x60),
        'items.cdx': cdx([('ORDLINE', 'STR(ORDERNO,8)+STR(LINE,3)', True),
                          ('ORDER', 'ORDERNO', False), ('PRODUCT', 'UPPER(PRODUCT)', False)]),
        # dBASE IV: a production index naming its table.
        'stock.mdx': mdx('STOCK', [('PRODWH', 'PRODUCT+WAREHOUSE', True), ('QTY', 'QTY', False)]),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
