#!/usr/bin/env python3
"""Writes MySQL DDL of the schema that gen_model.py writes as a PDM model: TABLES tables TAB_<t>
of COLUMNS columns COL_<c> (char(30), integer, decimal(10,2), date, varchar(80) in turn, the
first three NOT NULL), the primary key on COL_0 and COL_1 and an index IDX_<t>_1 on COL_0.
Usage: gen_mysql.py OUT [TABLES] [COLUMNS_PER_TABLE]"""
import sys


def main():
    path = sys.argv[1]
    tables = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    per_table = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    types = ["char(30)", "integer", "decimal(10,2)", "date", "varchar(80)"]
    out = []
    for t in range(tables):
        lines = []
        for c in range(per_table):
            null = " NOT NULL" if c < 3 else ""
            lines.append("  COL_%d %s%s COMMENT 'Column %d of table %d'" % (c, types[c % 5], null, c, t))
        lines.append("  PRIMARY KEY (COL_0, COL_1)")
        lines.append("  KEY IDX_%d_1 (COL_0)" % t)
        out.append("CREATE TABLE TAB_%d (\n%s\n) COMMENT='Table number %d of the model';\n" % (t, ",\n".join(lines), t))
    with open(path, "w") as f:
        f.write("\n".join(out))


main()
