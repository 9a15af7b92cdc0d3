#!/usr/bin/env python3
"""Checks the folders' dependencies against the README.

The table under "How the parts fit" in README.md says, in its "Uses" column, which folders each
folder of src/ and tools/ uses. This check fails when
  - a folder includes a header of, or links a library of, a folder its row does not name;
  - a row names a folder that its folder neither includes nor links (the table went stale);
  - the table goes round in a circle (a folder that uses, through others, itself);
  - a folder of src/ or tools/ has no row, or a row names a folder that is not there.

    scripts/check-layers.py [source folder]
"""

import os
import re
import sys

CHECKED_ROOTS = ("src", "tools")
# Folders whose targets count when linked; the top level and data/ define common settings and
# data, which everything may use.
TARGET_ROOTS = ("src", "tools", "tests", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".cpp", ".in")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([a-z0-9_]+)/', re.MULTILINE)
DEFINE = re.compile(r"\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.DOTALL)
TICKED = re.compile(r"`([^`]+)`")


def folder_of(root, path):
    """The folder a file belongs to: src/x or tools/x, else the top folder (tests, bench)."""
    parts = os.path.relpath(path, root).split(os.sep)
    if parts[0] in CHECKED_ROOTS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def checked_folders(root):
    folders = set()
    for top in CHECKED_ROOTS:
        base = os.path.join(root, top)
        if os.path.isdir(base):
            for name in os.listdir(base):
                if os.path.isdir(os.path.join(base, name)):
                    folders.add(top + "/" + name)
    return folders


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def walk(root, tops):
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = [d for d in dirnames if not d.startswith(".")]
            for name in sorted(filenames):
                yield os.path.join(dirpath, name)


def cmake_text(path):
    """A CMakeLists.txt without its comments."""
    return "\n".join(line.split("#", 1)[0] for line in read(path).splitlines())


def parse_table(readme):
    """{folder: [used folders]} from the README's "How the parts fit" table, and problems."""
    text = read(readme)
    section = re.search(r"^## How the parts fit\n(.*?)(?=^## |\Z)", text, re.MULTILINE | re.DOTALL)
    if not section:
        return None, ["README.md has no section \"How the parts fit\""]
    table, uses_column, problems = {}, None, []
    for line in section.group(1).splitlines():
        if not line.startswith("|"):
            if table:
                break  # the first table of the section ends here
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if uses_column is None:
            if "Uses" in cells:
                uses_column = cells.index("Uses")
            continue
        folders = TICKED.findall(cells[0])
        if len(folders) != 1 or set(cells[0]) <= set("-: "):
            continue
        folder = folders[0].rstrip("/")
        if folder.split("/")[0] not in CHECKED_ROOTS:
            continue
        uses = cells[uses_column] if uses_column < len(cells) else ""
        table[folder] = [u.rstrip("/") for u in TICKED.findall(uses)]
    if uses_column is None:
        problems.append("the table under \"How the parts fit\" has no column \"Uses\"")
    return table, problems


def find_cycle(table):
    state, stack = {}, []

    def visit(folder):
        state[folder] = "open"
        stack.append(folder)
        for used in table.get(folder, []):
            if state.get(used) == "open":
                return stack[stack.index(used):] + [used]
            if used not in state:
                cycle = visit(used)
                if cycle:
                    return cycle
        stack.pop()
        state[folder] = "done"
        return None

    for folder in sorted(table):
        if folder not in state:
            cycle = visit(folder)
            if cycle:
                return cycle
    return None


def actual_uses(root, folders):
    """{folder: {used folder: first place that uses it}} from the includes and the links."""
    src_names = {f.split("/", 1)[1] for f in folders if f.startswith("src/")}
    targets = {}
    for path in walk(root, TARGET_ROOTS):
        if os.path.basename(path) == "CMakeLists.txt":
            for name in DEFINE.findall(cmake_text(path)):
                targets[name] = folder_of(root, path)
    uses = {f: {} for f in folders}
    for path in walk(root, CHECKED_ROOTS):
        folder = folder_of(root, path)
        if folder not in uses:
            continue
        where = os.path.relpath(path, root)
        if os.path.basename(path) == "CMakeLists.txt":
            for block in LINK.findall(cmake_text(path)):
                for name in block.split()[1:]:
                    used = targets.get(name)
                    if used and used != folder:
                        uses[folder].setdefault(used, f"{where}: links {name}")
        elif path.endswith(SOURCE_SUFFIXES):
            for name in INCLUDE.findall(read(path)):
                used = "src/" + name
                if name in src_names and used != folder:
                    uses[folder].setdefault(used, f'{where}: #include "{name}/..."')
    return uses


def check(root):
    problems = []
    readme = os.path.join(root, "README.md")
    table, table_problems = parse_table(readme)
    problems += table_problems
    if table_problems:
        return problems
    folders = checked_folders(root)
    for folder in sorted(folders - table.keys()):
        problems.append(f"{folder} has no row in the README's table \"How the parts fit\"")
    for folder in sorted(table.keys() - folders):
        problems.append(f"the README's table has a row for {folder}, which is not there")
    for folder, listed in sorted(table.items()):
        for used in listed:
            if used not in table:
                problems.append(f"the README says {folder} uses {used}, which has no row")
    cycle = find_cycle(table)
    if cycle:
        problems.append("the README's table goes round in a circle: " + " -> ".join(cycle))
    uses = actual_uses(root, folders & table.keys())
    for folder in sorted(uses):
        listed = set(table[folder])
        for used, where in sorted(uses[folder].items()):
            if used not in listed:
                problems.append(f"{folder} uses {used}, which its row does not name ({where})")
        for used in sorted(listed - uses[folder].keys()):
            if used in folders:
                problems.append(f"the README says {folder} uses {used}, but nothing in it "
                                f"includes or links {used}")
    return problems


def main(argv):
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(argv[1] if len(argv) > 1 else default)
    problems = check(root)
    for problem in problems:
        print("check-layers: " + problem, file=sys.stderr)
    if problems:
        print("check-layers: the README's table \"How the parts fit\" says which folder may use "
              "which; change the code, or the table where a folder rightly uses another one "
              "below it.", file=sys.stderr)
        return 1
    print(f"check-layers: {len(checked_folders(root))} folders use only what the README says")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
