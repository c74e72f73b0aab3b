#!/usr/bin/env python3
"""End-to-end mutation runner: mutates generated input files by family and runs each through a real job
(the headless job runner for line, attribute-table, point, land-price and mesh jobs and the area jobs'
boundary lines and representative points, the library driver for area polygons), then reads every output
back with GDAL's ogrinfo and holds it against the output of the same file undamaged.

    tests/e2e-fuzz/run.py [--build DIR] [--inputs N] [--seed S] [--timeout SECONDS] [--keep DIR]
                          [--jobs WORD,...] [--families WORD,...] [--seconds S] [--workers N]

The oracle is the one a user has: the output of the same file undamaged, run first into each job's output
folder (the earlier output a user would have). Each mutated input belongs to a family:
  sound     line ends (LF, CR, CR CR LF, mixed), end marks, blanks and tabs after the lines, lines of
            padding after the last line, trimmed lines, no line end after the last line: the output must
            be the undamaged one exactly (every feature, its geometry and attributes as GDAL reads them),
            with no box besides the closing question
  damaged   a digit of a number garbled (a letter, ".", "+", "-" or a blank), a line cut inside a number
            (inside the file, or the file cut there; a number taken within one field where a fixed-column
            layout packs fields side by side, as its catalogue rows tell), a NUL byte, an empty line, the file listed twice
            (the same path, or a hard link to it): a refusal with a box that leaves the earlier output as
            it was, or a success whose every feature is one of the undamaged output's, each at most as
            often; a success that leaves a feature out must tell it in a box. Never a feature the undamaged
            file does not yield
  random    truncation, byte flips, huge and negative counts, non-CP932 bytes, an empty file, a folder in
            place of the file, deleted, repeated, swapped and blanked lines: no crash, hang or lost output,
            and a success's outputs sound (GDAL opens them, as many shapes as records, fields that decode,
            valid polygons)
Every run, whatever its family, also counts:
  crash         the process died of a signal, left an unexpected exit code, or a sanitizer reported
  hang          no exit within the timeout
  output lost   a failure that changed the earlier output (a job's outputs are one set: a failure leaves
                every earlier file of it), or any run that left a file it did not own beside the outputs
  work files    runs that left a work file of the program in its folder; counted, not a fault

Each job takes its own random sequence from the seed and its name, so a job's inputs are the same whichever
jobs run beside it (--jobs) and however many side by side (--workers, each in a program folder of its own).
Findings of a reader being mended may be listed in KNOWN below: they are printed and counted ("known"),
but do not fail the run. Prints the table; exits 1 when a fault outside KNOWN is counted. Run against build-sanitize with --build to get the sanitizers' view too.
"""
import argparse
import collections
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
REPORT = re.compile("ポリゴンデータ = \\d+ 件作成")

# ---- known findings ------------------------------------------------------------------------------------
# Faults a reader is known to have while it is being mended, each an entry dict(job=, family=, finding=,
# why=): a fault whose job name matches `job` (a regular expression), whose family is `family` and whose
# finding is `finding` is counted as known and does not fail the run. The list is empty: every finding
# fails the run. Findings: "made-up feature" (a success holding a feature the
# undamaged file does not yield), "untold skip" (a success that left a feature out without a box),
# "differs" (a sound input whose output is not the undamaged one), "notice" (a sound input told as damaged
# or refused), "no box" (a refusal that said nothing).
KNOWN = []


def known(job, family, finding):
    for entry in KNOWN:
        if re.search(entry["job"], job) and entry["family"] == family and entry["finding"] == finding:
            return entry
    return None


# ---- the jobs ------------------------------------------------------------------------------------------

class Output:
    """One file a job writes (beside the output path)."""

    def __init__(self, name, polygons=False):
        self.name, self.polygons = name, polygons


class Job:
    """One kind of job: how to run it on its inputs and the outputs it writes."""

    def __init__(self, name, source, command, outputs, out=None, several=True, delimited=False,
                 decimals=False, layout=None):
        self.name, self.source, self.command, self.outputs = name, source, command, outputs
        self.out = out or outputs[0].name  # the output path the job is given
        self.several = several  # takes a list of input files (a file can be listed twice)
        self.delimited = delimited  # comma- or tab-separated: a value ends at its separator, not a column
        # Its numbers may hold a decimal point where no point stands in the undamaged file (a "." garbled
        # into them may make another number the layout allows).
        self.decimals = decimals
        # Fixed-column jobs: (catalogue kind, row, the letter its records begin with), whose item columns
        # tell where the fields of a record meet (edges, read from the program folder's catalogue).
        self.layout = layout
        self.edges = {}  # the line prefix a record begins with -> its field edges (field_edges)


def jobs(build, program):
    jobrun = os.path.join(build, "tools", "jobrun")
    ostrandrun = os.path.join(build, "tools", "ostrandrun")

    def converter(kind, row, *args):
        # The first question asks before replacing the earlier output (Yes), then those the job asks
        # (args); every later one gets No.
        return lambda inputs, out, log: [jobrun, "--program-folder", program, "--kind", kind, "--row", str(row),
                                         "--answer", "yes", *args, "--out", out, *inputs]

    def nationwide(kind, row, *args):
        # The whole country ticked (DataView.csv of the program folder).
        return converter(kind, row, "--nationwide", "--all", *args)

    def library(*args):
        return lambda inputs, out, log: [ostrandrun, "--program-folder", program, *args, inputs[0], out, log]

    def one(name, polygons=False):
        return [Output(name + ".shp", polygons)]

    split = ["--answer", "yes"]  # the land-price question: split the attributes
    AREA_LEDGER = (2, 0, b"DA")  # the area ledger records of row 0 (AREA_LEDGERS)
    seasons = [Output("wave%d.shp" % k, True) for k in range(1, 5)]
    return [
        Job("line (coast)", "coast.txt", converter("line", 3), one("coast")),
        Job("line (road)", "road.txt", converter("line", 25), one("road")),
        Job("attribute table", "attr.txt", converter("attr", 3), [Output("attr.dbf")], layout=(3, 3, b"T")),
        Job("point (fixed)", "points.txt", converter("point", 12), one("points"), layout=(0, 12, b"P")),
        Job("point (comma)", "points.csv", converter("point", 12), one("points"), delimited=True, decimals=True),
        Job("point (tab)", "points.tsv", converter("point", 12), one("points"), delimited=True, decimals=True),
        # The split land-price outputs: the shapefile and its "_Z" table where the attributes do not fit
        # one table (the fixed-column layout); the delimited layout's fit.
        Job("land price (fixed)", "chika.txt", converter("point", 8, *split),
            [Output("chika.shp"), Output("chika_Z.dbf")], layout=(0, 8, b"P")),
        Job("land price (comma)", "chika.csv", converter("point", 9, *split), one("chika"), delimited=True,
            decimals=True),
        Job("mesh (3rd level)", "mesh3.txt", converter("mesh", 0), one("mesh", True), layout=(4, 0, b"M")),
        Job("mesh (1/10 cells)", "mesh10.txt", converter("mesh", 12), one("mesh", True), layout=(4, 12, b"M")),
        Job("mesh (census)", "census.csv", converter("mesh", 25), one("census", True), delimited=True),
        Job("mesh (forest)", "forest.txt", converter("mesh", 2), one("forest", True), layout=(4, 2, b"M")),
        Job("mesh (lake)", "lake.txt", converter("mesh", 17), one("lake", True), layout=(4, 17, b"M")),
        Job("mesh (4 seasons)", "fourway.txt", converter("mesh", 4), seasons, out="wave.shp",
            layout=(4, 4, b"M")),
        Job("area lines+points", "structure.txt",
            converter("area", 0, "--polygons", "no", "--attached", "both"),
            [Output("area_L.shp"), Output("area_P.shp")], out="area.shp", layout=AREA_LEDGER),
        Job("area (job, row 0)", "structure.txt", converter("area", 0, "--attached", "both"),
            [Output("area.shp", True), Output("area_L.shp"), Output("area_P.shp")], layout=AREA_LEDGER),
        Job("point (nationwide)", "points.txt", nationwide("point", 12), one("points"), several=False,
            layout=(0, 12, b"P")),
        Job("line (nationwide)", "coast.txt", nationwide("line", 3), one("coast"), several=False),
        Job("mesh (nationwide)", "mesh3.txt", nationwide("mesh", 0), one("mesh", True), several=False,
            layout=(4, 0, b"M")),
        Job("area (nationwide)", "structure.txt", nationwide("area", 0, "--attached", "none"),
            one("area", True), several=False, layout=AREA_LEDGER),
        Job("area (clean)", "clean.txt", library("--meshes", "", "1"), one("clean", True), several=False,
            layout=(2, 1, b"DA")),
        Job("area (rural)", "area.txt", library("--meshes", "", "3"), one("area", True), several=False,
            layout=(2, 3, b"DA")),
        Job("catchments", "basin.txt", library("--basins", "81001,81002", "20"), one("basin", True),
            several=False, layout=(2, 10, b"DA")),
    ]


# ---- mutations -----------------------------------------------------------------------------------------
# Each family gives (detail, bytes, inputs): the mutated file, and how the job lists it ("once", "twice"
# by the same path, "linked" once by its path and once by a hard link). None when the family has nothing
# to mutate in this file.

LINE = re.compile(rb"[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+$")
WIDE_BLANK = b"\x81\x40"


def lines_of(data):
    """The file's lines with their line ends."""
    return LINE.findall(data)


def body(line):
    return line.rstrip(b"\r\n")


def end(line):
    return line[len(body(line)):]


def catalogue_lines(program, name):
    """The split lines of a catalogue file of the program folder, its heading left out."""
    with open(os.path.join(program, name), "rb") as f:
        lines = f.read().decode("cp932").splitlines()[1:]
    return [line.split(",") for line in lines if line]


# The ledger keys of the forest and lake records stand outside the catalogue's items, at places the record
# layout fixes (1-based first column, width): forest 20, 27, 34, 41, 48; lake 21 and 34, 40, ... 82.
LEDGER_KEYS = {2: [(20 + 7 * k, 7) for k in range(5)], 17: [(21, 6)] + [(6 * k + 10, 6) for k in range(4, 13)]}
# The numbers of the forest and lake ledger lines ("DM"): number, two numbers, organisation, office, area;
# lake code, water-surface height, greatest depth.
LEDGER_LINES = {2: [(4, 7), (14, 3), (17, 1), (18, 3), (21, 6), (27, 10)], 17: [(4, 8), (47, 4), (51, 3)]}
# The area ledger records ("DA") by area row, as the polygon library reads them: 属性番号 4-13 and 行数 14-16,
# then the row's fields (the catalogue places row 0's items from column 17 the same way).
AREA_LEDGERS = {row: [(4, 10), (14, 3)] + fields for row, fields in {
    0: [(17, 5), (22, 4), (26, 1)], 1: [(17, 5), (22, 4), (26, 1)], 3: [(17, 1)],
    10: [(17, 1), (18, 5), (23, 4)]}.items()}


def places_edges(places):
    """The 0-based columns where fields given as (1-based first column, width) begin and end."""
    return {column for start, width in places for column in (start - 1, start - 1 + width)}


def field_edges(program, layout):
    """The 0-based columns where two fields of a record meet, by the prefix of the lines they stand in: a
    fixed-column row's records from the catalogue (each item's first and next column; a subdivided mesh
    row: every cell's items, packed one after another), its ledger keys and area ledger fields, and the
    forest and lake ledger lines."""
    if layout is None:
        return {}
    kind, row, prefix = layout
    ours = lambda c: c[0] == str(kind) and c[1] == str(row)
    subdivision = 0
    for c in catalogue_lines(program, "DataDBF.csv"):
        if ours(c) and kind == 4 and len(c) > 12 and c[12].strip():
            subdivision = int(c[12])
    items = sorted((int(c[3]), int(c[9]), int(c[7])) for c in catalogue_lines(program, "DataDBFItem.csv")
                   if ours(c) and len(c) > 9)
    edges = set()
    if subdivision:
        at = items[0][1] - 1
        for _ in range(subdivision * subdivision):
            for _, _, width in items:
                edges.add(at)
                at += width
        edges.add(at)
    else:
        for _, start, width in items:
            edges.update((start - 1, start - 1 + width))
    edges |= places_edges(LEDGER_KEYS.get(row, []) if kind == 4 else AREA_LEDGERS.get(row, []) if kind == 2 else [])
    found = {prefix: frozenset(edges)}
    if kind == 4 and row in LEDGER_LINES:
        found[b"DM"] = frozenset(places_edges(LEDGER_LINES[row]))
    return found


def numbers(line, job):
    """Spans of the numbers of a line: runs of digits with a sign or point, standing between blanks,
    separators (delimited files) or the line's ends, that hold two digits or more. Fields a layout packs
    side by side (no blank between them) are told apart where the job knows its records' field edges: a
    garbled first digit of a packed field, or a cut at its edge, may be another number the field allows."""
    pattern = (rb"(?<![^ \t,\"])[-+]?[0-9]+(?:\.[0-9]+)?(?![^ \t,\"])" if job.delimited else
               rb"(?<![^ \t])[-+]?[0-9]+(?:\.[0-9]+)?(?![^ \t])")
    edges = next((e for prefix, e in job.edges.items() if line.startswith(prefix)), frozenset())
    spans = []
    for m in re.finditer(pattern, body(line)):
        a, e = m.span()
        cuts = sorted(k for k in edges if a < k < e)
        for x, y in zip([a] + cuts, cuts + [e]):
            if sum(c in b"0123456789" for c in line[x:y]) >= 2:
                spans.append((x, y))
    return spans


def digit_garbled(data, rng, job):
    """A digit inside a number (not its first or last character: a blank or sign there may make another
    number a right-aligned field allows) into a letter, ".", "+", "-" or a blank."""
    lines = lines_of(data)
    places = []
    for i, line in enumerate(lines):
        for a, e in numbers(line, job):
            for k in range(a + 1, e - 1):
                if line[k:k + 1].isdigit():
                    places.append((i, k, b"." in line[a:e]))
    if not places:
        return None
    i, k, pointed = rng.choice(places)
    into = [b"A", b"O", b"+", b"-", b" "]
    # A second point makes no number; a first one makes another where the layout has decimals.
    if pointed or not job.decimals:
        into.append(b".")
    by = rng.choice(into)
    line = lines[i]
    lines[i] = line[:k] + by + line[k + 1:]
    return "line %d column %d %r -> %r" % (i + 1, k + 1, line[k:k + 1].decode(), by.decode()), b"".join(lines), "once"


def cut_inside_number(data, rng, job):
    """A line cut inside one of its numbers: inside the file with its line end kept (fixed columns: the
    field's width tells; delimited: a value that is not the line's last, so fields go missing), or the file
    cut there. A delimited line's last value cut short is left alone: with the file cut there too it reads
    as a sound last line without its line end, and nothing in the bytes tells the cut."""
    lines = lines_of(data)
    whole_file = rng.random() < 0.5
    places = []
    for i, line in enumerate(lines):
        spans = numbers(line, job)
        for n, (a, e) in enumerate(spans):
            if job.delimited and re.search(rb"[,\t]", body(line)[e:]) is None:
                continue
            places.append((i, a, e))
    if not places:
        return None
    i, a, e = rng.choice(places)
    at = rng.randrange(a + 1, e)
    line = lines[i]
    if whole_file:
        return "the file cut at line %d column %d" % (i + 1, at + 1), b"".join(lines[:i]) + line[:at], "once"
    lines[i] = line[:at] + end(line)
    return "line %d cut at column %d" % (i + 1, at + 1), b"".join(lines), "once"


def nul_byte(data, rng, job):
    """A byte of a line (not its line end) replaced by NUL."""
    lines = lines_of(data)
    places = [(i, k) for i, line in enumerate(lines) for k in range(len(body(line)))]
    if not places:
        return None
    i, k = rng.choice(places)
    lines[i] = lines[i][:k] + b"\0" + lines[i][k + 1:]
    return "line %d column %d" % (i + 1, k + 1), b"".join(lines), "once"


def empty_line(data, rng, job):
    """An empty line after one of the lines (not after the last: that is padding)."""
    lines = lines_of(data)
    if len(lines) < 2:
        return None
    i = rng.randrange(len(lines) - 1)
    return "after line %d" % (i + 1), b"".join(lines[:i + 1]) + b"\r\n" + b"".join(lines[i + 1:]), "once"


def listed_twice(data, rng, job):
    if not job.several:
        return None
    how = rng.choice(["twice", "linked"])
    return "the same file %s" % ("twice" if how == "twice" else "under a second path (hard link)"), data, how


def line_ends(data, rng, job):
    lines = lines_of(data)
    new = rng.choice([b"\n", b"\r", b"\r\r\n", None])
    if new is None:
        out = b"".join(body(l) + (rng.choice([b"\r\n", b"\n"]) if end(l) else b"") for l in lines)
        return "CR LF and LF mixed", out, "once"
    return "every line ended by %r" % new.decode(), b"".join(body(l) + (new if end(l) else b"") for l in lines), "once"


def end_marks(data, rng, job):
    lines = lines_of(data)
    kind = rng.choice(["after", "own line", "two lines", "inside"])
    if kind == "after":
        return "an end mark after the last line", data + b"\x1a", "once"
    if kind == "own line":
        return "an end mark on a line of its own", data + b"\x1a\r\n", "once"
    if kind == "two lines":
        return "end marks on the last two lines", data + b"\x1a\r\n\x1a", "once"
    i = rng.randrange(1, len(lines)) if len(lines) > 1 else 0
    return "a line of end marks before line %d (files joined)" % (i + 1), \
        b"".join(lines[:i]) + b"\x1a\r\n" + b"".join(lines[i:]), "once"


def padding(data, rng, job):
    lines = lines_of(data)
    kind = rng.choice(["blanks", "tab", "tabs and blanks", "lines after", "wide lines after", "mixed lines after"])
    if kind.endswith("lines after"):
        pad = {"lines after": [b"   ", b"\t", b""], "wide lines after": [WIDE_BLANK * 3],
               "mixed lines after": [b" " + WIDE_BLANK + b"\t", b"\x1a", b"  "]}[kind]
        tail = b"".join(p + b"\r\n" for p in pad)
        if not data.endswith((b"\r", b"\n")):
            tail = b"\r\n" + tail
        return "lines of padding after the last line (%s)" % kind.split()[0], data + tail, "once"
    pad = {"blanks": b"   ", "tab": b"\t", "tabs and blanks": b" \t "}[kind]
    every = rng.random() < 0.5
    out = []
    for l in lines:
        out.append(body(l) + (pad if every or rng.random() < 0.3 else b"") + end(l))
    return "%s after %s line" % (kind, "every" if every else "some"), b"".join(out), "once"


def trimmed(data, rng, job):
    lines = lines_of(data)
    out = [body(l).rstrip(b" \t") + end(l) for l in lines]
    if out == lines:
        return None
    return "the blanks after every line's last field trimmed", b"".join(out), "once"


def no_last_line_end(data, rng, job):
    if not data.endswith((b"\r", b"\n")):
        return None
    return "no line end after the last line", data.rstrip(b"\r\n"), "once"


def random_mutation(data, rng, job):
    lines = [l for l in re.split(rb"(?<=\n)", data) if l]
    kind = rng.choice(["truncate", "flip", "count", "count", "crlf", "empty", "sjis", "delete", "duplicate",
                       "swap", "directory", "blank"])
    if kind == "truncate":
        return kind, data[: rng.randrange(len(data) + 1)], "once"
    if kind == "flip":
        b = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            b[rng.randrange(len(b))] = rng.randrange(256)
        return kind, bytes(b), "once"
    if kind == "count":
        # A huge, negative or zero number in place of one of a line's numbers (counts live in lines 1-2 and
        # at the end of link, line and area records).
        i = rng.choice([0, 1, 1] + list(range(len(lines))))
        spans = [m.span() for m in re.finditer(rb"-?\d+", lines[i])]
        if not spans:
            return kind, data, "once"
        a, e = rng.choice(spans)
        width = e - a
        value = rng.choice([b"9" * width, b"-" + b"9" * max(width - 1, 1), b"0", b"-1", b"2147483648",
                            b"99999999999"])
        lines[i] = lines[i][:a] + value.rjust(width)[-max(width, len(value)):] + lines[i][e:]
        return kind, b"".join(lines), "once"
    if kind == "crlf":
        return kind, data.replace(b"\r\n", rng.choice([b"\r", b"\n", b"\n\r"])), "once"
    if kind == "empty":
        return kind, b"", "once"
    if kind == "sjis":
        b = bytearray(data)
        junk = rng.choice([b"\x80", b"\xa0", b"\xfd\xfe\xff", b"\x81", b"\x82\x0d", b"\xef\xbb\xbf", b"\x00"])
        at = rng.randrange(len(b) + 1)
        b[at:at + len(junk)] = junk
        return kind, bytes(b), "once"
    if kind == "delete" and len(lines) > 1:
        del lines[rng.randrange(len(lines))]
        return kind, b"".join(lines), "once"
    if kind == "duplicate":
        i = rng.randrange(len(lines))
        lines.insert(i, lines[i])
        return kind, b"".join(lines), "once"
    if kind == "swap" and len(lines) > 2:
        i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
        return kind, b"".join(lines), "once"
    if kind == "blank":
        i = rng.randrange(len(lines))
        lines[i] = re.sub(rb"[^\r\n]", b" ", lines[i])
        return kind, b"".join(lines), "once"
    if kind == "directory":
        return kind, None, "once"
    return kind, data, "once"


# family: (class, mutation)
FAMILIES = {
    "line ends": ("sound", line_ends),
    "end marks": ("sound", end_marks),
    "padding": ("sound", padding),
    "trimmed": ("sound", trimmed),
    "no last line end": ("sound", no_last_line_end),
    "digit": ("damaged", digit_garbled),
    "cut": ("damaged", cut_inside_number),
    "NUL": ("damaged", nul_byte),
    "empty line": ("damaged", empty_line),
    "file twice": ("damaged", listed_twice),
    "random": ("random", random_mutation),
}


# ---- reading outputs back ------------------------------------------------------------------------------

def ogr(args, env):
    p = subprocess.run(["ogrinfo", "-ro", *args], capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout, p.stderr


def is_cp932(data):
    """Whether the bytes are CP932 text as GDAL's recoding (iconv) reads it."""
    return subprocess.run(["iconv", "-f", "CP932", "-t", "UTF-8"], input=data, capture_output=True).returncode == 0


def feature_count(path, env):
    rc, out, err = ogr(["-al", "-so", path], env)
    m = re.search(rb"Feature Count: (\d+)", out)
    if rc != 0 or not m or b"ERROR" in err:
        return None, (err or out).decode("utf-8", "replace").strip()[:200]
    return int(m.group(1)), ""


def features_of(dump):
    """The features of an `ogrinfo -al -q` dump, in file order, each as the text of its fields and geometry
    (without its number)."""
    text = dump.decode("utf-8", "replace")
    return ["\n".join(l.rstrip() for l in block.strip("\n").split("\n") if l.strip())
            for block in re.split(r"\nOGRFeature\([^)]*\):\d+\n", "\n" + text)[1:]]


def check_file(output, path, input_bytes, env):
    """Problems of one output of a successful job (what GDAL says, shapes and records, decoding, validity),
    and its features (None when GDAL rejects it)."""
    if not os.path.exists(path):
        return ["%s: missing" % output.name], None
    rc, dump, err = ogr(["-al", "-q", path], env)
    if rc != 0 or b"ERROR" in err:
        return ["%s: GDAL rejects it: %s" % (output.name, err.decode("utf-8", "replace").strip()[:200])], None
    feats = features_of(dump)
    n = len(feats)
    problems = []
    if path.endswith(".shp"):
        m, why = feature_count(path[:-4] + ".dbf", env)
        if m is None:
            problems.append("%s: GDAL rejects the table: %s" % (output.name, why))
        elif m != n:
            problems.append("%s: %d shapes but %d records" % (output.name, n, m))
    try:
        dump.decode("utf-8")
    except UnicodeDecodeError:
        problems.append("%s: a field GDAL cannot decode" % output.name)
    # Bytes outside CP932 that the input itself held reach the table as they stand (GDAL then warns); only
    # text the input held as CP932 must come out decodable.
    if b"Warning" in err and not (b"CP932" in err and not is_cp932(input_bytes or b"")):
        problems.append("%s: GDAL: %s" % (output.name, err.decode("utf-8", "replace").strip()[:200]))
    if output.polygons and n:
        layer = os.path.splitext(output.name)[0]
        rc, out, err = ogr(["-q", "-dialect", "sqlite", "-sql",
                            "SELECT COUNT(*) AS bad FROM \"%s\" WHERE GEOMETRY IS NOT NULL AND NOT ST_IsValid(GEOMETRY)"
                            % layer, path], env)
        m = re.search(rb"bad \(Integer\) = (\d+)", out)
        if not m:
            problems.append("%s: validity not readable: %s" % (output.name, err.decode("utf-8", "replace")[:200]))
        elif int(m.group(1)):
            problems.append("%s: %s invalid polygons" % (output.name, m.group(1).decode()))
    return problems, feats


def check_output(job, out_dir, input_bytes, reported, env):
    """Problems of a successful job's outputs, as texts (empty when they are sound), and the features of
    each output by name."""
    problems, feats = [], {}
    for output in job.outputs:
        p, f = check_file(output, os.path.join(out_dir, output.name), input_bytes, env)
        problems += p
        feats[output.name] = f
    # Rural islands are built as polygons and then cut out of their cells as holes: at most as many
    # features as polygons made there.
    first = feats[job.outputs[0].name]
    if reported is not None and first is not None and len(first) > reported:
        problems.append("%d features, the job reported %d" % (len(first), reported))
    return problems, feats


def compare(job, feats, undamaged, exact):
    """Findings of a success held against the undamaged output: (finding, text) pairs. exact: every output
    must be the undamaged one; otherwise each feature must be one of the undamaged output's, at most as
    often. Also gives whether a feature was left out."""
    findings, left_out = [], False
    for output in job.outputs:
        got, want = feats[output.name], undamaged[output.name]
        if got is None:
            continue  # GDAL rejects it: a bad output already
        if exact:
            if got != want:
                extra = list((collections.Counter(got) - collections.Counter(want)).elements())
                findings.append(("differs", "%s: %d features, the undamaged file %d; %s" % (
                    output.name, len(got), len(want), ("first unlike: " + extra[0].replace("\n", " | ")[:300])
                    if extra else "the same features in another order or fewer")))
            continue
        extra = collections.Counter(got) - collections.Counter(want)
        if extra:
            first = next(iter(extra))
            findings.append(("made-up feature", "%s: %d features the undamaged file does not yield, e.g. %s" % (
                output.name, sum(extra.values()), first.replace("\n", " | ")[:300])))
        if len(got) < len(want):
            left_out = True
    return findings, left_out


def snapshot(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


# ---- the run -------------------------------------------------------------------------------------------

class Result:
    def __init__(self, outcome, reported=None, boxes=(), text=""):
        self.outcome, self.reported, self.boxes, self.text = outcome, reported, list(boxes), text

    def notices(self, usual=()):
        """The boxes that tell something: not the questions (replacing the earlier output, splitting the
        land-price attributes, the closing question), nor the area job's report of the polygons made, nor
        the boxes the job shows for the undamaged file too (usual)."""
        return [b for b in self.boxes if "か？" not in b and not REPORT.search(b) and b not in usual]


def run_once(job, work, inputs, out_dir, env, timeout):
    """Runs the job on its inputs."""
    log = os.path.join(work, "job.log")
    cmd = job.command(inputs, os.path.join(out_dir, job.out), log)
    try:
        p = subprocess.run(cmd, capture_output=True, env=env, timeout=timeout, cwd=work)
    except subprocess.TimeoutExpired:
        return Result("hang")
    text = (p.stdout + p.stderr)
    if p.returncode < 0 or SANITIZER.search(text):
        return Result("crash", text=text.decode("utf-8", "replace")[-600:])
    out = p.stdout.decode("utf-8", "replace")
    if os.path.basename(cmd[0]) == "jobrun":
        if p.returncode not in (0, 1):
            return Result("crash", text=text.decode("utf-8", "replace")[-600:])
        boxes = [l[5:] for l in out.splitlines() if l.startswith("box: ")]
        # An area job's box tells the polygons made.
        m = re.search("ポリゴンデータ = (\\d+) 件作成", out)
        return Result("success" if "result: success" in out else "failure", int(m.group(1)) if m else None, boxes)
    m = re.search(r"status (\d+) total (-?\d+) made (-?\d+)", out)
    if not m or p.returncode == 125:
        return Result("crash", text=text.decode("utf-8", "replace")[-600:])
    # The library driver's boxes go to its error output.
    boxes = [l for l in p.stderr.decode("utf-8", "replace").splitlines() if l.strip()]
    return Result("success" if int(m.group(1)) == 0 else "failure", int(m.group(3)), boxes)


def program_files(program):
    """The program folder's own files (its Log folder aside): a job must leave nothing of its own there."""
    return set(os.listdir(program)) - {"Log"}


def write_input(work, i, data, how):
    """The mutated file, and the list the job is given."""
    path = os.path.join(work, "input-%d.txt" % i)
    if data is None:
        os.makedirs(path)
        return [path]
    with open(path, "wb") as f:
        f.write(data)
    if how == "twice":
        return [path, path]
    if how == "linked":
        other = os.path.join(work, "input-%d-link.txt" % i)
        os.link(path, other)
        return [path, other]
    return [path]


def remove_inputs(inputs):
    for path in set(inputs):
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.exists(path):
            os.remove(path)


def run_job(job, base, program, rng, a, env, families, deadline):
    """Runs the job on the undamaged input, then on mutated ones of each family in turn; gives its row of
    the table and its faults."""
    work = os.path.join(base, "work")
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(base, "inputs", job.source), "rb") as f:
        original = f.read()
    earlier_dir = os.path.join(base, "earlier")
    os.makedirs(earlier_dir)
    seed_path = os.path.join(work, job.source)
    with open(seed_path, "wb") as f:
        f.write(original)
    owned = program_files(program)
    r = run_once(job, work, [seed_path], earlier_dir, env, a.timeout)
    if r.outcome != "success":
        raise RuntimeError("%s: the undamaged input fails (%s) %s %s" % (job.name, r.outcome, r.boxes, r.text))
    problems, undamaged = check_output(job, earlier_dir, original, r.reported, env)
    if problems or program_files(program) != owned:
        raise RuntimeError("%s: the undamaged output is bad: %s %s" % (job.name, problems,
                                                                      program_files(program) - owned))
    usual = set(r.notices())  # what the job tells of every file (the four-way mesh job: its four outputs)
    earlier = snapshot(earlier_dir)
    row = collections.OrderedDict((k, 0) for k in ("inputs", "success", "refused", "crash", "hang", "bad end",
                                                    "output lost", "known", "work files"))
    faults = []
    order = list(families)
    for i in range(a.inputs):
        if time.monotonic() > deadline:
            break
        family = order[i % len(order)]
        cls, mutation = FAMILIES[family]
        made = mutation(original, rng, job)
        if made is None:
            continue
        detail, data, how = made
        inputs = write_input(work, i, data, how)
        out_dir = os.path.join(work, "out")
        shutil.copytree(earlier_dir, out_dir)
        r = run_once(job, work, inputs, out_dir, env, a.timeout)
        row["inputs"] += 1
        found = []  # (finding, text)
        if r.outcome in ("crash", "hang"):
            found.append((r.outcome, r.text))
        elif r.outcome == "success":
            row["success"] += 1
            problems, feats = check_output(job, out_dir, data, r.reported, env)
            if problems:
                found.append(("bad output", "; ".join(problems)))
            if cls == "sound":
                found += compare(job, feats, undamaged, exact=True)[0]
                if r.notices(usual):
                    found.append(("notice", "told: " + " / ".join(r.notices(usual))[:300]))
            elif cls == "damaged":
                findings, left_out = compare(job, feats, undamaged, exact=False)
                found += findings
                if left_out and not r.notices(usual):
                    found.append(("untold skip", "features left out without a box"))
            extra = set(os.listdir(out_dir)) - set(earlier)
            if extra:
                found.append(("output lost", "left behind: %s" % sorted(extra)))
        else:
            row["refused"] += 1
            if cls == "sound":
                found.append(("notice", "refused: " + " / ".join(r.notices(usual))[:300]))
            elif cls == "damaged" and not r.notices(usual):
                found.append(("no box", "refused without a box"))
            if snapshot(out_dir) != earlier:
                found.append(("output lost", "the failure changed the earlier output"))
        # Work files in the program folder (the description, the work databases) are the program's own,
        # under fixed names the next job replaces; a failed job may leave them. Counted, not a fault.
        extra = program_files(program) - owned
        if extra:
            row["work files"] += 1
            for name in extra:
                path = os.path.join(program, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        # Each input counts once per column; a known finding only where it found nothing else.
        columns = set()
        for finding, text in found:
            tag = "known" if known(job.name, family, finding) else finding
            faults.append((tag, job.name, family, finding, detail, text))
            columns.add("known" if tag == "known" else finding if finding in ("crash", "hang", "output lost")
                        else "bad end")
            print("  %s%s, %s (%s): %s: %s" % ("known: " if tag == "known" else "", job.name, family, detail,
                                               finding, text), file=sys.stderr, flush=True)
        if columns != {"known"}:
            columns.discard("known")
        for c in columns:
            row[c] += 1
        if found and a.keep and data is not None:
            os.makedirs(a.keep, exist_ok=True)
            with open(os.path.join(a.keep, re.sub(r"\W+", "_", "%s-%d-%s" % (job.name, i, family))), "wb") as f:
                f.write(data)
        shutil.rmtree(out_dir)
        remove_inputs(inputs)
    shutil.rmtree(earlier_dir)
    shutil.rmtree(work)
    return row, faults


def prepare_worker(base, build):
    """A worker's own inputs and program folder (a program folder runs one job at a time)."""
    os.makedirs(base)
    subprocess.run([os.path.join(build, "tools", "e2e_inputs"), base], check=True)
    program = os.path.join(base, "program")
    for f in ("Brunhale", "libOstrand.so"):
        shutil.copy2(os.path.join(build, "Velmora", f), program)
    return program


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--inputs", type=int, default=100, help="mutated inputs per job, the families in turn")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--seconds", type=float, help="stop starting inputs after this many seconds in all")
    ap.add_argument("--workers", type=int, default=1, help="jobs run side by side, each in a program folder")
    ap.add_argument("--keep", help="copy every input that found a fault into this folder")
    ap.add_argument("--jobs", help="only the jobs whose names hold one of these comma-separated words")
    ap.add_argument("--families", help="only these families (comma-separated names as in the table)")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    families = list(FAMILIES)
    if a.families:
        families = [f.strip() for f in a.families.split(",")]
        unknown = [f for f in families if f not in FAMILIES]
        if unknown:
            ap.error("unknown families %s; there are %s" % (unknown, list(FAMILIES)))

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.setdefault("LSAN_OPTIONS", "suppressions=%s/tests/sanitizer/lsan.supp:print_suppressions=0" % ROOT)
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")

    base = tempfile.mkdtemp(prefix="velmora-e2e-")
    os.chmod(base, 0o700)
    env["XDG_RUNTIME_DIR"] = base
    line = "%-20s %7s %8s %8s %6s %5s %12s %12s %6s %11s"
    words = a.jobs.split(",") if a.jobs else None
    results, errors = {}, []
    try:
        names = [j.name for j in jobs(build, "") if not words or any(w in j.name for w in words)]
        workers = max(1, min(a.workers, len(names)))
        # A time budget is shared out among the jobs.
        budget = None if a.seconds is None else a.seconds * workers / max(len(names), 1)
        queue = list(names)
        lock = threading.Lock()
        print(line % ("job", "inputs", "success", "refused", "crash", "hang", "bad end", "output lost",
                      "known", "work files"), flush=True)

        def work(k):
            worker_base = os.path.join(base, "w%d" % k)
            program = prepare_worker(worker_base, build)
            by_name = {j.name: j for j in jobs(build, program)}
            for j in by_name.values():
                j.edges = field_edges(program, j.layout)
            while True:
                with lock:
                    if not queue or errors:
                        return
                    name = queue.pop(0)
                # Each job its own random sequence: a job's inputs are the same whichever jobs run beside it.
                rng = random.Random("%d:%s" % (a.seed, name))
                deadline = float("inf") if budget is None else time.monotonic() + budget
                try:
                    row, faults = run_job(by_name[name], worker_base, program, rng, a, env, families, deadline)
                except RuntimeError as e:
                    with lock:
                        errors.append(str(e))
                    return
                with lock:
                    results[name] = (row, faults)
                    print(line % (name, *row.values()), flush=True)

        threads = [threading.Thread(target=work, args=(k,)) for k in range(workers)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for e in errors:
            print(e, file=sys.stderr)
        if errors:
            return 1
        status, totals, all_faults = 0, None, []
        for name in names:
            row, faults = results[name]
            all_faults += faults
            totals = row if totals is None else collections.OrderedDict((k, totals[k] + v) for k, v in row.items())
            if row["crash"] or row["hang"] or row["bad end"] or row["output lost"]:
                status = 1
        if totals:
            print(line % ("all", *totals.values()))
        # One line per job, family and finding: what a reader of the log looks at first.
        summary = collections.Counter((t, j, f, k) for t, j, f, k, _, _ in all_faults)
        if summary:
            print("\nfindings (job, family, finding: inputs):")
            for (tag, job, family, finding), n in sorted(summary.items()):
                print("  %s%s, %s, %s: %d" % ("known: " if tag == "known" else "", job, family, finding, n))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
