#!/usr/bin/env python3
"""Plants one simple fault at a time in the project's code and runs the tests on each.

A fault that the tests do not notice shows where they are weak: every surviving fault is
printed as a diff with its file and line, and "caught N of M" comes last. A fault that does
not compile is counted apart and left out of the ratio, and so is a fault after which the
compiler makes every object file byte for byte as it made the tree's: the programs are the
same, so the fault is equivalent by the compiler's own proof (a default value that every
constructor overwrites, a variable set again before it is read, a call that compiles to
nothing); these are listed, and not tested.

The faults are made by rule, at places chosen at random (reproducibly, by --seed) or named
(--at FILE:LINE):

  comparison flipped   a == b  ->  a != b,   a < b  ->  a >= b, ...
  comparison loosened  a < b   ->  a <= b,   a >= b ->  a > b, ...
  logic swapped        a && b  ->  a || b
  condition negated    if (c)  ->  if (!(c)),  while (c) -> while (!(c)),  !c -> c
  boolean changed      true    ->  false
  constant changed     n       ->  n + 1 or n - 1
  statement dropped    a call, an assignment, ++, break or continue left out
  early return         return; (or false, true, 0, the function's own plain return) first

Comments, strings, preprocessor lines, asserts and code for other platforms (#ifdef _WIN32
on Linux; the test of the byte order and the branch it keeps for the other order) are never
touched, nor array sizes, the width of a bool bit-field (any width holds both values) and the
size constants made by a shift or of a thousand and more, nor the code that only tunes speed
(NOT_SEEN below) and the lines of calls that only set aside room or tune buffering (a
container's reserve, setvbuf, ...: SPEED_ONLY; a class's own bare reserve() grows what it
holds, and is tried) and the conditions of blocks that do nothing else, nor a "(void)name;"
that only marks a parameter unused: a fault that cannot change what a user gets is noise. A fault that makes a program the build runs
(the window's picture, the guide) fail or hang (--build-timeout) counts as caught: the build
fails.

The source tree itself is never written. Each worker keeps a copy of the tree (the files git
knows, committed or not) and a build folder of its own under build-mutants/, brought up to
date at the start of each run; a fault is planted in the copy, built incrementally with
CMake and Ninja, tested with ctest (each test under a timeout, stopping at the first
failure, the tests' temporary files in a folder of the worker's own), and the copy's file is
put back, with a fresh time stamp so that the next build compiles it again, before the next
fault, also on Ctrl+C or an error.

  tools/mutants.py [--root DIR] [--files PATH...] [--count N] [--seed S] [--jobs J]
                   [--at FILE:LINE[-LINE]...] [--timeout SECONDS] [--list]
"""

from __future__ import annotations

import argparse
import dataclasses
import difflib
import fcntl
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

FOLDERS = ("datablock", "workbench", "platform", "cli")

# Files of those folders that only the tests build: test code, test doubles and checks.
TEST_ONLY = re.compile(
    r"(_test\.(cpp|h)$|(^|/)test_support\.h$|(^|/)testdata/|invariants_check(_places|_report)?\.(cpp|h)$"
    r"|action_table(_rows)?\.(cpp|h)$|fake_window\.(cpp|h)$|child_process\.(cpp|h)$"
    r"|filter_run\.(cpp|h)$|immutable_file\.(cpp|h)$|device_node\.(cpp|h)$)"
)

# Code whose every effect is speed: what it computes reaches no output, no file and no message.
# A whole file, or one function of a file ("file:function").
NOT_SEEN = {
    "datablock/large_memory.cpp": "asks the system for large pages, a hint that changes no byte",
    "datablock/siphash.cpp": "the mixing of the name hash: the index compares the names "
    "themselves, so any mixing that is a function of the folded name gives the same results",
    "platform/platform_io.cpp:adviseLargePages": "the ask for large pages, a hint",
    "datablock/name_index.cpp:longestProbe": "how far the index's lookups walk, which only "
    "its tests of the hash's spread read: no output comes from it",
}

# What is defined when this machine compiles the code (Linux, GCC, x86-64): code under any
# other condition is not built here, so a fault there could not be seen.
DEFINED = {"__linux__", "__unix__", "__GNUC__", "__x86_64__", "__cplusplus", "MADV_HUGEPAGE"}

SOURCE_SUFFIXES = (".cpp", ".h")

KEYWORDS_BEFORE_PAREN = {"if", "while", "for", "switch", "catch", "return", "sizeof", "alignof",
                         "decltype", "static_assert", "assert", "noexcept", "operator",
                         "requires", "static_cast", "reinterpret_cast", "const_cast",
                         "dynamic_cast"}


@dataclasses.dataclass(frozen=True)
class Mutation:
    path: str  # relative to the root, with '/'
    start: int  # offset in the file's text
    end: int
    replacement: str
    rule: str
    line: int

    def apply(self, text: str) -> str:
        return text[: self.start] + self.replacement + text[self.end :]

    def describe(self, text: str) -> str:
        old = text[self.start : self.end].strip() or "(nothing)"
        new = self.replacement.strip() or "(nothing)"
        return f"{self.rule}: '{old}' -> '{new}'"


# ---------------------------------------------------------------------------------------------
# Reading C++: comments, literals and preprocessor lines masked out, inactive code marked.


def mask_code(text: str) -> str:
    """The text with comments, string and character literals (their contents) and preprocessor
    lines replaced by blanks: same length, same line breaks, so offsets still hold."""
    out = list(text)
    i = 0
    n = len(text)
    at_line_start = True

    def blank(a: int, b: int) -> None:
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            at_line_start = True
            i += 1
            continue
        if at_line_start and c in " \t":
            i += 1
            continue
        if at_line_start and c == "#":
            j = i
            while j < n:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                j = k
                break
            blank(i, j)
            i = j
            continue
        at_line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            k = n if k < 0 else k
            blank(i, k)
            i = k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            blank(i, k)
            i = k
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]{0,16})\(', text[i : i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            k = text.find(close, i + raw.end())
            k = n if k < 0 else k + len(close)
            blank(i + 1, k - 1)
            i = k
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A digit separator (1'000) follows a digit; a literal never does.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
            continue
        i += 1
    return "".join(out)


def evaluate_condition(expression: str) -> bool | None:
    """A preprocessor condition on this machine, or None when it cannot be told."""
    expression = re.sub(r"//.*|/\*.*?\*/", "", expression)
    expression = re.sub(r"\bdefined\s*\(\s*(\w+)\s*\)|\bdefined\s+(\w+)",
                        lambda m: "1" if (m.group(1) or m.group(2)) in DEFINED else "0",
                        expression)
    expression = expression.replace("&&", " and ").replace("||", " or ")
    expression = re.sub(r"!(?!=)", " not ", expression)
    expression = re.sub(r"\b[A-Za-z_]\w*\b",
                        lambda m: m.group(0) if m.group(0) in ("and", "or", "not") else "0",
                        expression)
    try:
        return bool(eval(expression, {"__builtins__": {}}, {}))  # digits and logic only
    except Exception:
        return None


def inactive_lines(text: str) -> set[int]:
    """Line numbers (from 1) of code that this machine's compiler does not see."""
    inactive: set[int] = set()
    stack: list[list[bool]] = []  # per #if: [this branch active, a branch taken already]
    for number, line in enumerate(text.split("\n"), start=1):
        directive = re.match(r"\s*#\s*(\w+)\s*(.*)", line)
        if directive:
            word, rest = directive.group(1), directive.group(2)
            if word in ("if", "ifdef", "ifndef"):
                if word == "ifdef":
                    value = rest.split()[0] in DEFINED if rest.split() else None
                elif word == "ifndef":
                    value = rest.split()[0] not in DEFINED if rest.split() else None
                else:
                    value = evaluate_condition(rest)
                value = True if value is None else value
                stack.append([value, value])
            elif word == "elif" and stack:
                value = evaluate_condition(rest)
                value = True if value is None else value
                stack[-1] = [value and not stack[-1][1], stack[-1][1] or value]
            elif word == "else" and stack:
                stack[-1] = [not stack[-1][1], True]
            elif word == "endif" and stack:
                stack.pop()
            continue
        if not all(active for active, _ in stack):
            inactive.add(number)
    return inactive


def matching(masked: str, open_at: int) -> int:
    """The offset of the bracket that closes the one at `open_at`, or -1."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opening = masked[open_at]
    closing = pairs[opening]
    depth = 0
    for k in range(open_at, len(masked)):
        if masked[k] == opening:
            depth += 1
        elif masked[k] == closing:
            depth -= 1
            if depth == 0:
                return k
    return -1


def matching_back(masked: str, close_at: int) -> int:
    pairs = {")": "(", "]": "[", "}": "{"}
    closing = masked[close_at]
    opening = pairs[closing]
    depth = 0
    for k in range(close_at, -1, -1):
        if masked[k] == closing:
            depth += 1
        elif masked[k] == opening:
            depth -= 1
            if depth == 0:
                return k
    return -1


@dataclasses.dataclass
class Function:
    name: str
    returns: str  # the return type as written, "" for constructors and destructors
    body_open: int  # offset of '{'
    body_close: int  # offset of '}'


def functions(masked: str) -> list[Function]:
    """Function definitions: a ')' (and qualifiers) before '{', the '(' after a name."""
    found = []
    for m in re.finditer(r"\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?"
                         r"(?:->\s*[\w:<>,\s\*&]+?\s*)?\{", masked):
        open_paren = matching_back(masked, m.start())
        if open_paren < 0:
            continue
        before = masked[:open_paren]
        name_match = re.search(r"(~?[A-Za-z_][\w:~]*)\s*$", before)
        if not name_match:
            continue
        name = name_match.group(1)
        simple = name.split("::")[-1].lstrip("~")
        if simple in KEYWORDS_BEFORE_PAREN or name.endswith("operator"):
            continue
        line_start = before.rfind("\n") + 1
        prefix = before[line_start : name_match.start()].strip()
        # A member initialiser list (": a_(x) {") or a call inside an expression is no
        # function's head; what is left before the name must read as a return type.
        if prefix and not re.fullmatch(
            r"(?:(?:static|inline|virtual|constexpr|explicit|friend|\[\[nodiscard\]\])\s+)*"
            r"(?:const\s+)?[A-Za-z_][\w:]*(?:<[\w:<>,\s\*&]*>)?\s*[\*&]?", prefix
        ):
            continue
        returns = re.sub(r"\b(static|inline|virtual|constexpr|explicit|friend)\b|\[\[nodiscard\]\]",
                         "", prefix).strip()
        body_open = m.end() - 1
        body_close = matching(masked, body_open)
        if body_close < 0:
            continue
        if not returns and not (name.split("::")[-1].startswith("~") or
                                (name.count("::") >= 1 and
                                 name.split("::")[-1] == name.split("::")[-2]) or
                                re.search(r"\n\s*(?:explicit\s+)?$", before[: name_match.start()]
                                          + "\n")):
            continue
        found.append(Function(name, returns, body_open, body_close))
    return found


# ---------------------------------------------------------------------------------------------
# The rules.

INTEGER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F']+|\d[\d']*)([uUlLzZ]*)(?![\w.'])")
ASSERT = re.compile(r"\b(assert|static_assert|Q_ASSERT)\s*\(")
# Calls whose only effect is speed or memory: buffering, room set aside ahead, page advice.
SPEED_ONLY = re.compile(
    r"\b(setvbuf|reserve|shrink_to_fit|expect|madvise|__builtin_prefetch|setLargeMemoryAdvice)"
    r"\s*\(")


# A class's own reserve(), called bare inside it, grows the room that what it holds goes
# into: not a speed hint.
OWN_RESERVE = re.compile(r"(?<![.>\w])reserve\s*\(")

# A test of the machine's byte order picks the code written for this machine or the code for
# the other order, which must give the same results: which one runs is the machine's choice,
# as with the code for other platforms.
BYTE_ORDER = re.compile(r"\bif\s+constexpr\s*\(.*\bstd::endian::")


def line_of(text: str, offset: int) -> int:
    return text.count("\n", 0, offset) + 1


def other_byte_order_lines(masked: str) -> set[int]:
    """Line numbers of the branch of each byte-order test that this machine (little-endian)
    never runs."""
    skipped: set[int] = set()
    for m in BYTE_ORDER.finditer(masked):
        open_paren = masked.index("(", m.start())
        close = matching(masked, open_paren)
        condition = re.sub(r"\s+", "", masked[open_paren + 1 : close])
        test = re.fullmatch(r"std::endian::(\w+)(==|!=)std::endian::(\w+)", condition)
        body = re.match(r"\s*\{", masked[close + 1 :])
        if close < 0 or not test or not body:
            continue
        sides = {test.group(1), test.group(3)} - {"native"}
        if len(sides) != 1 or "native" not in (test.group(1), test.group(3)):
            continue
        holds = (sides.pop() == "little") == (test.group(2) == "==")
        then_open = close + body.end()
        then_close = matching(masked, then_open)
        other = re.match(r"\s*else\s*\{", masked[then_close + 1 :])
        else_open = then_close + other.end() if other else -1
        dead = (else_open, matching(masked, else_open)) if holds else (then_open, then_close)
        if dead[0] >= 0 and dead[1] >= 0:
            skipped.update(range(line_of(masked, dead[0]), line_of(masked, dead[1]) + 1))
    return skipped


def mutations_of(path: str, text: str) -> list[Mutation]:
    masked = mask_code(text)
    skipped_lines = inactive_lines(text) | other_byte_order_lines(masked)
    lines = masked.split("\n")
    line_starts = [0]
    for line in lines[:-1]:
        line_starts.append(line_starts[-1] + len(line) + 1)
    found: list[Mutation] = []
    funcs = functions(masked)
    not_seen = [f for f in funcs if f"{path}:{f.name.split('::')[-1]}" in NOT_SEEN]

    def usable(offset: int) -> bool:
        number = line_of(masked, offset)
        if number in skipped_lines:
            return False
        line = lines[number - 1]
        if (ASSERT.search(line) or (SPEED_ONLY.search(line) and not OWN_RESERVE.search(line)) or
                BYTE_ORDER.search(line)):
            return False
        return not any(f.body_open <= offset <= f.body_close for f in not_seen)

    def add(start: int, end: int, replacement: str, rule: str) -> None:
        if usable(start):
            found.append(Mutation(path, start, end, replacement, rule, line_of(masked, start)))

    # The conditions of blocks that only tune speed (every statement a SPEED_ONLY call, and a
    # reserve() only a container's, not a class's own that grows what it holds): any outcome
    # of such a condition gives the same result, so no fault is planted in them.
    def speed_only_block(close: int) -> bool:
        body = re.match(r"\s*\{", masked[close + 1 :])
        if not body:
            return False
        body_open = close + body.end()
        body_close = matching(masked, body_open)
        statements = [part.strip() for part in masked[body_open + 1 : body_close].split(";")]
        statements = [part for part in statements if part]
        return bool(statements) and all(
            SPEED_ONLY.search(part) and not OWN_RESERVE.search(part) for part in statements)

    speed_only_spans = []
    for m in re.finditer(r"\b(if|while)\s*\(", masked):
        close = matching(masked, m.end() - 1)
        if close >= 0 and speed_only_block(close):
            speed_only_spans.append((m.end() - 1, close))

    def in_speed_only_condition(offset: int) -> bool:
        return any(start < offset < end for start, end in speed_only_spans)

    # Comparisons, spaced as clang-format spaces binary operators (a template's <> is not).
    flips = {"==": ["!="], "!=": ["=="], "<": [">=", "<="], "<=": [">", "<"],
             ">": ["<=", ">="], ">=": ["<", ">"]}
    for m in re.finditer(r"(?<=[ \t])(==|!=|<=|>=|<|>)(?=[ \t\n])", masked):
        before = masked[max(0, m.start() - 12) : m.start()]
        if re.search(r"\b(template|operator)\s*$", before) or in_speed_only_condition(m.start()):
            continue
        for index, new in enumerate(flips[m.group(1)]):
            add(m.start(), m.end(), new, "comparison flipped" if index == 0 else
                "comparison loosened" if len(new) > len(m.group(1)) else "comparison tightened")

    for m in re.finditer(r"(?<=[ \t])(&&|\|\|)(?=[ \t\n])", masked):
        if not in_speed_only_condition(m.start()):
            add(m.start(), m.end(), "||" if m.group(1) == "&&" else "&&", "logic swapped")

    # Conditions of if and while negated, and a '!' taken away; not the condition of a block
    # that only tunes speed, whose every outcome gives the same result.
    for m in re.finditer(r"\b(if|while)\s*\(", masked):
        open_paren = m.end() - 1
        close = matching(masked, open_paren)
        if close < 0 or (open_paren, close) in speed_only_spans:
            continue
        inner = text[open_paren + 1 : close]
        if ";" in masked[open_paren + 1 : close]:
            continue  # if (init; condition)
        add(open_paren, close + 1, "(!(" + inner + "))", "condition negated")
    for m in re.finditer(r"(?<![!=<>\w])!(?![=])\s*(?=[\w(])", masked):
        if not in_speed_only_condition(m.start()):
            add(m.start(), m.end(), "", "negation dropped")

    for m in re.finditer(r"\b(true|false)\b", masked):
        add(m.start(), m.end(), "false" if m.group(1) == "true" else "true", "boolean changed")

    for m in INTEGER.finditer(masked):
        digits = m.group(1).replace("'", "")
        base = 16 if digits.lower().startswith("0x") else 8 if re.fullmatch(r"0\d+", digits) else 10
        value = int(digits, base)
        number = line_of(masked, m.start())
        line = lines[number - 1]
        column = m.start() - line_starts[number - 1]
        left, right = line[:column], line[column + len(m.group(0)) :]
        if value >= 1000:
            continue  # a size or a capacity
        if re.search(r"(<<|>>)\s*$", left) or re.match(r"\s*\}?\s*(<<|>>)", right):
            if re.search(r"[\d}]\s*(<<|>>)\s*$", left) or re.match(r"\s*\}?\s*(<<|>>)\s*\d",
                                                                    right):
                continue  # a size made by a shift: 1 << 20
        if re.search(r"\w\[\s*$", left) and re.match(r"\s*\]", right) and re.match(
            r"\s*(?:static\s+|constexpr\s+|const\s+)*[\w:]+(?:<[^>]*>)?\s+\w+\[\s*$", left
        ):
            continue  # an array's size
        if re.search(r"\boperator\s*\S*$", left) or re.search(r"#\s*\w*\s*$", left):
            continue
        if re.search(r"\bbool\s+\w+\s*:\s*$", left):
            continue  # a bool bit-field's width: one bit or more holds both its values
        suffix = m.group(2)
        for new in ([value + 1] if value == 0 else [value + 1, value - 1]):
            written = {16: hex, 8: lambda v: "0" + format(v, "o"), 10: str}[base](new) + suffix
            add(m.start(), m.end(), written, "constant changed")

    # Statements that stand alone on their line: a call, an assignment, ++/--, break, continue.
    declaration = re.compile(
        r"(?:(?:static|const|constexpr|auto|unsigned|signed|struct|class|enum|typename)\s+)*"
        r"[A-Za-z_][\w:]*(?:<[^;=]*>)?[\s\*&]+[\*&]?[A-Za-z_]\w*\s*(?:=|\{|\(|\[|;|:)"
    )
    for number, line in enumerate(lines, start=1):
        stripped = line.strip()
        if not stripped.endswith(";") or number in skipped_lines:
            continue
        previous = next((lines[k].strip() for k in range(number - 2, -1, -1)
                         if lines[k].strip()), "")
        if previous and previous[-1] not in ";{}:" :
            continue  # the line continues a statement
        if stripped.count("(") != stripped.count(")") or stripped.count("{") != stripped.count("}"):
            continue
        if re.match(r"(return|case|default|using|typedef|namespace|template|public|private|"
                    r"protected|goto|throw|delete|friend)\b", stripped):
            continue
        if re.fullmatch(r"\(void\)\s*[A-Za-z_]\w*\s*;", stripped):
            continue  # (void)name; evaluates nothing: it only says a parameter goes unused
        if stripped in ("break;", "continue;"):
            pass
        elif declaration.match(stripped) or not re.match(r"[\w(*+\-]", stripped):
            continue
        elif not re.search(r"\(|=|\+\+|--", stripped):
            continue
        elif re.search(r"\)\s*(const\s*)?(override\s*)?(=\s*(default|delete|0)\s*)?;$",
                       stripped) and not any(f.body_open < line_starts[number - 1] < f.body_close
                                             for f in funcs):
            continue  # a declaration of a function, outside any function
        if not any(f.body_open < line_starts[number - 1] < f.body_close for f in funcs):
            continue  # member and namespace scope: no statement there
        start = line_starts[number - 1] + len(line) - len(line.lstrip())
        end = line_starts[number - 1] + len(line.rstrip())
        add(start, end, "{}", "statement dropped")

    # Early returns, first in a function's body.
    for f in funcs:
        body = masked[f.body_open + 1 : f.body_close]
        if not body.strip():
            continue
        returns = f.returns.replace(" ", "")
        values: list[str] = []
        if returns in ("", "void"):
            values = [""]
        elif returns == "bool":
            values = ["false", "true"]
        elif re.fullmatch(r"(std::)?(u?int\d*_t|size_t|ptrdiff_t)|int|unsigned|long|short|"
                          r"char|std::uint32_t|std::uint64_t", returns):
            values = ["0"]
        else:
            plain = re.search(r"\breturn\s+(\{\}|nullptr|\"\"|std::string\(\)|[\w:]+\(\)|"
                              r"std::nullopt|-?\d+)\s*;", text[f.body_open : f.body_close])
            if plain:
                values = [plain.group(1)]
        first = re.match(r"\s*return\b\s*([^;]*);", body)
        for value in values:
            if first and first.group(1).strip() == value:
                continue
            statement = "return" + (" " + value if value else "") + ";"
            add(f.body_open + 1, f.body_open + 1, " " + statement, "early return")
    return found


# ---------------------------------------------------------------------------------------------
# Which files, which faults.


def source_files(root: Path, wanted: list[str]) -> list[str]:
    files: set[str] = set()
    for item in wanted:
        item = item.rstrip("/")
        path = root / item
        if path.is_dir():
            for found in path.rglob("*"):
                rel = found.relative_to(root).as_posix()
                if found.is_file() and rel.endswith(SOURCE_SUFFIXES) and not TEST_ONLY.search(
                    rel
                ):
                    files.add(rel)
        elif path.is_file():
            files.add(path.relative_to(root).as_posix())  # named: even a test-only file
        else:
            sys.exit(f"mutants: no such file or folder: {item}")
    result = []
    for rel in sorted(files):
        if rel in NOT_SEEN and not any(rel == w.rstrip("/") for w in wanted):
            continue
        if rel.split("/")[0].startswith("build"):
            continue
        result.append(rel)
    return result


def parse_places(places: list[str]) -> dict[str, set[int]]:
    named: dict[str, set[int]] = {}
    for place in places:
        m = re.fullmatch(r"(.+?):(\d+)(?:-(\d+))?", place)
        if not m:
            sys.exit(f"mutants: a place is FILE:LINE or FILE:FIRST-LAST, not '{place}'")
        first = int(m.group(2))
        last = int(m.group(3) or first)
        named.setdefault(m.group(1), set()).update(range(first, last + 1))
    return named


def choose(candidates: list[Mutation], count: int, seed: int) -> list[Mutation]:
    """`count` faults, spread evenly over the folders, one line at a time within each."""
    rng = random.Random(seed)
    by_folder: dict[str, dict[tuple[str, int], list[Mutation]]] = {}
    for mutation in candidates:
        folder = mutation.path.split("/")[0]
        by_folder.setdefault(folder, {}).setdefault((mutation.path, mutation.line), []).append(
            mutation
        )
    queues: list[list[Mutation]] = []
    for folder in sorted(by_folder):
        groups = [by_folder[folder][key] for key in sorted(by_folder[folder])]
        rng.shuffle(groups)
        first_pass = [rng.choice(group) for group in groups]
        rest = [m for group in groups for m in group if m not in first_pass]
        rng.shuffle(rest)
        queues.append(first_pass + rest)
    chosen: list[Mutation] = []
    while len(chosen) < count and any(queues):
        for queue in queues:
            if queue and len(chosen) < count:
                chosen.append(queue.pop(0))
    return chosen


# ---------------------------------------------------------------------------------------------
# Running.


def tracked_files(root: Path) -> list[str]:
    try:
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "-z", "--cached", "--others",
             "--exclude-standard"],
            check=True, capture_output=True,
        ).stdout.decode("utf-8", "surrogateescape")
        names = [n for n in listed.split("\0") if n]
    except (OSError, subprocess.CalledProcessError):
        names = [p.relative_to(root).as_posix() for p in root.rglob("*")
                 if p.is_file() and not p.relative_to(root).parts[0].startswith(("build", "."))]
    return sorted(n for n in names if (root / n).is_file() and not n.startswith("build"))


def touch_now(path: Path) -> None:
    now = time.time_ns()
    os.utime(path, ns=(now, now))


class Stopped(Exception):
    pass


# A faulty filter that writes "-o /dev/null" through a temporary file and a rename replaces the
# device by a file, which root may do; the tests write to nodes of their own, and the run
# stops at once should a fault still reach the system's devices.
DEVICES = ("/dev/null", "/dev/full", "/dev/zero")


def replaced_devices() -> list[str]:
    import stat

    found = []
    for device in DEVICES:
        try:
            if not stat.S_ISCHR(os.stat(device).st_mode):
                found.append(device)
        except FileNotFoundError:
            found.append(device)
    return found


def kill_session(leader: int, signum: int) -> None:
    """Signals every process of the session that `leader` began. Ninja runs each build step in
    a process group of its own, so signalling the leader's group alone would leave a program
    the build runs (the window's picture) hanging on after a build that ran over."""
    try:
        os.killpg(leader, signum)
    except (ProcessLookupError, PermissionError):
        pass
    targets = set()
    for entry in Path("/proc").iterdir() if Path("/proc").is_dir() else []:
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        # After "(comm)": state, ppid, process group, session.
        if len(fields) > 3 and int(fields[3]) == leader:
            targets.add(int(entry.name))
    for pid in targets:
        try:
            os.kill(pid, signum)
        except (ProcessLookupError, PermissionError):
            pass


# The largest file a test may write. A fault that makes the filter write without end (a diff
# that never stops) fills the disk within a test's timeout, for every build on the machine;
# capped, the write fails at once and the test with it (no test writes a tenth of this).
FILE_SIZE_CAP = 1 << 30


class Worker:
    """A copy of the tree and a build folder of its own."""

    def __init__(self, number: int, root: Path, base: Path, jobs: int, timeout: int,
                 build_timeout: int, gui: bool):
        self.number = number
        self.root = root
        self.source = base / f"src-{number}"
        self.build = base / f"build-{number}"
        # The tests' temporary files, apart from every other run's on the machine.
        self.temporary = base / f"tmp-{number}"
        self.jobs = jobs
        self.timeout = timeout
        self.build_timeout = build_timeout
        self.gui = gui
        self.process: subprocess.Popen | None = None
        self.stopped = False
        self.objects: dict[Path, str] = {}  # each object file of the unchanged tree: its digest
        self.lock = threading.Lock()

    def run(self, command: list[str], log: Path | None = None,
            timeout: int | None = None, capped: bool = False) -> tuple[int | None, str]:
        """The command's exit status and output; None for the status when it ran over
        `timeout` seconds and was stopped. `capped`: no file it writes grows past
        FILE_SIZE_CAP."""
        environment = dict(os.environ, TMPDIR=str(self.temporary))

        def cap_files() -> None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_CAP, FILE_SIZE_CAP))

        with self.lock:
            if self.stopped:
                raise Stopped()
            self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                            stderr=subprocess.STDOUT, start_new_session=True,
                                            env=environment,
                                            preexec_fn=cap_files if capped else None)
        try:
            output = self.process.communicate(timeout=timeout)[0].decode("utf-8", "replace")
            code = self.process.returncode
        except subprocess.TimeoutExpired:
            kill_session(self.process.pid, signal.SIGKILL)
            output = self.process.communicate()[0].decode("utf-8", "replace")
            code = None
        with self.lock:
            self.process = None
            if self.stopped:
                raise Stopped()
        if log:
            log.write_text(output)
        return code, output

    def stop(self) -> None:
        with self.lock:
            self.stopped = True
            if self.process and self.process.poll() is None:
                try:
                    kill_session(self.process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass

    def sync(self, files: list[str]) -> None:
        """The copy made equal to the tree: changed files get a fresh time stamp."""
        wanted = set(files)
        for rel in files:
            origin = self.root / rel
            copy = self.source / rel
            data = origin.read_bytes()
            if copy.is_file() and copy.read_bytes() == data:
                if (copy.stat().st_mode & 0o777) != (origin.stat().st_mode & 0o777):
                    os.chmod(copy, origin.stat().st_mode & 0o777)
                continue
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_bytes(data)
            os.chmod(copy, origin.stat().st_mode & 0o777)
            touch_now(copy)
        if self.source.is_dir():
            for found in sorted(self.source.rglob("*"), reverse=True):
                rel = found.relative_to(self.source).as_posix()
                if found.is_file() and rel not in wanted:
                    found.unlink()

    def configure(self) -> tuple[int, str]:
        command = ["cmake", "-S", str(self.source), "-B", str(self.build), "-G", "Ninja",
                   "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG",
                   "-DVARDIMO_BENCH=OFF", f"-DVARDIMO_GUI={'ON' if self.gui else 'OFF'}"]
        return self.run(command)

    def compile(self, limited: bool = True) -> tuple[int | None, str]:
        return self.run(["cmake", "--build", str(self.build), "-j", str(self.jobs)],
                        self.build / "mutant-build.log", self.build_timeout if limited else None)

    def test(self, stop_on_failure: bool) -> tuple[int, str]:
        shutil.rmtree(self.temporary, ignore_errors=True)
        self.temporary.mkdir(parents=True, exist_ok=True)
        command = ["ctest", "--test-dir", str(self.build), "-j", str(self.jobs),
                   "--timeout", str(self.timeout), "--output-on-failure"]
        if stop_on_failure:
            command.append("--stop-on-failure")
        return self.run(command, self.build / "mutant-test.log", capped=True)

    def baseline(self, files: list[str]) -> str | None:
        """Brings the copy and its build up to date; returns why it failed, or None."""
        self.sync(files)
        if not (self.build / "build.ninja").is_file():
            code, output = self.configure()
            if code != 0:
                return "cmake could not configure the copy:\n" + output[-3000:]
        code, output = self.compile(limited=False)
        if code != 0:
            return "the unchanged tree does not build:\n" + output[-3000:]
        code, output = self.test(stop_on_failure=False)
        if code != 0:
            return "the tests fail without any fault planted:\n" + output[-3000:]
        self.objects = {path: digest(path) for path in object_files(self.build)}
        return None

    def same_objects(self, since: int) -> bool:
        """Whether every object file the last build wrote (after `since`, in ns) is the one
        the unchanged tree makes."""
        for path in object_files(self.build):
            if path.stat().st_mtime_ns >= since and self.objects.get(path) != digest(path):
                return False
        return True

    def try_mutation(self, mutation: Mutation, original: str) -> tuple[str, str]:
        path = self.source / mutation.path
        path.write_text(mutation.apply(original), newline="")
        touch_now(path)
        try:
            # A second's margin for file systems that keep coarse time stamps: an object
            # written just before is compared too, and is the tree's own.
            began = time.time_ns() - 1_000_000_000
            code, output = self.compile()
            if code is None:
                # A program the build runs (the window's picture, the guide) never ended.
                return "caught", "a build step that hung"
            if code != 0:
                if COMPILE_ERROR.search(output):
                    return "did not compile", ""
                return "caught", "a build step that runs the code"
            if self.same_objects(began):
                return SAME_CODE, ""
            code, output = self.test(stop_on_failure=True)
            if code == 0:
                return "survived", ""
            listed = output.split("The following tests FAILED:")[-1]
            failed = re.findall(r"^\s*\d+ - (\S+).*\((?!Not Run|Skipped)([^)]*)\)\s*$", listed,
                                re.MULTILINE)
            if not failed:
                return "caught", ""
            return "caught", failed[0][0] + ("" if failed[0][1] == "Failed" else
                                             f" ({failed[0][1].lower()})")
        finally:
            path.write_text(original, newline="")
            touch_now(path)


# A fault after which the compiler makes every object file byte for byte as before: the
# programs are the same, so no test could tell it (the compiler's proof that it is equivalent).
SAME_CODE = "same code"
NOT_COUNTED = ("did not compile", SAME_CODE)


def object_files(build: Path) -> list[Path]:
    """The objects compiled from the code. Not those of Qt's resources (.rcc/): the guide's
    PDF in them is made again by the build's own programs whenever they are relinked, and
    differs by its time stamp alone when those programs' objects are the same."""
    return [p for p in build.rglob("*")
            if p.suffix in (".o", ".obj") and ".rcc" not in p.parts and p.is_file()]


def digest(path: Path) -> str:
    import hashlib

    return hashlib.sha256(path.read_bytes()).hexdigest()


# What a compiler or linker says when the fault is not valid code.
COMPILE_ERROR = re.compile(r"\berror:|undefined reference|ld returned|collect2:")


def unified_diff(mutation: Mutation, original: str) -> str:
    before = original.splitlines(keepends=True)
    after = mutation.apply(original).splitlines(keepends=True)
    return "".join(difflib.unified_diff(before, after, f"a/{mutation.path}", f"b/{mutation.path}",
                                        n=2))


def main() -> int:
    here = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(
        description="Plants one fault at a time and runs the tests on each.",
        formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("--root", type=Path, default=here,
                        help="the checkout to work on (default: the one this script is in)")
    parser.add_argument("--files", nargs="+", default=list(FOLDERS), metavar="PATH",
                        help="files or folders to plant faults in, relative to the root "
                             "(default: %(default)s)")
    parser.add_argument("--at", nargs="+", default=[], metavar="FILE:LINE",
                        help="plant only at these lines (FILE:LINE or FILE:FIRST-LAST)")
    parser.add_argument("--count", type=int, default=40, help="how many faults (default 40)")
    parser.add_argument("--seed", type=int, default=1, help="the choice of faults (default 1)")
    parser.add_argument("--jobs", type=int, default=6,
                        help="processor cores to use in all (default 6)")
    parser.add_argument("--workers", type=int, default=0,
                        help="faults tried at once, each in its own copy and build folder "
                             "(default: one per three cores)")
    parser.add_argument("--timeout", type=int, default=60,
                        help="seconds each test may take before it counts as failed (default 60)")
    parser.add_argument("--build-timeout", type=int, default=300,
                        help="seconds a build may take; a build that runs over, in a program "
                             "it runs, counts as caught (default 300)")
    parser.add_argument("--build-dir", type=Path, default=None,
                        help="where the copies and builds go (default: ROOT/build-mutants)")
    parser.add_argument("--no-gui", action="store_true",
                        help="leave out the Qt window and its tests (faster, catches less)")
    parser.add_argument("--list", action="store_true",
                        help="show the faults that would be planted, and run nothing")
    args = parser.parse_args()

    if replaced_devices():
        sys.exit(f"mutants: {', '.join(replaced_devices())} is not a device: restore it first")
    root = args.root.resolve()
    if not (root / "CMakeLists.txt").is_file():
        sys.exit(f"mutants: {root} is not a checkout of the project")
    base = (args.build_dir or root / "build-mutants").resolve()
    named = parse_places(args.at)
    wanted = list(args.files) if args.files != list(FOLDERS) or not named else sorted(named)
    files = source_files(root, wanted)
    originals = {rel: (root / rel).read_text(encoding="utf-8", errors="surrogateescape")
                 for rel in files}
    candidates = []
    for rel in files:
        found = mutations_of(rel, originals[rel])
        if named:
            found = [m for m in found if m.line in named.get(rel, set())]
        candidates.extend(found)
    chosen = choose(candidates, args.count, args.seed)
    if not chosen:
        sys.exit("mutants: no place to plant a fault in " + " ".join(wanted))

    per_folder: dict[str, int] = {}
    for mutation in chosen:
        folder = mutation.path.split("/")[0]
        per_folder[folder] = per_folder.get(folder, 0) + 1
    print(f"mutants: {len(chosen)} faults (seed {args.seed}) from {len(candidates)} places in "
          f"{len(files)} files: " + ", ".join(f"{k} {v}" for k, v in sorted(per_folder.items())))
    if args.list:
        for index, mutation in enumerate(chosen, start=1):
            print(f"[{index:3}] {mutation.path}:{mutation.line}  "
                  f"{mutation.describe(originals[mutation.path])}")
        return 0

    workers_count = args.workers or max(1, args.jobs // 3)
    workers_count = max(1, min(workers_count, len(chosen)))
    jobs = max(1, args.jobs // workers_count)
    base.mkdir(parents=True, exist_ok=True)
    # Two runs on one folder would plant their faults in each other's copies and builds.
    lock = open(base / "run.lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit(f"mutants: another run uses {base}; wait for it, or give --build-dir")
    tree = tracked_files(root)
    workers = [Worker(n, root, base, jobs, args.timeout, args.build_timeout, not args.no_gui)
               for n in range(1, workers_count + 1)]
    print(f"mutants: {workers_count} worker(s) of {jobs} core(s), copies and builds in {base}")

    results: list[tuple[Mutation, str, str] | None] = [None] * len(chosen)
    next_index = [0]
    failures: list[str] = []
    lock = threading.Lock()
    started = time.monotonic()

    def work(worker: Worker) -> None:
        try:
            why = worker.baseline(tree)
            if why:
                with lock:
                    failures.append(f"worker {worker.number}: {why}")
                return
            while True:
                with lock:
                    if next_index[0] >= len(chosen) or failures:
                        break
                    index = next_index[0]
                    next_index[0] += 1
                mutation = chosen[index]
                began = time.monotonic()
                outcome, detail = worker.try_mutation(mutation, originals[mutation.path])
                if replaced_devices():
                    with lock:
                        failures.append(
                            f"worker {worker.number}: {', '.join(replaced_devices())} no longer "
                            f"a device after {mutation.path}:{mutation.line} "
                            f"({mutation.describe(originals[mutation.path])}): as root, "
                            "restore it (rm /dev/null; mknod -m 666 /dev/null c 1 3; /dev/full "
                            "is c 1 7, /dev/zero c 1 5); the run stops")
                    return
                with lock:
                    results[index] = (mutation, outcome, detail)
                    done = sum(r is not None for r in results)
                    print(f"[{done:3}/{len(chosen)}] {outcome:15} {mutation.path}:{mutation.line}"
                          f"  {mutation.describe(originals[mutation.path])}"
                          f"{'  by ' + detail if detail else ''}"
                          f"  ({time.monotonic() - began:.0f} s)", flush=True)
            # The build holds the last fault's programs until it is built again: build it now, so
            # that what is left in build-mutants/ is the tree as it is.
            if not failures:
                worker.compile()
        except Stopped:
            return
        except Exception as error:  # reported, and the other workers stop
            with lock:
                failures.append(f"worker {worker.number}: {error!r}")

    def terminate(signum, frame):
        raise KeyboardInterrupt()

    signal.signal(signal.SIGTERM, terminate)
    threads = [threading.Thread(target=work, args=(w,), daemon=True) for w in workers]
    interrupted = False
    try:
        for thread in threads:
            thread.start()
        while any(t.is_alive() for t in threads):
            for thread in threads:
                thread.join(0.2)
    except KeyboardInterrupt:
        interrupted = True
        print("\nmutants: interrupted; putting the files back", flush=True)
        for worker in workers:
            worker.stop()
        for thread in threads:
            thread.join()
    finally:
        # Every fault is planted in a copy and put back by the worker that planted it; make
        # sure of it here too, whatever happened. What the last tests left goes too.
        for worker in workers:
            shutil.rmtree(worker.temporary, ignore_errors=True)
            for rel, text in originals.items():
                copy = worker.source / rel
                if copy.is_file() and copy.read_text(encoding="utf-8",
                                                     errors="surrogateescape") != text:
                    copy.write_text(text, encoding="utf-8", errors="surrogateescape", newline="")
                    touch_now(copy)

    for failure in failures:
        print(f"mutants: {failure}", file=sys.stderr)
    done = [r for r in results if r is not None]
    survivors = [r for r in done if r[1] == "survived"]
    if survivors:
        print("\nSurviving faults:")
        for mutation, _, _ in survivors:
            print(f"\n{mutation.path}:{mutation.line}: "
                  f"{mutation.describe(originals[mutation.path])}")
            print(unified_diff(mutation, originals[mutation.path]), end="")
    same = [r for r in done if r[1] == SAME_CODE]
    if same:
        print("\nFaults after which the compiler made the same object code (not counted):")
        for mutation, _, _ in same:
            print(f"  {mutation.path}:{mutation.line}: "
                  f"{mutation.describe(originals[mutation.path])}")
    print()
    folders = sorted({m.path.split("/")[0] for m, _, _ in done})
    for folder in folders:
        mine = [r for r in done if r[0].path.split("/")[0] == folder]
        compiled = [r for r in mine if r[1] not in NOT_COUNTED]
        caught = [r for r in compiled if r[1] == "caught"]
        print(f"  {folder + '/':12} caught {len(caught)} of {len(compiled)}"
              f" ({sum(r[1] == 'did not compile' for r in mine)} did not compile,"
              f" {sum(r[1] == SAME_CODE for r in mine)} same code)")
    compiled = [r for r in done if r[1] not in NOT_COUNTED]
    caught = [r for r in compiled if r[1] == "caught"]
    minutes = (time.monotonic() - started) / 60
    print(f"{sum(r[1] == 'did not compile' for r in done)} did not compile and {len(same)} made "
          f"the same object code (neither counted); "
          f"{len(done)} of {len(chosen)} faults tried in {minutes:.1f} min, seed {args.seed}")
    print(f"caught {len(caught)} of {len(compiled)}")
    if failures:
        return 2
    return 130 if interrupted else 0


if __name__ == "__main__":
    sys.exit(main())
