#!/usr/bin/env python3
"""No circle of calls inside the game and shell libraries.

The include check sees only what a file includes; a call can also reach another file through a
declaration written elsewhere, a virtual function or a table of handlers. This check reads the
game's and the shell's compiled objects with their line tables (the test tree builds with -g1),
so it works on batched (unity) objects too:
  - a symbol belongs to the file its definition's line names (`nm -l`);
  - a reference from code belongs to the file of the instruction that makes it, and a reference
    from data (a vtable, a table of handlers) to the file of the object holding it;
  - a direct call or jump the assembler resolved itself (a tail call within one batched object
    carries no relocation) counts as a reference to the function it names;
  - code of one file inlined into a function of another counts as a call between them.
A unit is a source file of src/game or src/shell with its header, each family of game objects
one of its own (a reaction to another family's object may include its header, but calls run one
way only); the shell's hub (the form, its state and the screens, see Units) is left out.
Weakly emitted symbols (inline functions, templates, vtables) belong to whoever uses them and are
left to the include check.

    game_calls.py SOURCE_DIR OBJECT...     the repository and the objects of zv_game and
                                           zv_shell, as built
"""
import bisect
import os
import re
import subprocess
import sys

STRONG = set("TDBR")
LINE = re.compile(r"^(/[^:\s]+):\d+")
LABEL = re.compile(r"^[0-9a-f]+ <([^>]+)>:$")
DIRECT = re.compile(r"^\s*[0-9a-f]+:\s+(?:call|jmp)\w*\s+[0-9a-f]+ <([^>+]+)>$")
RELOC = re.compile(r"^\s*([0-9a-f]+):\s+R_\S+\s+([^\s+-]+)")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


class Units:
    LIBRARIES = ("game", "shell")
    # The form with the shared state, the screen table with its kit, and the menu screens are
    # the shell's hub: the form drives every part of the shell and every part reads the state it
    # holds, so calls run both ways there by design. The check looks at the rest of the shell.
    SHELL_HUB = ("Unit_space", "ShellState", "ScreenStates", "ScreenKit", "screens/")

    def __init__(self, source_dir):
        self.roots = [(name, os.path.realpath(os.path.join(source_dir, "src", name)) + "/")
                      for name in self.LIBRARIES]

    def of(self, path):
        """The unit a source path belongs to, or None outside src/game and src/shell and in the
        shell's hub."""
        path = os.path.realpath(path)
        for name, root in self.roots:
            if not path.startswith(root):
                continue
            unit = re.sub(r"\.(h|cpp)$", "", path[len(root):])
            hub = name == "shell" and any(
                unit == part or (part.endswith("/") and unit.startswith(part))
                for part in self.SHELL_HUB)
            return None if hub else name + "/" + unit
        return None


def defined_symbols(obj, units):
    """name -> unit for strong definitions, name -> unit for every definition found in the
    game's files, and the section ranges of those, so data relocations can be traced back to
    the object that holds them."""
    owner, ranges, weak = {}, {}, set()
    for line in run("nm", "-l", "-P", "--defined-only", obj).splitlines():
        head, _, where = line.partition("\t")
        fields = head.split()
        if len(fields) < 2:
            continue
        unit = units.of(LINE.match(where).group(1)) if LINE.match(where) else None
        if fields[1] in STRONG and unit:
            owner[fields[0]] = unit
        if unit:
            ranges.setdefault(fields[0], unit)
        if unit and fields[1] not in STRONG:
            weak.add(fields[0])
    spans = {}
    for line in run("objdump", "-t", obj).splitlines():
        # value, flags, section, size, [visibility,] name
        fields = [field for field in line.split() if field not in (".hidden", ".protected")]
        if len(fields) < 5 or not re.fullmatch(r"[0-9a-f]{16}", fields[0]):
            continue
        name, size, section = fields[-1], int(fields[-2], 16), fields[-3]
        if name in ranges and size:
            spans.setdefault(section, []).append((int(fields[0], 16), size, ranges[name]))
    for section in spans:
        spans[section].sort()
    return owner, ranges, spans, weak


def references(obj, units, homes, spans, weak):
    """(unit, symbol) pairs referenced, and (unit, unit) pairs of inlined code."""
    refs, inlined = set(), set()
    saw_lines = False
    home = current = None
    for line in run("objdump", "-d", "-r", "-l", "--no-show-raw-insn", obj).splitlines():
        label = LABEL.match(line)
        if label:
            # A function's first line may be code inlined from elsewhere: its own file is where
            # its definition is (split parts such as foo.cold belong to foo).
            name = label.group(1)
            base = re.sub(r"\.(cold|part|isra|constprop)\b.*$", "", name)
            home = homes.get(name) or homes.get(base)
            # A weak definition (an inline function, a template) is its user's: what is inlined
            # into it is not its header's call.
            if name in weak or base in weak:
                home = "-"
            current = None
            continue
        where = LINE.match(line)
        if where:
            saw_lines = True
            current = units.of(where.group(1))
            if home is None:
                home = current or "-"
            elif current and home != "-" and current != home:
                inlined.add((home, current))
            continue
        reloc = RELOC.match(line) or DIRECT.match(line)
        if reloc and current:
            refs.add((current, reloc.group(reloc.lastindex)))
    if not saw_lines:
        sys.exit(f"game_calls: {obj} has no line tables: build the tree with -g1 or more")
    section = None
    for line in run("objdump", "-r", obj).splitlines():
        head = re.match(r"^RELOCATION RECORDS FOR \[(.+)\]:$", line)
        if head:
            section = None if head.group(1).startswith((".text", ".rela", ".debug", ".eh_frame")) \
                else head.group(1)
            continue
        fields = line.split()
        if section is None or len(fields) < 3 or not re.fullmatch(r"[0-9a-f]{16}", fields[0]):
            continue
        holders = spans.get(section, [])
        offset = int(fields[0], 16)
        at = bisect.bisect_right(holders, (offset, float("inf"), "")) - 1
        if at >= 0 and holders[at][0] <= offset < holders[at][0] + holders[at][1]:
            refs.add((holders[at][2], re.split(r"[+-]", fields[2])[0]))
    return refs, inlined


def circles(uses):
    """Strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for used in sorted(uses.get(unit, ())):
            if used not in index:
                visit(used)
                low[unit] = min(low[unit], low[used])
            elif used in on_stack:
                low[unit] = min(low[unit], index[used])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for unit in sorted(uses):
        if unit not in index:
            visit(unit)
    return found


def main(args):
    if len(args) < 2:
        sys.exit(__doc__)
    units = Units(args[0])
    owner, refs, inlined = {}, set(), set()
    for obj in args[1:]:
        defined, homes, spans, weak = defined_symbols(obj, units)
        owner.update(defined)
        found_refs, found_inlined = references(obj, units, homes, spans, weak)
        refs |= found_refs
        inlined |= found_inlined
    uses, why = {}, {}
    for unit in set(owner.values()):
        uses.setdefault(unit, set())
    for unit, symbol in sorted(refs):
        target = owner.get(symbol)
        if target and target != unit:
            uses.setdefault(unit, set()).add(target)
            why.setdefault((unit, target), "calls " + run("c++filt", symbol).strip())
    for unit, target in sorted(inlined):
        uses.setdefault(unit, set()).add(target)
        why.setdefault((unit, target), "inlines its code")
    found = circles(uses)
    if found:
        print("call circles in src/game and src/shell:")
        for group in found:
            print("  " + ", ".join(group))
            for unit in group:
                for target in sorted(uses[unit] & set(group)):
                    print(f"    {unit} -> {target}: {why[(unit, target)]}")
        return 1
    edges = sum(len(used) for used in uses.values())
    print(f"no call circle among {len(uses)} game and shell units ({edges} uses between them)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
