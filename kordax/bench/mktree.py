#!/usr/bin/env python3
"""Writes the benchmark tree of KORDAX: N tables of 20 columns each and N single index files.

Every table tNNNNN.dbf has five columns that all tables share (ID, NAME, CREATED, UPDATED,
STATUS) and fifteen of its own (CNNNNN_1 to CNNNNN_15). Half of the indexes (tNNNNN.ndx) are on
shared columns, so that every table is a candidate and the clever option picks the one named
like the index; the other half (xNNNNN.ndx) are on columns of a single table.
"""
import os
import struct
import sys


def dbf(fields):
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack('<BBBBIHH', 3, 95, 6, 1, 0, header_length, record_length))
    out += bytes(20)
    for name, kind, length, decimals in fields:
        out += name.encode('ascii').ljust(11, b'\0') + kind.encode('ascii') + bytes(4)
        out += bytes([length, decimals]) + bytes(14)
    return bytes(out) + b'\r\x1a'


def ndx(expression, unique):
    out = bytearray(512)
    struct.pack_into('<H', out, 22, 1 if unique else 0)
    out[24:24 + len(expression)] = expression.encode('ascii')
    return bytes(out)


def main():
    directory, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(directory, exist_ok=True)
    shared = [('ID', 'N', 10, 0), ('NAME', 'C', 40, 0), ('CREATED', 'D', 8, 0),
              ('UPDATED', 'D', 8, 0), ('STATUS', 'C', 1, 0)]
    for n in range(count):
        own = [('C%05d_%d' % (n, k), 'N' if k % 3 else 'C', 10, 2 if k % 3 == 1 else 0)
               for k in range(1, 16)]
        with open(os.path.join(directory, 't%05d.dbf' % n), 'wb') as out:
            out.write(dbf(shared + own))
        if n % 2 == 0:
            name, expression = 't%05d.ndx' % n, 'UPPER(NAME)+STR(ID,10)'
        else:
            name, expression = 'x%05d.ndx' % n, 'C%05d_3+STR(C%05d_4,10,2)' % (n, n)
        with open(os.path.join(directory, name), 'wb') as out:
            out.write(ndx(expression, n % 4 == 1))


if __name__ == '__main__':
    main()
