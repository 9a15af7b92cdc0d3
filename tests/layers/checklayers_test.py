#!/usr/bin/env python3
"""The layer check on small source trees, each with one planted fault: it must name the fault,
and pass the tree without one."""

import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

README = """# Tree

## How the parts fit

| Folder | What | Uses | Links |
|---|---|---|---|
| `src/base` | the bottom | | Qt Core |
| `src/mid` | the middle | `src/base` | Qt Core |
| `src/top` | the top | `src/mid`, `src/base` | Qt Widgets |
| `tools/maker` | a tool | `src/top` | |
| `tests/` | tests | | |

## Next section

| Folder | Uses |
|---|---|
| `src/base` | `src/top` |
"""

# A tree whose folders use exactly what the README says.
CLEAN = {
    "README.md": README,
    "src/base/CMakeLists.txt": "add_library(base STATIC base.cpp)\n",
    "src/base/base.cpp": '#include "base/base.h"\n#include <QtCore/QString>\n',
    "src/mid/CMakeLists.txt": "add_library(mid STATIC mid.cpp)\n"
                              "target_link_libraries(mid PUBLIC base Qt6::Core)\n",
    "src/mid/mid.cpp": '#include "mid/mid.h"\n#include "base/base.h"\n',
    "src/top/CMakeLists.txt": "add_library(top STATIC top.cpp)\n"
                              "target_link_libraries(top PUBLIC\n    mid # the middle\n    base)\n",
    "src/top/top.cpp": '#include "mid/mid.h"\n',
    "tools/maker/CMakeLists.txt": "add_executable(maker main.cpp)\n"
                                  "target_link_libraries(maker PRIVATE top)\n",
    "tools/maker/main.cpp": '#include "top/top.h"\n',
    "tests/CMakeLists.txt": "add_library(test_doubles STATIC d.cpp)\n",
}

# Each case: what it changes in the clean tree, and what the check must say.
CASES = [
    ("IncludeUpwards", {"src/base/up.h": '#  include "mid/mid.h"\n'},
     'src/base uses src/mid, which its row does not name (src/base/up.h: #include "mid/..."'),
    ("LinkUpwards", {"src/mid/CMakeLists.txt": "add_library(mid STATIC mid.cpp)\n"
                                               "target_link_libraries(mid PUBLIC base top)\n"},
     "src/mid uses src/top, which its row does not name (src/mid/CMakeLists.txt: links top)"),
    ("LinkIntoTests",
     {"src/top/CMakeLists.txt": "add_library(top STATIC top.cpp)\n"
                                "target_link_libraries(top mid base test_doubles)\n"},
     "src/top uses tests, which its row does not name"),
    ("StaleEntry", {"src/top/top.cpp": '#include "base/base.h"\n',
                    "src/top/CMakeLists.txt": "add_library(top STATIC top.cpp)\n"
                                              "target_link_libraries(top PUBLIC base)\n"},
     "the README says src/top uses src/mid, but nothing in it includes or links src/mid"),
    ("Circle", {"README.md": README.replace("| `src/base` | the bottom | |",
                                            "| `src/base` | the bottom | `src/top` |")},
     "goes round in a circle: src/base -> src/top -> src/mid -> src/base"),
    ("FolderWithoutRow", {"src/new/CMakeLists.txt": "\n"},
     "src/new has no row in the README's table"),
    ("RowWithoutFolder",
     {"README.md": README.replace("| `tests/`", "| `src/gone` | | | |\n| `tests/`")},
     "the README's table has a row for src/gone, which is not there"),
    ("UnknownUse",
     {"README.md": README.replace("`src/base` | Qt Widgets", "`src/base`, `src/else` | Qt Widgets")},
     "the README says src/top uses src/else, which has no row"),
]


def make_tree(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def check(self, changes):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**CLEAN, **changes})
            return check_layers.check(root)

    def test_clean_tree_passes(self):
        self.assertEqual(self.check({}), [])

    def test_each_planted_fault_is_named(self):
        for name, changes, expected in CASES:
            with self.subTest(name):
                problems = self.check(changes)
                self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
