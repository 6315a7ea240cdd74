#!/usr/bin/env python3
"""Writes a generated model file in the PDM text table format: the header, the model, its
tables with their columns, indexes and index columns, and extended attributes with a value for
every column. Usage: gen_model.py OUT [TABLES] [COLUMNS_PER_TABLE]"""
import sys


def table(out, name, decls, rows):
    out.append("/BEGIN_TABLE %s" % name)
    for d, word in decls:
        out.append("%-8s%s" % (d, word))
    out.append("/BEGIN_DATA %s" % name)
    for row in rows:
        out.extend(row)
    out.append("/END_TABLE %s" % name)
    out.append("")


def main():
    path = sys.argv[1]
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    per_table = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    lines = []
    table(lines, "KUVHEAD", [("NAME", "A30"), ("VERS", "A8"), ("USER", "A30")], [["Generated", "7.0", "bench"]])
    table(lines, "KUVMODL", [("@", "N5"), ("OID", "N8"), ("MODL", "N8"), ("NAME", "A30"), ("CODE", "A30"),
                             ("LABL", "A80"), ("DESC", "TXT"), ("NUMR", "N8")],
          [["0", "1", "1", "Generated model", "GENERATED", "A model of %d tables" % tables,
            "Generated for the reader's benchmark\\", "with two lines", "1"]])
    ids = iter(range(1, 10 ** 9))
    tabl_ids = []
    rows = []
    for t in range(tables):
        i = next(ids)
        tabl_ids.append(i)
        rows.append(["0", str(i), str(i), "1", "Table %d" % t, "TAB_%d" % t, "Table number %d of the model" % t,
                     "Rows of the business object number %d,\\" % t, "kept for the benchmark", "",
                     str(1000 + t), "0", "0", "", "", str(t + 1)])
    table(lines, "KUVTABL", [("@", "N5"), ("OID", "N8"), ("TABL", "N8"), ("MODL", "N8"), ("NAME", "A30"),
                             ("CODE", "A30"), ("LABL", "A80"), ("DESC", "TXT"), ("NOTE", "TXT"),
                             ("NBRC", "N8"), ("SOID", "N8"), ("TOBJ", "N5"), ("COBJ", "A30"), ("OPTS", "TXT"),
                             ("NUMR", "N8")], rows)
    coln_ids = []
    rows = []
    types = ["char(30)", "integer", "decimal(10,2)", "date", "varchar(80)"]
    for t, tid in enumerate(tabl_ids):
        for c in range(per_table):
            i = next(ids)
            coln_ids.append((tid, i))
            rows.append(["0", str(i), str(i), "Column %d" % c, "COL_%d" % c, "Column %d of table %d" % (c, t),
                         "", "", str(tid), "0", types[c % 5], str(10 + c), str(c % 3), "", "", "", "", "",
                         "0", "0", "0", "", "1" if c == 0 else "0", "0", "1" if c < 3 else "0", "1", "0", "0",
                         "", str(c + 1)])
    table(lines, "KUVCOLN", [("@", "N5"), ("OID", "N8"), ("COLN", "N8"), ("NAME", "A30"), ("CODE", "A30"),
                             ("LABL", "A80"), ("DESC", "TXT"), ("NOTE", "TXT"), ("TABL", "N8"), ("DOMN", "N8"),
                             ("DTTP", "A30"), ("MLEN", "N8"), ("PREC", "N1"), ("UNIT", "A8"), ("FRMT", "A20"),
                             ("LVAL", "A20"), ("HVAL", "A20"), ("DVAL", "A30"), ("UPPR", "N1"), ("LOWR", "N1"),
                             ("NMDF", "N1"), ("VALS", "TXT"), ("PRIM", "N1"), ("FORN", "N1"), ("MAND", "N1"),
                             ("DISP", "N1"), ("SOID", "N8"), ("TOBJ", "N5"), ("COBJ", "A30"), ("NUMR", "N8")], rows)
    rows = []
    idx_rows = []
    cidx = []
    for t, tid in enumerate(tabl_ids):
        for k in range(2):
            i = next(ids)
            rows.append(["0", str(i), str(i), "IDX_%d_%d" % (t, k), str(tid), "1" if k == 0 else "0", "0",
                         "1" if k == 0 else "0", "0", "", "", "0"])
            idx_rows.append((i, t))
    table(lines, "KUVINDX", [("@", "N5"), ("OID", "N8"), ("INDX", "N8"), ("CODE", "A30"), ("TABL", "N8"),
                             ("PRIM", "N1"), ("FORN", "N1"), ("UNIQ", "N1"), ("CLUS", "N1"), ("OPTS", "TXT"),
                             ("COBJ", "A30"), ("NUMR", "N8")], rows)
    rows = []
    for n, (index_id, t) in enumerate(idx_rows):
        for c in range(1 if n % 2 else 2):
            i = next(ids)
            rows.append(["0", str(i), str(i), str(index_id), str(coln_ids[t * per_table + c][1]), "1", "0"])
    table(lines, "KUVCIDX", [("@", "N5"), ("OID", "N8"), ("CIDX", "N8"), ("INDX", "N8"), ("COLN", "N8"),
                             ("ASCD", "N1"), ("NUMR", "N8")], rows)
    consts = [["0", str(k + 1), "1", "COLOR_%d" % k, "(Color)", "%d %d %d" % (k, k * 2, k * 3), "0"]
              for k in range(20)]
    table(lines, "KUVCNST", [("@", "N5"), ("CNST", "N8"), ("MODL", "N8"), ("NAME", "A30"), ("TYPE", "A20"),
                             ("VALE", "A80"), ("RSRV", "N1")], consts)
    defs = [["0", str(k + 1), "1", "PG_ATTR_%d" % k, "(Text)", "Attribute %d" % k, "default %d" % k,
             "35" if k < 10 else "34", "0"] for k in range(20)]
    table(lines, "KUVEXAT", [("@", "N5"), ("EXAT", "N8"), ("MODL", "N8"), ("NAME", "A30"), ("TYPE", "A20"),
                             ("LABL", "A80"), ("VALE", "A80"), ("TOBJ", "N5"), ("RSRV", "N1")], defs)
    rows = []
    for n, (_, cid) in enumerate(coln_ids):
        rows.append(["0", str(n + 1), "1", "1", "value of column %d" % cid, str(cid)])
    table(lines, "KUVEXAV", [("@", "N5"), ("EXAV", "N8"), ("MODL", "N8"), ("EXAT", "N8"), ("VALE", "A80"),
                             ("OBJT", "N8")], rows)
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp850"))


if __name__ == "__main__":
    main()
