#!/usr/bin/env python3
"""Writes a generated model file for the Uniface and ViewPoint benchmarks in the PDM text table
format. Every table has the columns ID (primary), PARENT_ID, NAME and NOTE, a primary index on ID
and a unique index on NAME; table t > 0 refers to table (t - 1) // 2 through PARENT_ID, so that the
references make a binary tree. With "viewpoint", every table's VP_TableAlias expands to the same
text, the first table is the root of superview ALL and every reference is followed in it.
Usage: gen_tools_model.py OUT [TABLES] [viewpoint]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model"))
from gen_model import table  # noqa: E402


def main():
    path = sys.argv[1]
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    viewpoint = len(sys.argv) > 3 and sys.argv[3] == "viewpoint"
    lines = []
    table(lines, "KUVHEAD", [("NAME", "A30"), ("VERS", "A8"), ("USER", "A30")], [["Generated", "7.0", "bench"]])
    table(lines, "KUVMODL", [("@", "N5"), ("OID", "N8"), ("MODL", "N8"), ("NAME", "A30"), ("CODE", "A30")],
          [["0", "1", "1", "Generated model", "GENERATED"]])
    oid = iter(range(1, 10 ** 9))
    table(lines, "KUVTABL", [("@", "N5"), ("OID", "N8"), ("TABL", "N8"), ("NAME", "A30"), ("CODE", "A30"),
                             ("LABL", "A80"), ("NBRC", "N8"), ("NUMR", "N8")],
          [["0", str(next(oid)), str(t + 1), "Table %d" % t, "TAB_%d" % t, "Table number %d" % t, "100",
            str(t + 1)] for t in range(tables)])
    names = [("ID", "INTEGER", "10", "1"), ("PARENT_ID", "INTEGER", "10", "0"), ("NAME", "VARCHAR", "40", "0"),
             ("NOTE", "CHAR", "80", "0")]
    rows = []
    for t in range(tables):
        for c, (code, dttp, mlen, prim) in enumerate(names):
            cid = t * len(names) + c + 1
            rows.append(["0", str(next(oid)), str(cid), code.title(), code, "", str(t + 1), dttp, mlen, "0",
                         prim, "1" if c == 1 and t > 0 else "0", "1" if c < 2 else "0", str(c + 1)])
    table(lines, "KUVCOLN", [("@", "N5"), ("OID", "N8"), ("COLN", "N8"), ("NAME", "A30"), ("CODE", "A30"),
                             ("LABL", "A80"), ("TABL", "N8"), ("DTTP", "A30"), ("MLEN", "N8"), ("PREC", "N1"),
                             ("PRIM", "N1"), ("FORN", "N1"), ("MAND", "N1"), ("NUMR", "N8")], rows)
    col = lambda t, c: t * len(names) + c + 1
    table(lines, "KUVREFR", [("@", "N5"), ("OID", "N8"), ("REFR", "N8"), ("NAME", "A30"), ("CODE", "A30"),
                             ("TABL1", "N8"), ("TABL2", "N8"), ("URUL", "N1"), ("DRUL", "N1"), ("MAND", "N1")],
          [["0", str(next(oid)), str(t), "R%d" % t, "R%d" % t, str((t - 1) // 2 + 1), str(t + 1), "0", "1", "1"]
           for t in range(1, tables)])
    table(lines, "KUVCCOL", [("@", "N5"), ("OID", "N8"), ("CCOL", "N8"), ("COLN1", "N8"), ("COLN2", "N8")],
          [["0", str(next(oid)), str(t), str(col((t - 1) // 2, 0)), str(col(t, 1))] for t in range(1, tables)])
    table(lines, "KUVCREF", [("@", "N5"), ("OID", "N8"), ("CREF", "N8"), ("REFR", "N8"), ("CCOL", "N8")],
          [["0", str(next(oid)), str(t), str(t), str(t)] for t in range(1, tables)])
    table(lines, "KUVINDX", [("@", "N5"), ("OID", "N8"), ("INDX", "N8"), ("CODE", "A30"), ("TABL", "N8"),
                             ("PRIM", "N1"), ("UNIQ", "N1")],
          [["0", str(next(oid)), str(2 * t + k + 1), "%s_%d" % ("PK" if k == 0 else "UK", t), str(t + 1),
            "1" if k == 0 else "0", "1"] for t in range(tables) for k in range(2)])
    table(lines, "KUVCIDX", [("@", "N5"), ("OID", "N8"), ("CIDX", "N8"), ("INDX", "N8"), ("COLN", "N8"),
                             ("ASCD", "N1")],
          [["0", str(next(oid)), str(2 * t + k + 1), str(2 * t + k + 1), str(col(t, 0 if k == 0 else 2)), "1"]
           for t in range(tables) for k in range(2)])
    if viewpoint:
        defs = [("VP_TableAlias", "34"), ("VP_MasterOf", "34"), ("VP_ViewsList", "36")]
        table(lines, "KUVEXAT", [("@", "N5"), ("EXAT", "N8"), ("MODL", "N8"), ("NAME", "A30"), ("TYPE", "A20"),
                                 ("LABL", "A80"), ("VALE", "A80"), ("TOBJ", "N5"), ("RSRV", "N1")],
              [["0", str(k + 1), "1", name, "(Text)", name, "", cls, "0"] for k, (name, cls) in enumerate(defs)])
        values = [("1", "ALIAS", str(t + 1)) for t in range(tables)]
        values.append(("2", "ALL", "1"))
        values += [("3", "ALL", str(t)) for t in range(1, tables)]
        table(lines, "KUVEXAV", [("@", "N5"), ("EXAV", "N8"), ("MODL", "N8"), ("EXAT", "N8"), ("VALE", "A80"),
                                 ("OBJT", "N8")],
              [["0", str(n + 1), "1", d, v, o] for n, (d, v, o) in enumerate(values)])
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp850"))


main()
