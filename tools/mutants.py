#!/usr/bin/env python3
"""First-order mutants of the correct solutions, and the tests that kill them.

Makes every first-order mutant of each solution named (outside its main(), which only reads the
task and writes the answer), by these operators:

  relational   each relational operator replaced by each of the other five
  bound        the right-hand side of each comparison, plus 1 and minus 1
  start        each integer literal, plus 1 and minus 1
  type32       each 64-bit type as int (unsigned as unsigned int), llabs as abs of an int
  sign         each unary minus dropped, each llabs(e) as (e)
  exit         each break, continue and early return dropped, each condition of a loop joined
               with && dropped, each loop capped at 10^4 and 10^6 turns of its counter, and
               each loop under a budget of 10^6 and 10^8 turns in all
  price        each use of a price (X, Y, Z, and a, b, c once sorted) replaced by another, and
               each term of a sum or difference that holds a price dropped

Each mutant is compiled as a judge compiles it (g++ -O2; the standard headers come
precompiled, which changes no code) with tools/mutants/driver.cpp appended, which makes the one
binary both the program and a screen over many tasks; binaries are kept by the hash of their
source (--cache), so a second run compiles only what changed. A mutant that does not compile is
set aside as such. Every other one is run with dravochk-run on the tests dravochk-gen writes for
each seed, 2 s of CPU per test, until its first failure; one that passes every test of a seed
survives that seed. Each mutant that survives some seed then goes through the screen: every small
task, the hardest tasks known (from the search's tests and the hunt), extremes of the 32-bit
range and random tasks at every scale, each judged against the least remainder from the checker's
own search. One that gives the least remainder with consistent counts in 32 bits, within 2 s, on
every task of the screen is set aside as equivalent; any other is a survivor, and the first task
of the screen it fails (the screen starts with the small ones) is checked with dravochk-validate
and its answer judged by dravochk. The report gives the counts per solution and operator, each
survivor with its diff and that task, and each equivalent mutant.

Each survivor is then built with AddressSanitizer and UBSan and runs the tests of every seed it
passes again, in one process: one whose run the sanitizers stop on each of those seeds is caught
by them. What such a mutant does wrong on those tests depends on memory outside an object or an
overflow, which a plain build carries on with; the report lists it with the sanitizers' message.

Exit status: 0 when every mutant that is not equivalent was killed on every seed, caught by the
sanitizers there, or named with --known, 1 when some other survived, 2 when the run could not be
done (or a solution itself is wrong).
"""

import argparse
import concurrent.futures
import difflib
import hashlib
import json
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRIVER = os.path.join(ROOT, "tools", "mutants", "driver.cpp")
DEFAULT_SOLUTIONS = ["enumerate", "residues", "floor-sum"]
INT_MIN = -(2**31)
INT_MAX = 2**31 - 1
CPU_SECONDS = 2
MEMORY = 256 << 20  # dravochk-run's default memory limit, bytes
OPERATORS = ["relational", "bound", "start", "type32", "sign", "exit", "price"]

# ---------------------------------------------------------------------------------------------
# Tokens

TOKEN = re.compile(
    r"""(?P<space>\s+)|(?P<comment>//[^\n]*|/\*.*?\*/)|(?P<pre>^[ \t]*\#[^\n]*)
      |(?P<string>"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')
      |(?P<number>\d+[A-Za-z0-9]*)|(?P<ident>[A-Za-z_]\w*)
      |(?P<op><<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||::|[-+*/%<>=!&|^~?:;,.(){}\[\]])""",
    re.S | re.M | re.X)


class Tok:
    def __init__(self, kind, text, start):
        self.kind, self.text, self.start, self.end = kind, text, start, start + len(text)
        self.template = False  # a < or > that brackets template arguments


TEMPLATES = {"vector", "pair", "map", "priority_queue", "greater", "less", "array", "set"}


def tokens(source):
    out = []
    for m in TOKEN.finditer(source):
        kind = m.lastgroup
        if kind in ("space", "comment", "pre", None):
            continue
        out.append(Tok(kind, m.group(), m.start()))
    # Angle brackets after a template's name.
    for i, t in enumerate(out):
        if t.text == "<" and i > 0 and out[i - 1].text in TEMPLATES:
            t.template = True
            depth = 1
            for u in out[i + 1:]:
                if u.text == "<":
                    depth += 1
                    u.template = True
                elif u.text in (">", ">>"):
                    depth -= 1 if u.text == ">" else 2
                    u.template = True
                if depth <= 0:
                    break
    return out


def matching(toks, i):
    """The index of the bracket that closes toks[i]."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opening, closing = toks[i].text, pairs[toks[i].text]
    depth = 0
    for j in range(i, len(toks)):
        if toks[j].text == opening:
            depth += 1
        elif toks[j].text == closing:
            depth -= 1
            if depth == 0:
                return j
    raise ValueError("unbalanced brackets")


def main_range(toks):
    """The tokens of int main() ... { ... }, which no mutant touches."""
    for i in range(len(toks) - 1):
        if toks[i].text == "main" and toks[i + 1].text == "(":
            j = i
            while toks[j].text != "{":
                j += 1
            return i - 1, matching(toks, j)
    raise ValueError("no main()")


def operand_end(toks, i):
    """The end (exclusive) of the operand that starts at toks[i]: up to the first token at depth
    0 that ends an operand of a comparison."""
    depth = 0
    j = i
    while j < len(toks):
        t = toks[j].text
        if t in "([{":
            depth += 1
        elif t in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and t in (";", ",", "&&", "||", "?", ":", "==", "!=", "<", ">", "<=",
                                  ">=") and not toks[j].template:
            break
        j += 1
    return j


def term_start(toks, i):
    """The start of the term of a sum that ends just before toks[i]."""
    depth = 0
    j = i - 1
    while j >= 0:
        t = toks[j].text
        if t in ")]}":
            depth += 1
        elif t in "([{":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and t in ("+", "-", "=", ";", ",", "return", "<", ">", "<=", ">=",
                                  "==", "!=", "&&", "||", "?", ":", "+=", "-="):
            break
        j -= 1
    return j + 1


# ---------------------------------------------------------------------------------------------
# Operators: each yields (operator, first token, last token + 1, replacement text, what).

RELATIONAL = ["<", "<=", ">", ">=", "==", "!="]


def op_relational(toks, lo, hi):
    for i in range(lo, hi):
        t = toks[i]
        if t.text in RELATIONAL and not t.template:
            for other in RELATIONAL:
                if other != t.text:
                    yield ("relational", i, i + 1, other, f"{t.text} -> {other}")


def op_bound(toks, lo, hi):
    for i in range(lo, hi):
        t = toks[i]
        if t.text in RELATIONAL and not t.template:
            end = operand_end(toks, i + 1)
            if end == i + 1:
                continue
            text = source_of(toks, i + 1, end)
            for delta in ("+ 1", "- 1"):
                yield ("bound", i + 1, end, f"({text}) {delta}", f"{text} -> ({text}) {delta}")


def literal_value(text):
    m = re.fullmatch(r"(\d+)([A-Za-z]*)", text)
    return (int(m.group(1)), m.group(2)) if m else None


def op_start(toks, lo, hi):
    for i in range(lo, hi):
        t = toks[i]
        if t.kind == "number":
            value = literal_value(t.text)
            if value is None:
                continue
            number, suffix = value
            for delta in (1, -1):
                if number + delta >= 0:
                    new = f"{number + delta}{suffix}"
                    yield ("start", i, i + 1, new, f"{t.text} -> {new}")


def op_type32(toks, lo, hi):
    i = lo
    while i < hi:
        t = toks[i]
        if t.text == "unsigned" and toks[i + 1].text == "long" and toks[i + 2].text == "long":
            yield ("type32", i, i + 3, "unsigned", "unsigned long long -> unsigned")
            i += 3
            continue
        if t.text == "long" and toks[i + 1].text == "long":
            yield ("type32", i, i + 2, "int", "long long -> int")
            i += 2
            continue
        if t.text == "llabs" and toks[i + 1].text == "(":
            close = matching(toks, i + 1)
            inner = source_of(toks, i + 2, close)
            yield ("type32", i, close + 1, f"abs((int)({inner}))", f"llabs -> abs of an int")
        if t.kind == "number" and re.fullmatch(r"\d+LL", t.text):
            yield ("type32", i, i + 1, t.text[:-2], f"{t.text} -> {t.text[:-2]}")
        i += 1


def op_sign(toks, lo, hi):
    for i in range(lo, hi):
        t = toks[i]
        if t.text == "-" and i > 0 and (toks[i - 1].kind == "op" and toks[i - 1].text not in
                                        (")", "]") or toks[i - 1].text == "return"):
            yield ("sign", i, i + 1, "", "unary minus dropped")
        if t.text == "llabs" and toks[i + 1].text == "(":
            # std::llabs(e) -> (e), the std:: with it
            first = i - 2 if i >= 2 and toks[i - 1].text == "::" else i
            close = matching(toks, i + 1)
            inner = source_of(toks, i + 2, close)
            yield ("sign", first, close + 1, f"({inner})", "abs dropped")


def loops(toks, lo, hi):
    """(index of 'for' or 'while', open paren, close paren, body start, body end) for each loop."""
    for i in range(lo, hi):
        if toks[i].text in ("for", "while") and toks[i + 1].text == "(":
            close = matching(toks, i + 1)
            if toks[close + 1].text == "{":
                yield i, i + 1, close, close + 1, matching(toks, close + 1)


def op_exit(toks, lo, hi):
    # break, continue and early returns dropped
    for i in range(lo, hi):
        if toks[i].text in ("break", "continue") and toks[i + 1].text == ";":
            yield ("exit", i, i + 2, ";", f"{toks[i].text} dropped")
        if toks[i].text == "return" and i > 0 and toks[i - 1].text == ")":
            end = i
            while toks[end].text != ";":
                end += 1
            yield ("exit", i, end + 1, ";", "early return dropped")
    for number, (head, open_, close, body, body_end) in enumerate(loops(toks, lo, hi)):
        if toks[head].text == "for":
            semicolons = [j for j in range(open_, close) if toks[j].text == ";"]
            if len(semicolons) != 2:
                continue
            cond_lo, cond_hi = semicolons[0] + 1, semicolons[1]
            # each condition joined with && dropped
            depth = 0
            parts = []
            start = cond_lo
            for j in range(cond_lo, cond_hi):
                if toks[j].text in "([{":
                    depth += 1
                elif toks[j].text in ")]}":
                    depth -= 1
                elif toks[j].text == "&&" and depth == 0:
                    parts.append((start, j))
                    start = j + 1
            parts.append((start, cond_hi))
            if len(parts) > 1:
                for k, (a, b) in enumerate(parts):
                    rest = [source_of(toks, x, y) for m, (x, y) in enumerate(parts) if m != k]
                    yield ("exit", cond_lo, cond_hi, " && ".join(rest),
                           f"loop condition {source_of(toks, a, b)} dropped")
            # caps on the loop's counter
            init = [toks[j] for j in range(open_ + 1, semicolons[0])]
            names = [t.text for t in init if t.kind == "ident" and t.text not in ("long", "int")]
            if names:
                counter = names[0]
                cond = source_of(toks, cond_lo, cond_hi)
                for cap in ("10000", "1000000"):
                    yield ("exit", cond_lo, cond_hi, f"({cond}) && {counter} < {cap}",
                           f"loop over {counter} capped at {cap}")
        # budgets on the loop's turns
        for budget in ("1000000", "100000000"):
            yield ("exit", body + 1, body + 1,
                   f" if (++dravochk_budget > {budget}LL) break; ",
                   f"loop at {toks[head].text} of line {line_of(toks, head)} under a budget of "
                   f"{budget}")


def prices_of(toks):
    names = {t.text for t in toks if t.kind == "ident"}
    groups = [["X", "Y", "Z"]]
    if {"a", "b", "c"} <= names:
        groups.append(["a", "b", "c"])
    return groups


def op_price(toks, lo, hi):
    groups = prices_of(toks)
    for i in range(lo, hi):
        t = toks[i]
        if t.kind != "ident" or (i > 0 and toks[i - 1].text in (".", "->")):
            continue
        # a name being declared or assigned is not a use
        if toks[i - 1].text in ("long", "int", "unsigned") or toks[i + 1].text == "=":
            continue
        for group in groups:
            if t.text in group:
                for other in group:
                    if other != t.text:
                        yield ("price", i, i + 1, other, f"{t.text} -> {other}")
                # the term of a sum or difference that holds it
                first = term_start(toks, i)
                last = operand_end(toks, i)
                while last < len(toks) and toks[last].text in ("*", "/"):
                    last = operand_end(toks, last + 1)
                if first > 0 and toks[first - 1].text in ("+", "-"):
                    term = source_of(toks, first, last)
                    if re.search(r"[+\-]", term):
                        continue
                    yield ("price", first - 1, last, "",
                           f"term {toks[first - 1].text} {term} dropped")


def source_of(toks, i, j):
    if i >= j:
        return ""
    return SOURCE[toks[i].start:toks[j - 1].end]


def line_of(toks, i):
    return SOURCE.count("\n", 0, toks[i].start) + 1


SOURCE = ""


def mutants_of(source):
    """Every first-order mutant of one source: (operator, what, line, mutated source)."""
    global SOURCE
    SOURCE = source
    toks = tokens(source)
    main_lo, main_hi = main_range(toks)
    seen = set()
    out = []
    for lo, hi in ((0, main_lo),):
        for operator in (op_relational, op_bound, op_start, op_type32, op_sign, op_exit,
                         op_price):
            for name, i, j, text, what in operator(toks, lo, hi):
                start = toks[i].start if i < len(toks) else len(source)
                end = toks[j - 1].end if j > i else start
                mutated = source[:start] + text + source[end:]
                if "dravochk_budget" in text:
                    mutated = "static long long dravochk_budget = 0;\n" + mutated
                if mutated in seen or mutated == source:
                    continue
                seen.add(mutated)
                out.append((name, what, line_of(toks, i), mutated))
    return out


# ---------------------------------------------------------------------------------------------
# Screen tasks


def hardest_known():
    """Tasks listed in the search's tests and the hunt for the hardest tasks."""
    found = []
    number = r"(-?\d+|int_min|int_max)"
    pattern = re.compile(r"\{\s*" + r",\s*".join([number] * 4))
    names = {"int_min": INT_MIN, "int_max": INT_MAX}
    for path in ("tests/search_test.cpp", "bench/hunt.cpp"):
        full = os.path.join(ROOT, path)
        if not os.path.exists(full):
            continue
        with open(full) as f:
            for m in pattern.finditer(f.read()):
                task = [names.get(v, None) if v in names else int(v) for v in m.groups()]
                if all(INT_MIN <= v <= INT_MAX for v in task) and searchable(*task):
                    found.append(tuple(task))
    return found


def searchable(S, X, Y, Z):
    return S < 0 or (X > 0 and Y > 0 and Z != 0)


def screen_tasks():
    tasks = []
    # every small task, S first
    for S in range(-3, 41):
        for X in range(1, 10):
            for Y in range(1, 10):
                for Z in list(range(-9, 0)) + list(range(1, 10)):
                    tasks.append((S, X, Y, Z))
    # S < 0 with prices of every sign
    for S in (-1, -7, INT_MIN):
        for X in (INT_MIN, -3, 0, 1, INT_MAX):
            for Y in (INT_MIN, -3, 0, 1, INT_MAX):
                for Z in (INT_MIN, -3, 0, 1, INT_MAX):
                    tasks.append((S, X, Y, Z))
    # extremes of the 32-bit range
    edges = (1, 2, 46341, 4194305, INT_MAX)
    for S in (0, 1, INT_MAX - 1, INT_MAX):
        for X in edges:
            for Y in edges:
                for Z in (1, 46341, INT_MAX, -1, -2, -4194305, INT_MIN):
                    tasks.append((S, X, Y, Z))
    tasks += hardest_known()
    # near the worst cases of the loops: prices near sqrt(S) and near 2^22, and the two tasks
    # on which a hunt found enumerate's loops turn most (2*10^8 and 1.4*10^8 times)
    tasks += [(2147153350, 107708, 100555, 73628), (2147334372, 41178, 75743, 136760)]
    for base in (46340, 32768, 4194304):
        for S in (INT_MAX, INT_MAX - 1, 2147302919, 1073000000):
            tasks.append((S, base, base + 1, base + 1))
            tasks.append((S, base, base + 1, -(base + 2)))
            tasks.append((S, base - 1, base, base + 1))
    # random tasks at every scale
    rng = random.Random(26)
    for _ in range(2000):
        scale = rng.choice((10, 100, 10**4, 10**6, 10**9, INT_MAX))
        S = rng.randint(0, min(INT_MAX, 40 * scale))
        X, Y = (rng.randint(1, scale) for _ in range(2))
        Z = rng.choice((1, -1)) * rng.randint(1, scale)
        tasks.append((S, X, Y, Z))
    unique = []
    seen = set()
    for t in tasks:
        if t not in seen and searchable(*t):
            seen.add(t)
            unique.append(t)
    return unique


# ---------------------------------------------------------------------------------------------
# Running


def limited(seconds, memory=None):
    def apply():
        resource.setrlimit(resource.RLIMIT_CPU, (seconds, seconds + 1))
        if memory is not None:
            # As dravochk-run limits each run: its address space and its stack.
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))
            resource.setrlimit(resource.RLIMIT_STACK, (memory, memory))
    return apply


HEADERS = ["algorithm", "csignal", "cstdio", "cstdlib", "cstring", "functional", "map", "queue",
           "utility", "vector", "sys/time.h", "unistd.h"]


def precompiled(folder):
    """A header that includes what the solutions and the driver include, precompiled with the
    same flags, so that each mutant's compilation skips parsing them again; the code compiled
    is the same."""
    os.makedirs(folder, exist_ok=True)
    header = os.path.join(folder, "headers.hpp")
    with open(header, "w") as f:
        f.write("".join(f"#include <{h}>\n" for h in HEADERS))
    subprocess.run(["g++", "-O2", "-x", "c++-header", header, "-o", header + ".gch"], check=True)
    return header


# A survivor built with these runs each seed it passes again: memory outside an object or an
# overflow then stops the run with the sanitizers' report, where a plain build goes on with
# whatever the heap held.
SANITIZERS = ["-O1", "-g", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"]


def compile_one(source, binary, header, cache, flags=None):
    """Compiles SOURCE into BINARY (with the precompiled HEADER, or with FLAGS instead), or takes
    the binary compiled from the same text and flags before. Whether it compiled, and the
    compiler's messages."""
    options = ["-O2", "-include", header] if flags is None else flags
    key = hashlib.sha1((source if flags is None else " ".join(flags) + "\n" + source)
                       .encode()).hexdigest()[:20]
    cached = os.path.join(cache, key)
    if not os.path.exists(cached) and not os.path.exists(cached + ".error"):
        source_path = binary + ".cpp"
        with open(source_path, "w") as f:
            f.write(source)
        result = subprocess.run(["g++"] + options + ["-o", cached + ".new", source_path],
                                capture_output=True, text=True)
        if result.returncode == 0:
            os.replace(cached + ".new", cached)
        else:
            with open(cached + ".error", "w") as f:
                f.write(result.stderr)
    if os.path.exists(cached):
        shutil.copyfile(cached, binary)
        os.chmod(binary, 0o755)
        return True, ""
    with open(cached + ".error") as f:
        return False, f.read()


def screen_one(binary, screen_file, cpu, memory=None, milliseconds=None):
    extra = [str(milliseconds)] if milliseconds else []
    try:
        result = subprocess.run([binary, screen_file] + extra, capture_output=True, text=True,
                                preexec_fn=limited(cpu, memory), timeout=cpu * 3)
    except subprocess.TimeoutExpired:
        return "differs (the screen ran out of time)"
    out = result.stdout.strip().splitlines()
    if result.returncode == 0 and out == ["equal"]:
        return "equal"
    if out and out[-1].startswith("differs"):
        return out[-1]
    return f"differs (exit status {result.returncode} on some task)"


def sanitizers_report(binary, tasks_file, seconds):
    """The first line of the sanitizers' report when BINARY, built with them, runs the tasks of
    TASKS_FILE, or None when they report nothing."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="print_stacktrace=0")
    try:
        result = subprocess.run([binary, tasks_file, str(CPU_SECONDS * 1000)],
                                capture_output=True, text=True, timeout=seconds, env=env)
    except subprocess.TimeoutExpired:
        return None
    for line in result.stderr.splitlines():
        if "AddressSanitizer" in line or "runtime error:" in line:
            # Without the process's number and the addresses, which differ from run to run.
            return re.sub(r"^==\d+==| on address .*$", "", line.strip())
    return None


def with_driver(source):
    renamed, count = re.subn(r"\bint main\(\)", "int solution_main()", source)
    if count != 1:
        raise ValueError("main() not found once")
    with open(DRIVER) as f:
        return renamed + "\n" + f.read()


def parse_seeds(text):
    if ".." in text:
        first, last = text.split("..")
        return list(range(int(first), int(last) + 1))
    return [int(s) for s in text.split(",")]


def judged(build, task, answer_line, work):
    """dravochk-validate's and dravochk's verdicts on a task and an answer line."""
    line = " ".join(str(v) for v in task) + "\n"
    valid = subprocess.run([os.path.join(build, "dravochk-validate")], input=line,
                           capture_output=True, text=True).returncode == 42
    folder = os.path.join(work, "judge")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "dravo.inp"), "w") as f:
        f.write(line)
    with open(os.path.join(folder, "dravo.out"), "w") as f:
        f.write(answer_line)
    verdict = subprocess.run([os.path.join(build, "dravochk")], cwd=folder, capture_output=True,
                             text=True).stdout.strip()
    return valid, verdict


def judge(run, tests, binaries, jobs, work, seed, report="seed.json"):
    """dravochk-run on TESTS with each binary until its first failure, 2 s of CPU per test: each
    binary's entry of its JSON report (REPORT in WORK), by path."""
    report = os.path.join(work, report)
    result = subprocess.run([run, "--first-failure", "--time-limit", str(CPU_SECONDS), "--jobs",
                             str(jobs), f"--json={report}", tests] + binaries,
                            capture_output=True, text=True)
    if result.returncode not in (0, 1):
        fail(f"dravochk-run failed on seed {seed}: {result.stderr}")
    with open(report) as f:
        outcome = json.load(f)
    return {s["path"]: s for s in outcome["solutions"]}


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="a build folder with dravochk-gen, "
                        "dravochk-run, dravochk-validate, dravochk and mutants-reference")
    parser.add_argument("--reference", help="mutants-reference (BUILD/tests/mutants-reference)")
    parser.add_argument("--seeds", default="1..40", help="FIRST..LAST or a list (1..40)")
    parser.add_argument("--work", required=True, help="a scratch folder, emptied first")
    parser.add_argument("--report", required=True, help="the report file to write")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4,
                        help="programs at once (the number of processors)")
    parser.add_argument("--mutants", help="only these mutants, by the names the report gives "
                        "(enumerate-012,residues-101), beside the solutions themselves")
    parser.add_argument("--solutions", default=",".join(DEFAULT_SOLUTIONS),
                        help="solutions of packaging/solutions/, by name")
    parser.add_argument("--gen", help="the dravochk-gen whose tests to run (BUILD/dravochk-gen)")
    parser.add_argument("--cache", help="where compiled mutants are kept between runs "
                        "(BUILD/mutants-cache)")
    parser.add_argument("--only-solutions", action="store_true",
                        help="no mutants: only check the solutions themselves on the screen")
    parser.add_argument("--survivors", help="append each survivor to this file")
    parser.add_argument("--known", default="",
                        help="survivors whose survival is known and said why elsewhere, by name "
                        "(residues-064,residues-168): listed, but no reason for exit status 1")
    args = parser.parse_args()
    started = time.time()
    build = os.path.abspath(args.build)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    seeds = parse_seeds(args.seeds)

    # The mutants' sources.
    entries = []  # dicts: id, family, operator, what, line, source path, binary
    originals = {}
    for family in args.solutions.split(","):
        path = os.path.join(ROOT, "packaging", "solutions", family + ".cpp")
        with open(path) as f:
            original = f.read()
        originals[family] = original
        folder = os.path.join(work, family)
        os.makedirs(folder)
        items = [("none", "the solution itself", 0, original)]
        if not args.only_solutions:
            items += mutants_of(original)
        for n, (operator, what, line, mutated) in enumerate(items):
            name = f"{family}-{n:03d}" if n else family
            entries.append({"id": name, "family": family, "operator": operator, "what": what,
                            "line": line, "source": with_driver(mutated),
                            "binary": os.path.join(folder, name), "mutated": mutated})

    if args.mutants:
        wanted = set(args.mutants.split(","))
        unknown = wanted - {e["id"] for e in entries}
        if unknown:
            fail(f"no such mutant: {', '.join(sorted(unknown))}")
        entries = [e for e in entries if e["operator"] == "none" or e["id"] in wanted]

    header = precompiled(os.path.join(work, "headers"))
    cache = os.path.abspath(args.cache or os.path.join(build, "mutants-cache"))
    os.makedirs(cache, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        compiled = list(pool.map(
            lambda e: compile_one(e["source"], e["binary"], header, cache), entries))
    for e, (ok, errors) in zip(entries, compiled):
        e["compiles"] = ok
        if e["operator"] == "none" and not ok:
            fail(f"{e['family']} does not compile:\n{errors}")
    compile_done = time.time()
    print(f"{len(entries)} programs compiled ({compile_done - started:.0f} s)", file=sys.stderr,
          flush=True)

    # The screen, with each task's least remainder from the checker's own search: the correct
    # solutions first, then each mutant the first time it passes every task of a seed in one
    # process (below). One equal to the least remainder on every task of it needs no judge's run
    # on the seeds; one that passes no seed's tasks is wrong whatever the screen says.
    tasks = screen_tasks()
    lines = "".join(" ".join(map(str, t)) + "\n" for t in tasks)
    reference = args.reference or os.path.join(build, "tests", "mutants-reference")
    reference = subprocess.run([reference], input=lines, capture_output=True, text=True)
    if reference.returncode != 0:
        fail("mutants-reference failed")
    screen_file = os.path.join(work, "screen.txt")
    with open(screen_file, "w") as f:
        f.write(reference.stdout)
    live = [e for e in entries if e["compiles"]]
    screen_seconds = [0.0]

    def screen(group):
        began = time.time()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            outcomes = list(pool.map(lambda e: screen_one(e["binary"], screen_file, 300), group))
        for e, outcome in zip(group, outcomes):
            e["screen"] = outcome
        screen_seconds[0] += time.time() - began

    originals_live = [e for e in live if e["operator"] == "none"]
    screen(originals_live)
    for e in originals_live:
        if e["screen"] != "equal":
            print(f"{e['family']} is wrong: {e['screen']}", file=sys.stderr)
            sys.exit(2)
    if args.only_solutions:
        print(f"{args.solutions}: the least remainder with consistent counts on every one of "
              f"{len(tasks)} tasks")
        return 0

    # The matrix: every mutant that compiles, on each seed's tests.
    suspects = [e for e in live if e["operator"] != "none"]
    for e in suspects:
        e["survived"] = []
    gen = os.path.abspath(args.gen) if args.gen else os.path.join(build, "dravochk-gen")
    run = os.path.join(build, "dravochk-run")
    per_seed = []  # (seed, passing, passing and not equivalent, judged by dravochk-run)
    tasks_files = {}  # seed -> its tasks with their least remainders, kept for the sanitizers
    for seed in seeds:
        tests = os.path.join(work, f"seed-{seed}")
        subprocess.run([gen, "--seed", str(seed), "--out", tests], check=True,
                       capture_output=True)
        names = sorted(n[:-3] for n in os.listdir(tests) if n.endswith(".in"))
        test_of = {}  # task -> the first test that holds it
        task_lines = []
        for name in names:
            with open(os.path.join(tests, name + ".in")) as f:
                task = tuple(int(v) for v in f.read().split())
            with open(os.path.join(tests, name + ".ans")) as f:
                least = int(f.read().split()[-1])
            test_of.setdefault(task, name)
            task_lines.append(" ".join(map(str, task + (least,))) + "\n")
        tasks_file = os.path.join(work, f"seed-{seed}.txt")
        with open(tasks_file, "w") as f:
            f.writelines(task_lines)
        tasks_files[seed] = tasks_file
        # 1. Every mutant in one process over all the seed's tasks, stopping at the first
        # wrong answer, under dravochk-run's memory limit, and at the first task that takes more
        # than a quarter of the time limit: the judge's run confirms it (below), with the whole
        # limit. The correct solutions take at most 0.26 s on the hardest tasks known.
        seed_began = time.time()
        budget = CPU_SECONDS * len(names) + 5
        quarter = CPU_SECONDS * 1000 // 4
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            quick = list(pool.map(
                lambda e: screen_one(e["binary"], tasks_file, budget, MEMORY, quarter),
                suspects))
        quick_done = time.time()
        # 2. Each failure confirmed by dravochk-run on that one test, the mutants that failed
        # the same test in one run.
        by_test = {}
        for e, outcome in zip(suspects, quick):
            e["quick"] = outcome
        screen([e for e in suspects if e["quick"] == "equal" and "screen" not in e])
        for e in suspects:
            m = re.match(r"differs (-?\d+) (-?\d+) (-?\d+) (-?\d+) ", e["quick"])
            name = test_of.get(tuple(int(v) for v in m.groups())) if m else None
            if name is not None:
                by_test.setdefault(name, []).append(e)
        killed = set()
        confirm_began = time.time()
        # Small pieces at once, each one dravochk-run with one run at a time, so that no more
        # than --jobs run together and a few slow ones do not hold up the rest.
        pieces = []
        for name, group in sorted(by_test.items()):
            one = os.path.join(work, f"seed-{seed}-{name}")
            os.makedirs(one)
            for ext in (".in", ".ans"):
                shutil.copyfile(os.path.join(tests, name + ext), os.path.join(one, name + ext))
            pieces += [(one, group[i:i + 8]) for i in range(0, len(group), 8)]

        def confirm(numbered):
            n, (one, group) = numbered
            by_path = judge(run, one, [e["binary"] for e in group], 1, work, seed,
                            f"confirm-{n}.json")
            return {e["id"] for e in group if by_path[e["binary"]]["first_failure"]}

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for ids in pool.map(confirm, enumerate(pieces)):
                killed |= ids
        for name in by_test:
            shutil.rmtree(os.path.join(work, f"seed-{seed}-{name}"))
        # 3. The rest through dravochk-run on every test, as a judge runs them: those that passed
        # every task in one process and those whose failure was not confirmed, beside the
        # correct solutions. A mutant equal on the whole screen that passed every task needs no
        # such run: it is equivalent whatever the judge says of it on these tests. (Both went
        # through its own main() on their first tasks as well, so a mutant of a type that
        # solve() returns to main(), right in solve() and garbage as main() prints it, is not
        # equal.)
        confirm_done = time.time()
        rest = [e for e in suspects if e["id"] not in killed and
                not (e.get("screen") == "equal" and e["quick"] == "equal")]
        passed = {e["id"] for e in suspects
                  if e.get("screen") == "equal" and e["quick"] == "equal"}
        # A solution itself failing is taken for the machine's fault (a run that could not
        # start) once: the seed is run again, and only a second failure stops.
        for attempt in (1, 2):
            by_path = judge(run, tests, [e["binary"] for e in rest + originals_live], args.jobs,
                            work, seed)
            wrong = [e for e in originals_live if by_path[e["binary"]]["first_failure"]]
            if not wrong:
                break
            message = "; ".join(f"{e['family']} fails seed {seed}: "
                                f"{by_path[e['binary']]['first_failure']}" for e in wrong)
            if attempt == 2:
                fail(message)
            print(message + ", running the seed again", file=sys.stderr, flush=True)
        passed |= {e["id"] for e in rest if by_path[e["binary"]]["first_failure"] is None}
        for e in suspects:
            if e["id"] in passed:
                e["survived"].append(seed)
        shutil.rmtree(tests)
        # What is known so far, should the run be stopped before its report.
        with open(os.path.join(work, "progress.json"), "w") as f:
            json.dump({"seeds_done": seeds[:seeds.index(seed) + 1],
                       "survived": {e["id"]: e["survived"] for e in suspects if e["survived"]}},
                      f, indent=1)
        alive = sum(seed in e["survived"] for e in suspects)
        wrong_alive = sum(seed in e["survived"] and e.get("screen") != "equal"
                          for e in suspects)
        per_seed.append((seed, alive, wrong_alive, len(rest)))
        print(f"seed {seed}: {alive} of {len(suspects)} mutants pass every test, {wrong_alive} "
              f"of them not equivalent; {len(killed)} kills confirmed on one test, {len(rest)} "
              f"run on every test (one process {quick_done - seed_began:.0f} s, confirmed "
              f"{confirm_done - confirm_began:.0f} s, every test {time.time() - confirm_done:.0f}"
              f" s; {time.time() - started:.0f} s in all)", file=sys.stderr, flush=True)
    # Those that passed a seed under dravochk-run alone, never in one process.
    screen([e for e in suspects if e["survived"] and "screen" not in e])
    matrix_done = time.time()
    for e in suspects:
        if not e["survived"]:
            e["screen"] = "killed"

    # Each survivor built with the sanitizers, on the tests of every seed it passes.
    survivors = [e for e in suspects if e["survived"] and e["screen"] != "equal"]

    def sanitized(e):
        binary = e["binary"] + "-sanitized"
        if not compile_one(e["source"], binary, None, cache, SANITIZERS)[0]:
            return None
        reports = [sanitizers_report(binary, tasks_files[seed], 20 * CPU_SECONDS *
                                     sum(1 for _ in open(tasks_files[seed])))
                   for seed in e["survived"]]
        return reports[0] if all(reports) else None

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for e, report in zip(survivors, pool.map(sanitized, survivors)):
            e["sanitized"] = report
    for path in tasks_files.values():
        os.remove(path)
    caught = [e for e in survivors if e["sanitized"]]

    # The report.
    out = []
    out.append("# Mutants of the correct solutions\n")
    out.append(f"Seeds {args.seeds}, {CPU_SECONDS} s of CPU per test; {len(tasks)} tasks in the "
               f"screen. Compiling took {compile_done - started:.0f} s, the seeds "
               f"{matrix_done - compile_done - screen_seconds[0]:.0f} s, the screen of the "
               f"solutions and of the mutants that passed some seed {screen_seconds[0]:.0f} s, "
               f"with {args.jobs} jobs.\n")
    out.append("| solution | operator | mutants | not compiling | equivalent | killed on every "
               "seed | surviving some seed |")
    out.append("|---|---|---|---|---|---|---|")
    totals = [0, 0, 0, 0, 0]
    for family in args.solutions.split(","):
        for operator in OPERATORS:
            group = [e for e in entries if e["family"] == family and e["operator"] == operator]
            counts = [len(group),
                      sum(not e["compiles"] for e in group),
                      sum(e["compiles"] and e["screen"] == "equal" for e in group),
                      sum(e.get("survived") == [] for e in group),
                      sum(bool(e.get("survived")) and e["screen"] != "equal" for e in group)]
            totals = [a + b for a, b in zip(totals, counts)]
            out.append(f"| {family} | {operator} | " + " | ".join(map(str, counts)) + " |")
    out.append("| all | all | " + " | ".join(map(str, totals)) + " |\n")
    out.append(f"Of the {len(survivors)} surviving some seed, {len(caught)} are caught by the "
               f"sanitizers (AddressSanitizer and UBSan) on every seed they pass: what they do "
               f"wrong there depends on memory outside an object or on an overflow, which a plain "
               f"build carries on with.{' They are: ' + ', '.join(e['id'] for e in caught) + '.' if caught else ''}\n")
    out.append("## Per seed\n")
    out.append("Mutants that pass every test of the seed, all and those not equivalent (the "
               "survivors of that seed); how many went through dravochk-run on every test.\n")
    out.append("| seed | passing every test | not equivalent | run on every test |")
    out.append("|---|---|---|---|")
    for seed, alive, _, full in per_seed:
        # Counted again now that every mutant passing some seed went through the screen: while
        # the seeds ran, those not screened yet counted as not equivalent.
        wrong_alive = sum(seed in e["survived"] and e["screen"] != "equal" for e in suspects)
        out.append(f"| {seed} | {alive} | {wrong_alive} | {full} |")
    out.append("")

    def diff(e):
        return "".join(difflib.unified_diff(
            originals[e["family"]].splitlines(True), e["mutated"].splitlines(True),
            f"{e['family']}.cpp", e["id"] + ".cpp", n=0))

    out.append("## Survivors\n")
    if not survivors:
        out.append("None: every mutant that is not equivalent fails on every seed.\n")
    survivor_notes = []
    for e in survivors:
        m = re.match(r"differs (-?\d+) (-?\d+) (-?\d+) (-?\d+) (\S+)(?: (.*))?", e["screen"])
        note = [f"### {e['id']}: {e['operator']}, {e['what']} (line {e['line']})\n",
                f"Passes every test of seeds {', '.join(map(str, e['survived']))}.\n"]
        if m:
            task = tuple(int(v) for v in m.groups()[:4])
            fault, answer = m.group(5), m.group(6)
            if fault == "time":
                note.append(f"Fails `{' '.join(map(str, task))}`: more than {CPU_SECONDS} s of "
                            f"CPU.\n")
            elif fault == "crash":
                note.append(f"Fails `{' '.join(map(str, task))}`: crashes.\n")
            else:
                valid, verdict = judged(build, task, answer + "\n", work)
                note.append(f"Fails `{' '.join(map(str, task))}`: answers `{answer}` "
                            f"({fault}); dravochk-validate: "
                            f"{'valid' if valid else 'NOT VALID'}; dravochk: `{verdict}`.\n")
        else:
            note.append(f"The screen: {e['screen']}\n")
        if e["sanitized"]:
            note.append(f"Built with the sanitizers, its run of every seed it passes stops with "
                        f"`{e['sanitized']}`.\n")
        note.append("```diff\n" + diff(e) + "```\n")
        survivor_notes.append("\n".join(note))
    out += survivor_notes
    out.append("## Equivalent mutants\n")
    out.append("Each gives the least remainder with consistent counts within the time limit on "
               "every task of the screen.\n")
    for e in entries:
        if e["operator"] != "none" and e["compiles"] and e["screen"] == "equal":
            out.append(f"- {e['id']}: {e['operator']}, {e['what']} (line {e['line']})")
    out.append("\n## Mutants that do not compile\n")
    for e in entries:
        if not e["compiles"]:
            out.append(f"- {e['id']}: {e['operator']}, {e['what']} (line {e['line']})")
    with open(args.report, "w") as f:
        f.write("\n".join(out) + "\n")
    if args.survivors and survivors:
        with open(args.survivors, "a") as f:
            f.write(f"\n## Mutant survivors of seeds {args.seeds} ({time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())})\n\n")
            f.write("\n".join(survivor_notes) + "\n")
    print("\n".join(out[:4 + len(OPERATORS) * len(args.solutions.split(",")) + 1]))
    known = set(filter(None, args.known.split(",")))
    unknown = [e["id"] for e in survivors if not e["sanitized"] and e["id"] not in known]
    print(f"{len(survivors)} surviving, {len(caught)} of them caught by the sanitizers; report in "
          f"{args.report}")
    if unknown:
        print(f"surviving, not caught by the sanitizers nor known: {', '.join(unknown)}")
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
