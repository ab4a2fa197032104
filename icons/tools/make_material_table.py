#!/usr/bin/env python3
"""Writes icons/MaterialIconsTable.cpp from the published Material Icons code-point list.

The list holds one "name|code" line per icon, names already written with spaces and sorted;
the table keeps that order. Run once when the list changes:

    python3 icons/tools/make_material_table.py LIST > icons/MaterialIconsTable.cpp
"""
import sys


def main(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, code = line.split("|")
            int(code, 16)
            rows.append((name, code.lower()))
    print("// The Material Icons names (spaces for underscores) and code points of the 932-icon edition,")
    print("// sorted by name. Written by icons/tools/make_material_table.py; do not edit by hand.")
    print('#include "icons/IconTables.h"')
    print()
    print("const IconTableRow kMaterialIconsTable[] = {")
    for name, code in rows:
        print(f'    {{L"{name}", 0x{code}}},')
    print("};")
    print()
    print("const std::size_t kMaterialIconsTableSize = sizeof(kMaterialIconsTable) / sizeof(kMaterialIconsTable[0]);")


if __name__ == "__main__":
    main(sys.argv[1])
