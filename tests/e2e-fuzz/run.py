#!/usr/bin/env python3
"""End-to-end mutation runner: mutates generated input files by family and runs each through a real job
(the headless job runner for line, attribute-table, point, land-price and mesh jobs and the area jobs'
boundary lines and representative points, the library driver for area polygons), then reads every output
back with GDAL's ogrinfo and holds it against the output of the same file undamaged.

    tests/e2e-fuzz/run.py [--build DIR] [--inputs N] [--seed S] [--timeout SECONDS] [--keep DIR]
                          [--jobs WORD,...] [--families WORD,...] [--seconds S] [--workers N] [--part K/N]

The oracle is the one a user has: the output of the same file undamaged, run first into each job's output
folder (the earlier output a user would have). Each mutated input belongs to a family:
  sound     line ends (LF, CR, CR CR LF, mixed), end marks, blanks and tabs after the lines, lines of
            padding after the last line, trimmed lines, no line end after the last line, empty lines after
            the last record (tails, with the lines trimmed or not): the output must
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
  shape     a record's shape changed: a byte put in or taken out, a double-byte or half-width katakana
            character in a single-byte field, a line end put inside a record or taken out between two, a
            record kind in lower case or moved, a line repeated, swapped or taken out, a stated count
            changed, a mesh code outside its domain; delimited: values quoted, a column more or less, a
            number too wide; bytes removed as a copy loses them (a digit, blanks, half a double-byte
            character, a field); a record repeated byte for byte (one record, told) or with a digit
            changed; a spreadsheet's save (an opening quote lost, a leading zero lost, ".00" or ".50"
            after a whole number). The record layouts decide each input's class (record shapes below): the
            undamaged values ("same", judged as sound), other values a sound file may hold ("alike": not
            run, counted), or damage (judged as damaged; a success that changed nothing and told nothing
            is counted as "silent")
Every run, whatever its family, also counts:
  crash         the process died of a signal, left an unexpected exit code, or a sanitizer reported
  hang          no exit within the timeout
  output lost   a failure that changed the earlier output (a job's outputs are one set: a failure leaves
                every earlier file of it), or any run that left a file it did not own beside the outputs
  work files    runs that left a work file of the program in its folder; counted, not a fault

Each job takes its own random sequence from the seed and its name, so a job's inputs are the same whichever
jobs run beside it (--jobs), however many side by side (--workers, each in a program folder of its own), and
whichever part of the job list a run takes (--part K/N: the jobs K, K+N, K+2N, ... of the list, from 0, so
that N runs together take every job once).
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
                 decimals=False, layout=None, ledger=None, ledger_title=None):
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
        # Line jobs: (catalogue kind, row, the letters its ledger records begin with), whose items the
        # catalogue places.
        self.ledger = ledger
        # The field a table row takes from its ledger row ("DT"), as ogrinfo names it.
        self.ledger_title = ledger_title
        self.edges = {}  # the line prefix a record begins with -> its field edges (field_edges)
        self.program = None  # the program folder whose catalogue gives the record layouts
        self.columns = None  # delimited: the kinds of its columns (delimited_layout)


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
    COAST_LEDGER = (1, 3, b"DS")
    seasons = [Output("wave%d.shp" % k, True) for k in range(1, 5)]
    return [
        Job("line (coast)", "coast.txt", converter("line", 3), one("coast"), ledger=COAST_LEDGER),
        Job("line (road)", "road.txt", converter("line", 25), one("road"), ledger=(1, 25, b"DL")),
        Job("attribute table", "attr.txt", converter("attr", 3), [Output("attr.dbf")], layout=(3, 3, b"T")),
        Job("ledger-joined table", "joined.txt", converter("attr", JOINED_ROW), [Output("joined.dbf")],
            layout=(3, JOINED_ROW, b"T"), ledger_title="水系名"),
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
        Job("line (nationwide)", "coast.txt", nationwide("line", 3), one("coast"), several=False,
            ledger=COAST_LEDGER),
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


# The ledger-joined table (attribute-table row 10): its header states the lines of each record kind too
# (42-49 "T", 50-57 "DT"), and its ledger rows ("DT") hold 属性番号 4-13, 行数 14-16 and the title 17-36,
# which the catalogue's last item names without a column of the "T" record (its start 0).
JOINED_ROW = 10
JOINED_PARTS = [(42, 8), (50, 8)]
JOINED_LEDGER = [(4, 10, "number"), (14, 3, "number"), (17, 20, "text")]


def joined_table(layout):
    return layout is not None and layout[0] == 3 and layout[1] == JOINED_ROW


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
                   if ours(c) and len(c) > 9 and int(c[9]) > 0)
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
    if joined_table(layout):
        found[b"DT"] = frozenset(places_edges([(s, w) for s, w, _ in JOINED_LEDGER]))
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



# ---- record shapes -------------------------------------------------------------------------------------
# The shape families change a record's shape: its length, its kind, its columns, its place among the lines
# and counts of its file. Whether the changed file can be told from a sound one is decided from the layout,
# never from a list: each record line is cut by the fields its layout gives it (the record definitions of
# the fixed-column formats below, the program folder's catalogue items and delimited layouts), each field is
# judged by its kind, and the values are held against the undamaged line's. A changed record that the
# layout calls sound with the same values must convert as the undamaged one ("same"); one the layout calls
# sound with other values cannot be told from sound data even in principle and is not run ("alike"); any
# other is damage ("damaged": refused with a box, or skipped and told, never another value).

class Field:
    """A field of a record layout: 0-based first column, width, kind ("kind", "number", "code", "digits",
    "text"), for a code the mesh level its digits follow (1 to 3), for a number the greatest width of its
    value; "digits" is a catalogue's code (its digits between blanks, kept as text)."""

    def __init__(self, start, width, kind, level=0, expect=b""):
        self.start, self.width, self.kind, self.level, self.expect = start, width, kind, level, expect


class RecordLayout:
    """The fields of one record kind, and its length limit where the format states one."""

    def __init__(self, fields, limit=None):
        self.fields, self.limit = sorted(fields, key=lambda f: f.start), limit


def f1(start, width, kind, level=0):
    """A field by its 1-based first column."""
    return Field(start - 1, width, kind, level)


def kind_field(prefix):
    return Field(0, 3, "kind", expect=prefix)


# The header line of every fixed-column file: kind, organisation, data code, data kind, year, columns per
# line, the file's line count (point, mesh and table files).
HEADER = [f1(4, 10, "text"), f1(14, 10, "text"), f1(24, 2, "number"), f1(26, 4, "number"), f1(30, 4, "number")]
COUNTED = HEADER + [f1(34, 8, "number")]
# Line and area-structure files: the counts line, node and link records, a link's vertex lines.
COUNTS = RecordLayout([f1(1 + 8 * k, 8, "number") for k in range(7)], 56)
NODE = RecordLayout([kind_field(b"N"), f1(4, 6, "code", 2), f1(10, 6, "number"), f1(16, 8, "number"),
                     f1(24, 8, "number"), f1(32, 2, "number"), f1(34, 10, "number"), f1(44, 3, "number"),
                     f1(47, 2, "number"), f1(49, 6, "number"), f1(55, 6, "number")], 60)
LINK = RecordLayout([kind_field(b"L"), f1(4, 6, "code", 2), f1(10, 6, "number"), f1(16, 6, "code", 2),
                     f1(22, 6, "number"), f1(28, 6, "number"), f1(34, 2, "number"), f1(36, 10, "number"),
                     f1(46, 6, "number")], 51)
VERTICES = RecordLayout([f1(1 + 8 * k, 8, "number") for k in range(10)], 80)
NETWORK = ("coast.txt", "road.txt", "structure.txt", "area.txt", "clean.txt", "basin.txt")


def item_kind(type_name, kind):
    """A catalogue item's kind by its type name: "Text1" and "Text2" name a code in point, table and mesh
    records (the line ledgers read them as texts), any other name holding "Text" a text, the rest numbers."""
    if type_name in ("Text1", "Text2") and kind in (0, 3, 4):
        return "digits"
    return "text" if "Text" in type_name else "number"


def catalogue_layout(program, layout):
    """The record layout of a fixed-column row's records: kind, the places the format fixes before the
    items (a point's mesh code and coordinates, a mesh record's level and code) and the catalogue's items
    (Text types as texts, the others numbers; a subdivided mesh row's items once per cell)."""
    kind, row, prefix = layout
    ours = lambda c: c[0] == str(kind) and c[1] == str(row)
    level = subdivision = 0
    for c in catalogue_lines(program, "DataDBF.csv"):
        if ours(c) and kind == 4 and len(c) > 12:
            level, subdivision = int(c[11] or 0), int(c[12] or 0)
    items = sorted((int(c[9]), int(c[7]), item_kind(c[6], kind))
                   for c in catalogue_lines(program, "DataDBFItem.csv") if ours(c) and len(c) > 9 and int(c[9]) > 0)
    fields = [kind_field(prefix)]
    if kind == 0:
        fields += [f1(4, 6, "code", 2), f1(10, 8, "number"), f1(18, 8, "number")]
        items = [i for i in items if i[0] >= 26]  # the coordinates again, as items
    elif kind == 4:
        fields += [f1(4, 2, "number"), f1(6, 2 + 2 * level, "code", level)]
    elif kind == 2:
        fields = [kind_field(prefix)] + [f1(s, w, "number") for s, w in AREA_LEDGERS.get(row, [])]
        items = []
    elif kind == 1:
        fields += [f1(4, 10, "number"), f1(14, 3, "number")]  # a line ledger's number and its line count
    if subdivision:
        at = items[0][0]
        for _ in range(subdivision * subdivision):
            for _, width, k in items:
                fields.append(f1(at, width, k))
                at += width
    else:
        fields += [f1(s, w, k) for s, w, k in items]
    return RecordLayout(fields)


def line_layouts(job, program, lines):
    """Each line's record layout (None for a line whose layout the runner does not model: line records,
    ledgers, area records and their continuation lines, ledger lines of the mesh layers), by a walk of the
    file as its format orders it."""
    out = [None] * len(lines)
    if job.delimited or not lines:
        return out
    header_limit = None
    own = catalogue_layout(program, job.layout) if job.layout and job.layout[0] != 2 else None
    network = job.source in NETWORK
    parts = [f1(s, w, "number") for s, w in JOINED_PARTS] if joined_table(job.layout) else []
    out[0] = RecordLayout([kind_field(b"H")] + (HEADER if network else COUNTED + parts))
    i = 1
    if network and len(lines) > 1:
        out[1] = COUNTS
        i = 2
    while i < len(lines):
        line = lines[i]
        kind = body(line)[:3].rstrip()
        if network and kind == b"N":
            out[i] = NODE
        elif network and kind == b"L":
            out[i] = LINK
            m = re.match(rb"\s*(\d+)", body(line)[45:51])
            n = int(m.group(1)) if m else 0
            for k in range(1, (n + 4) // 5 + 1):
                if i + k < len(lines):
                    out[i + k] = VERTICES
            i += (n + 4) // 5
        elif job.ledger and kind == job.ledger[2]:
            out[i] = catalogue_layout(program, job.ledger)
        elif job.layout and job.layout[0] == 2 and kind == job.layout[2]:
            out[i] = catalogue_layout(program, job.layout)
        elif own is not None and kind == job.layout[2]:
            out[i] = own
        elif joined_table(job.layout) and kind == b"DT":
            out[i] = RecordLayout([kind_field(b"DT")] + [f1(s, w, k) for s, w, k in JOINED_LEDGER])
        i += 1
    # The header's columns per line bind the records where every record keeps within them.
    m = re.fullmatch(rb"\s*(\d+)\s*", body(lines[0])[29:33])
    if m:
        limit = int(m.group(1))
        if all(len(body(l)) <= limit for l in lines[1:]):
            header_limit = limit
    if header_limit:
        out = [RecordLayout(x.fields, min(x.limit or header_limit, header_limit)) if x else None for x in out]
    return out


def cp932_whole(data):
    try:
        data.decode("cp932")
        return True
    except UnicodeDecodeError:
        return False


def mesh_code_sound(digits, level):
    """Whether a mesh code's digits are those of a mesh: first level a latitude of 30-68 and a longitude of
    22-53, second level digits 0-7, third level digits 0-9."""
    if not re.fullmatch(rb"\d+", digits) or len(digits) < 4:
        return False
    if not (30 <= int(digits[:2]) <= 68 and 22 <= int(digits[2:4]) <= 53):
        return False
    return all(48 <= c <= 55 for c in digits[4:6])


NUMBER = re.compile(rb"[-+]?\d+(?:\.\d+)?")


def field_value(field, cut):
    """The value a sound field holds, or None when the field is damaged."""
    if field.kind == "kind":
        return cut if cut.rstrip(b" ") == field.expect else None
    if field.kind == "text":
        if not cp932_whole(cut) or re.search(rb"[\x00-\x1f\x7f]", cut):
            return None
        return cut.rstrip(b" ")
    if field.kind == "digits" and not re.search(rb"[0-9]", cut):
        # A code without an ASCII digit is a name, read as a text.
        return field_value(Field(field.start, field.width, "text"), cut)
    if not cp932_whole(cut) or re.search(rb"[\x80-\xff\x00-\x1f\x7f]", cut):
        return None
    value = cut.strip(b" ")
    if field.kind == "digits":
        # Digits between blanks, or blanks.
        return value if re.fullmatch(rb"[0-9]+", value) else None
    if field.kind == "code":
        # Digits filling the field, or blanks.
        return value if (value == b"" or (len(cut) == field.width and mesh_code_sound(value, field.level))) else None
    # Blank, or a mark without a digit ("*****"), stands for no value.
    if not re.search(rb"\d", value):
        return b""
    if not NUMBER.fullmatch(value) or b" " in cut.lstrip(b" ").rstrip(b" "):
        return None
    return float(value)


def judge_line(layout, before, after):
    """"same", "alike" or "damaged": a changed record line against the undamaged one, by its layout."""
    b, a = body(before), body(after)
    if layout.limit is not None and len(a) > layout.limit:
        return "damaged"
    known_end = max(f.start + f.width for f in layout.fields)
    # Trimming takes every blank at a record's end: a record padded to its length that comes back shorter
    # yet ending in a blank lost bytes inside.
    if len(a) < len(b) and a.endswith(b" ") and b.endswith(b" "):
        return "damaged"
    same = True
    for f in layout.fields:
        # Shorter than its layout is sound only where what is missing is a text's padding: a line ending
        # inside a number or code that has begun was cut there.
        if f.kind in ("number", "code", "digits") and f.start < len(a) < f.start + f.width and \
                re.search(rb"\d", a[f.start:]) and not (len(b) < f.start + f.width and a[f.start:] == b[f.start:]):
            return "damaged"
        ca, cb = a[f.start:f.start + f.width], b[f.start:f.start + f.width]
        if ca == cb:
            continue  # as the undamaged file has it (an unknown position "999999" included)
        va, vb = field_value(f, ca), field_value(f, cb)
        if va is None:
            return "damaged"
        if va != vb:
            same = False
    # Bytes past the fields the layout knows are not judged, but a double-byte character cut by the last
    # known field's end is.
    if not cp932_whole(a[:known_end]) and cp932_whole(b[:known_end]):
        return "damaged"
    return "same" if same else "alike"


def delimited_layout(job, program):
    """The kinds of a delimited file's columns: from the point item layout file (X and Y columns are
    coordinates: any number; a column cut into pieces of bytes a piece; Long and Integer numbers within their
    width; the rest texts), or, for the census layer, a mesh code and numbers ("-" stands for none)."""
    if job.source == "census.csv":
        widths = [int(c[7]) for c in sorted(catalogue_lines(program, "DataDBFItem.csv"), key=lambda c: int(c[3]))
                  if c[0] == "4" and c[1] == "25"]
        return "census", widths
    name = "都道府県地価調査" if job.source == "chika.csv" else "発電所"
    cols = {}
    for c in catalogue_lines(program, "DataDBFItemCS.csv"):
        if len(c) > 12 and c[2] == name:
            column = int(c[4]) - 1
            piece = c[10].split("x") if c[10].startswith("M") else None
            if piece:
                # Bytes start .. start+length-1 of the column, by the land price spec (M x column x start x
                # length) or the point one (M x start x length).
                start, length = (piece[2], piece[3]) if len(piece) > 3 else (piece[1], piece[2])
                cols[column] = ("piece", (int(start), int(length)))
                continue
            kind = "coordinate" if (c[11] or c[12]) else "number" if c[7] in ("Long", "Integer") else "text"
            cols[column] = (kind, int(c[8]))
    return "points", cols


def split_delimited(line, sep):
    """The values of a delimited line as RFC 4180 reads them, or None when its quoting is broken."""
    values, k, b = [], 0, body(line)
    while True:
        if b[k:k + 1] == b'"':
            m = re.match(rb'"((?:[^"]|"")*)"', b[k:])
            if not m:
                return None
            values.append(m.group(1).replace(b'""', b'"'))
            k += m.end()
            if k < len(b) and b[k:k + 1] != sep:
                return None
        else:
            e = b.find(sep, k)
            e = len(b) if e < 0 else e
            values.append(b[k:e])
            k = e
        if k >= len(b):
            return values
        k += 1


# A number of a separated file: a field has no width, and its value is a minus sign, digits and one
# decimal point where it stands among them ("138673." and ".5" are numbers too); no plus sign.
SEPARATED_NUMBER = re.compile(rb"-?(?:\d+\.?\d*|\.\d+)")


def delimited_value(kind, width, v, whole=False):
    v = v.strip(b" ")
    if kind == "text":
        # Its field's width holds it: the writer would cut a longer one.
        sound = cp932_whole(v) and not re.search(rb"[\x00-\x1f\x7f]", v) and not (width and len(v) > width)
        return v if sound else None
    if re.search(rb"[\x80-\xff]", v):
        return None
    # Blank, or a mark without a digit, stands for no value, as in a fixed-column field.
    if kind != "coordinate" and not re.search(rb"\d", v):
        return b""
    if not SEPARATED_NUMBER.fullmatch(v):
        return None
    if kind == "number" and width and len(v.lstrip(b"+-")) > width:
        return None
    # A point item holds a whole number: zeros after the point are the same number, other digits no value
    # of it.
    if whole and kind == "number" and re.search(rb"\.\d*[1-9]", v):
        return None
    return float(v)


def piece_value(v, start, length):
    """A piece of a column (bytes start .. start+length-1, as they stand), b"" where the value ends before
    it does, or None where a double-byte character runs across an edge of it or is cut off by the value's
    end, or the piece is no sound text."""
    first, end = start - 1, start - 1 + length
    i = 0
    for edge in (min(first, len(v)), min(end, len(v))):
        while i < edge:
            i += 2 if (0x81 <= v[i] <= 0x9F or 0xE0 <= v[i] <= 0xFC) else 1
        if i > edge:
            return None
    if len(v) < end:
        return b""
    p = v[first:end]
    return p if cp932_whole(p) and not re.search(rb"[\x00-\x1f\x7f]", p) else None


def judge_delimited(job, before, after):
    sep = b"\t" if job.source.endswith(".tsv") else b","
    b, a = split_delimited(before, sep), split_delimited(after, sep)
    if a is None or len(a) != len(b):
        return "damaged"
    same = True
    for n, (x, y) in enumerate(zip(b, a)):
        if x == y:
            continue
        if job.columns[0] == "census":
            widths = job.columns[1]
            kind, width = ("code", 0) if n == 0 else ("number", widths[n - 1] if n <= len(widths) else 0)
            if kind == "code":
                # A third-level cell's code: eight digits, no more and no fewer.
                code = y.strip(b" ")
                vy, vx = (y if len(code) == 8 and mesh_code_sound(code, 3) else None), x
            else:
                # A census item's "-" stands for 0, a blank for no value.
                dash = lambda v: b"0" if v.strip(b" ") == b"-" else v
                vy, vx = delimited_value(kind, width, dash(y)), delimited_value(kind, width, dash(x))
        else:
            kind, width = job.columns[1].get(n, ("text", 0))
            if kind == "piece":
                vy, vx = piece_value(y, *width), piece_value(x, *width)
                if vy is None:
                    return "damaged"
                same = same and vy == vx
                continue
            vy, vx = delimited_value(kind, width, y, True), delimited_value(kind, width, x, True)
        if vy is None:
            return "damaged"
        if vy != vx:
            same = False
    return "same" if same else "alike"


def record_lines(data, job):
    """The lines of the file with their layouts, and the indexes of the record lines a line family may
    change: modelled record lines of fixed-column files, the data lines of delimited ones."""
    lines = lines_of(data)
    if job.delimited:
        return lines, None, [i for i in range(1, len(lines)) if body(lines[i]).strip()]
    layouts = line_layouts(job, job.program, lines)
    return lines, layouts, [i for i, x in enumerate(layouts) if x is not None]


def changed_line(data, rng, job, change, what):
    """Changes one record line with change(line, layout) -> (detail, new line) or None; gives the family's
    result with the layout's verdict."""
    lines, layouts, candidates = record_lines(data, job)
    rng.shuffle(candidates)
    for i in candidates[:20]:
        made = change(lines[i], layouts[i] if layouts else None)
        if made is None:
            continue
        detail, new = made
        verdict = judge_delimited(job, lines[i], new) if job.delimited else judge_line(layouts[i], lines[i], new)
        out = lines[:i] + [new] + lines[i + 1:]
        return "line %d: %s" % (i + 1, detail), b"".join(out), "once", verdict
    return None


def pick_field(line, layout, rng, kinds=None):
    """A field of the line (a kind of field first, so every kind is met as often), and its cut span."""
    b = body(line)
    fields = [f for f in layout.fields if f.start < len(b) and (kinds is None or f.kind in kinds)]
    if not fields:
        return None
    kind = rng.choice(sorted({f.kind for f in fields}))
    f = rng.choice([f for f in fields if f.kind == kind])
    return f, f.start, min(f.start + f.width, len(b))


def pick_value(line, job, rng, kinds=None):
    """A value of a delimited line (unquoted) by the kind of its column: (column kind, first, end)."""
    sep = b"\t" if job.source.endswith(".tsv") else b","
    b, spans, k = body(line), [], 0
    for n, v in enumerate(b.split(sep)):
        if job.columns[0] == "census":
            kind = "code" if n == 0 else "number"
        else:
            kind = job.columns[1].get(n, ("text", 0))[0]
        if (kinds is None or kind in kinds) and v and not v.startswith(b'"'):
            spans.append((kind, k, k + len(v)))
        k += len(v) + 1
    if not spans:
        return None
    kind = rng.choice(sorted({s[0] for s in spans}))
    return rng.choice([s for s in spans if s[0] == kind])


def byte_shift(data, rng, job):
    """A byte put into a record, or taken out of it, inside a field of any kind (fixed columns: its
    layout's fields; delimited: a value)."""
    def change(line, layout):
        picked = pick_value(line, job, rng) if job.delimited else pick_field(line, layout, rng)
        if picked is None:
            return None
        kind, a, e = (picked[0].kind, picked[1], picked[2]) if not job.delimited else picked
        if e <= a:
            return None
        k = rng.randrange(a, e)
        if rng.random() < 0.5:
            by = rng.choice([b" ", b"0", b"7", b"A"])
            return "%r put before column %d (%s field)" % (by.decode(), k + 1, kind), line[:k] + by + line[k:]
        return "the byte at column %d taken out (%s field)" % (k + 1, kind), line[:k] + line[k + 1:]
    return changed_line(data, rng, job, change, "shift")


WIDE = [(b"\x82\x50", "full-width 1"), (b"\x82\x4f", "full-width 0"), (b"\x8a\xbf", "a kanji"),
        (b"\xb1", "half-width katakana"), (b"\x81\x40", "a full-width blank")]


def wide_character(data, rng, job):
    """A double-byte or half-width katakana character in a single-byte field (number, code, coordinate),
    in place of one of its bytes or of two."""
    def change(line, layout):
        kinds = ("number", "code", "digits", "coordinate")
        picked = pick_value(line, job, rng, kinds) if job.delimited else pick_field(line, layout, rng, kinds)
        if picked is None:
            return None
        kind, a, e = (picked[0].kind, picked[1], picked[2]) if not job.delimited else picked
        digits = [k for k in range(a, e) if line[k:k + 1].isdigit()]
        if not digits:
            return None
        k = rng.choice(digits)
        by, name = rng.choice(WIDE)
        span = 2 if (len(by) == 2 and k + 1 < e and rng.random() < 0.5) else 1
        return "%s in place of %d byte(s) at column %d (%s field)" % (name, span, k + 1, kind), \
            line[:k] + by + line[k + span:]
    return changed_line(data, rng, job, change, "wide")


def record_kind(data, rng, job):
    """A record kind in lower case, or moved one column to the right."""
    if job.delimited:
        return None

    def change(line, layout):
        kind = body(line)[:3].rstrip(b" ")
        if not kind or not kind.isalpha():
            return None
        if rng.random() < 0.5:
            return "kind %r in lower case" % kind.decode(), kind.lower() + line[len(kind):]
        moved = (b" " + kind).ljust(3)
        if len(moved) > 3:
            return "kind %r moved one column (the line one byte longer)" % kind.decode(), b" " + line
        return "kind %r moved one column" % kind.decode(), moved + line[3:]
    return changed_line(data, rng, job, change, "kind")


def mesh_domain(data, rng, job):
    """A mesh code outside its domain: a second-level digit 8 or 9, or a first level 0000 or 9999."""
    def change(line, layout):
        if job.delimited:
            if job.columns[0] != "census":
                return None
            a, e = 0, body(line).find(b",")
            if e < 8:
                return None
        else:
            codes = [f for f in layout.fields if f.kind == "code" and f.start + f.width <= len(body(line))
                     and body(line)[f.start:f.start + f.width].strip()]
            if not codes:
                return None
            f = rng.choice(codes)
            a = f.start + len(line[f.start:f.start + f.width]) - len(line[f.start:f.start + f.width].lstrip(b" "))
            e = f.start + f.width
        if rng.random() < 0.5 and e - a >= 6:
            k = a + rng.choice([4, 5])
            by = rng.choice([b"8", b"9"])
            return "second-level digit at column %d into %s" % (k + 1, by.decode()), line[:k] + by + line[k + 1:]
        by = rng.choice([b"0000", b"9999"])
        return "first level into %s" % by.decode(), line[:a] + by + line[a + 4:]
    return changed_line(data, rng, job, change, "domain")


def line_end_inside(data, rng, job):
    """A line end (CR LF, CR or LF) put inside a record line."""
    lines, _, candidates = record_lines(data, job)
    candidates = [i for i in candidates if len(body(lines[i].rstrip(b" \r\n"))) > 3]
    if not candidates:
        return None
    i = rng.choice(candidates)
    b = body(lines[i]).rstrip(b" ")
    k = rng.randrange(1, len(b))
    if not cp932_whole(b[:k]):
        k -= 1  # not between the two bytes of a character: an editor's line end stands between characters
    new = rng.choice([b"\r\n", b"\r", b"\n"])
    # Inside quotes a line end is part of the value (RFC 4180): a sound file of another value.
    verdict = "alike" if job.delimited and b[:k].count(b'"') % 2 else "damaged"
    lines[i] = lines[i][:k] + new + lines[i][k:]
    return "line %d: %r put after column %d" % (i + 1, new.decode(), k), b"".join(lines), "once", verdict


def line_end_taken(data, rng, job):
    """The line end between two record lines taken out."""
    lines, layouts, candidates = record_lines(data, job)
    pairs = [i for i in candidates if i + 1 < len(lines) and body(lines[i + 1]).strip() and end(lines[i])]
    if not pairs:
        return None
    i = rng.choice(pairs)
    joined_line = body(lines[i]) + lines[i + 1]
    # Damage where the joined line breaks its layout (a length limit passed, a field that no longer reads
    # as its kind; delimited: a column more) or where the file states its counts, one line fewer now. A
    # file of neither takes the second record as bytes after the first one's fields: a sound record, the
    # record after it gone, which nothing in the bytes tells.
    if job.delimited:
        verdict = judge_delimited(job, lines[i], joined_line)
    else:
        verdict = judge_line(layouts[i], lines[i], joined_line)
    network = job.source in NETWORK and stated_counts(lines, job)
    lines[i:i + 2] = [joined_line]
    if network or header_count_tells(lines, job):
        verdict = "damaged"
    return "lines %d and %d joined" % (i + 1, i + 2), b"".join(lines), "once", \
        "damaged" if verdict == "damaged" else "alike"


def stated_counts(lines, job):
    """The spans of the counts a file states: the header's line count (point, mesh, table files and the
    census file), the counts line's nodes, links, areas and area ledgers, a link's vertex count."""
    spans = []
    if job.source in NETWORK:
        if len(lines) > 1:
            spans += [(1, 8 * k, 8 * k + 8) for k in (1, 2, 3, 6)]
        spans += [(i, 45, 51) for i, l in enumerate(lines) if body(l)[:3] == b"L  " and len(body(l)) >= 51]
    elif lines and body(lines[0])[:1] == b"H" and len(body(lines[0])) >= 41:
        spans.append((0, 33, 41))
        if joined_table(job.layout):
            spans += [(0, s - 1, s - 1 + w) for s, w in JOINED_PARTS if len(body(lines[0])) >= s - 1 + w]
    return [(i, a, e) for i, a, e in spans if re.fullmatch(rb"\s*\d+", body(lines[i])[a:e])]


def counted_lines(lines):
    """The lines of a file as its readers count them: lines of nothing but padding and end marks (blanks,
    tabs, full-width blanks, 0x1A) after the last line of data are none."""
    n = len(lines)
    while n and not body(lines[n - 1]).replace(WIDE_BLANK, b"").strip(b" \t\x1a"):
        n -= 1
    return n


def header_count(lines, job):
    """The line count the header of a point, mesh or table file states (columns 34-41), or None where it
    states none (blank or 0)."""
    if job.source in NETWORK or not lines or body(lines[0])[:1] != b"H":
        return None
    figure = body(lines[0])[33:41]
    if not re.fullmatch(rb"\s*\d+\s*", figure) or not int(figure):
        return None
    return int(figure)


def header_count_tells(lines, job):
    """Whether the header's count tells the lines held from a sound file's: the layouts count the header
    line too, files made elsewhere may count the records alone, and both are sound."""
    stated = header_count(lines, job)
    return stated is not None and counted_lines(lines) not in (stated, stated + 1)


def count_changed(data, rng, job):
    """A count the file states, one more or one less. The header's count then reading as the file's
    records alone (one less than its lines) is a sound file of the same records."""
    lines = lines_of(data)
    spans = stated_counts(lines, job)
    if not spans:
        return None
    i, a, e = rng.choice(spans)
    old = int(lines[i][a:e])
    new = old + rng.choice([-1, 1]) if old else 1
    lines[i] = lines[i][:a] + str(new).encode().rjust(e - a) + lines[i][e:]
    verdict = "damaged"
    if (i, a, e) == (0, 33, 41) and job.source not in NETWORK:
        verdict = "damaged" if header_count_tells(lines, job) else "same"
    return "line %d columns %d-%d: %d -> %d" % (i + 1, a + 1, e, old, new), b"".join(lines), "once", verdict


def lines_moved(data, rng, job):
    """A record line repeated, two neighbouring lines of other kinds swapped, or a record line taken out of
    a file that states its counts (where it does not, a file of one record less is as sound as the other)."""
    lines, layouts, candidates = record_lines(data, job)
    if not candidates:
        return None
    kind = rng.choice(["repeated", "swapped", "removed"])
    kinds = [body(l)[:3] if layouts and layouts[i] is not None and layouts[i].fields[0].kind == "kind" else None
             for i, l in enumerate(lines)]
    if kind == "swapped":
        pairs = [i for i in range(len(lines) - 1) if body(lines[i + 1]).strip()
                 and (kinds[i] != kinds[i + 1] or (kinds[i] is None and not job.delimited))
                 and (layouts is None or layouts[i] is not None or layouts[i + 1] is not None)]
        # Two lines of the same single-line kind in the other order are a sound file of other ids.
        pairs = [i for i in pairs if not job.delimited and not (kinds[i] is None and kinds[i + 1] is None
                                                               and layouts[i] is VERTICES and layouts[i + 1] is VERTICES)]
        if not pairs:
            return None
        i = rng.choice(pairs)
        a, b = body(lines[i]) + end(lines[i + 1] or b"\r\n"), body(lines[i + 1]) + end(lines[i])
        if not end(lines[i + 1]):
            a = body(lines[i]) + b"\r\n"
            b = body(lines[i + 1]) + b""
            lines[i], lines[i + 1] = body(lines[i + 1]) + end(lines[i]), body(lines[i])
        else:
            lines[i], lines[i + 1] = lines[i + 1], lines[i]
        return "lines %d and %d swapped" % (i + 1, i + 2), b"".join(lines), "once", "damaged"
    i = rng.choice(candidates)
    if kind == "repeated":
        line = lines[i] if end(lines[i]) else lines[i] + b"\r\n"
        lines.insert(i, line)
        # A record repeated byte for byte is one record, told, whatever its kind.
        return "line %d repeated" % (i + 1), b"".join(lines), "once", "damaged"
    if not stated_counts(lines, job) or i == 0:
        return None
    del lines[i]
    # One line less than a header counting its own line is a file counting its records alone: sound.
    verdict = "damaged" if job.source in NETWORK or header_count_tells(lines, job) else "alike"
    return "line %d taken out" % (i + 1), b"".join(lines), "once", verdict


def quoted_values(data, rng, job):
    """Delimited: every value of some lines in quotes, a quote inside doubled (RFC 4180): the same values."""
    if not job.delimited:
        return None
    sep = b"\t" if job.source.endswith(".tsv") else b","
    lines = lines_of(data)
    out = []
    for i, l in enumerate(lines):
        values = split_delimited(l, sep)
        if i == 0 or values is None or not body(l).strip() or rng.random() < 0.5:
            out.append(l)
            continue
        out.append(sep.join(b'"' + v.replace(b'"', b'""') + b'"' for v in values) + end(l))
    if out == lines:
        return None
    return "values of some lines quoted", b"".join(out), "once", "same"


def column_count(data, rng, job):
    """Delimited: a column more (a separator inside a value, or a value after the last) or less (a value
    taken out with its separator)."""
    if not job.delimited:
        return None
    sep = b"\t" if job.source.endswith(".tsv") else b","

    def change(line, layout):
        b = body(line)
        how = rng.choice(["inside", "after", "less"])
        if how == "after":
            return "a value after the last", b + sep + rng.choice([b"", b"1", b"x"]) + end(line)
        if how == "less":
            values = b.split(sep)
            n = rng.randrange(len(values))
            return "value %d taken out" % (n + 1), sep.join(values[:n] + values[n + 1:]) + end(line)
        picked = pick_value(line, job, rng)
        if picked is None or picked[2] - picked[1] < 2:
            return None
        k = rng.randrange(picked[1] + 1, picked[2])
        if not cp932_whole(b[:k]):
            k -= 1
        return "a separator put before column %d (%s value)" % (k + 1, picked[0]), line[:k] + sep + line[k:]
    return changed_line(data, rng, job, change, "columns")


def number_too_wide(data, rng, job):
    """Delimited: a number widened past its layout's width (digits put before it)."""
    if not job.delimited:
        return None

    def change(line, layout):
        picked = pick_value(line, job, rng, ("number",))
        if picked is None:
            return None
        _, a, e = picked
        return "nine digits put before the number at column %d" % (a + 1), line[:a] + b"9" * 9 + line[a:]
    return changed_line(data, rng, job, change, "wide number")

def bytes_removed(data, rng, job):
    """Bytes taken out of a record as a copy loses them: a digit of a number, blanks inside it (a text's
    padding, up to 21), half a double-byte character, or a whole field (fixed columns: one of its layout's
    fields; delimited: a value with its separator)."""
    def change(line, layout):
        b = body(line)
        how = rng.choice(["digit", "blanks", "half", "field"])
        if how == "digit":
            digits = [k for k in range(len(b)) if b[k:k + 1].isdigit()]
            if not digits:
                return None
            k = rng.choice(digits)
            return "the digit at column %d taken out" % (k + 1), line[:k] + line[k + 1:]
        if how == "blanks":
            inner = len(b.rstrip(b" \t"))
            runs = [m.span() for m in re.finditer(rb" +", b[:inner])]
            if not runs:
                return None
            a, e = rng.choice(runs)
            n = rng.randint(1, min(21, e - a))
            return "%d blank(s) at column %d taken out" % (n, a + 1), line[:a] + line[a + n:]
        if how == "half":
            starts, k = [], 0
            while k < len(b):
                c = b[k]
                if 0x81 <= c <= 0x9f or 0xe0 <= c <= 0xfc:
                    starts.append(k)
                    k += 2
                else:
                    k += 1
            if not starts:
                return None
            k = rng.choice(starts) + rng.randrange(2)
            return "half a double-byte character at column %d taken out" % (k + 1), line[:k] + line[k + 1:]
        if job.delimited:
            picked = pick_value(line, job, rng)
            if picked is None:
                return None
            _, a, e = picked
            return "the value at column %d taken out with its separator" % (a + 1), line[:a] + line[e + 1:]
        picked = pick_field(line, layout, rng)
        if picked is None or picked[0].kind == "kind":
            return None
        f, a, e = picked
        return "the %s field at column %d taken out" % (f.kind, a + 1), line[:a] + line[e:]
    return changed_line(data, rng, job, change, "removed")


def records_repeated(data, rng, job):
    """A record repeated byte for byte (written once and told), or repeated with one digit changed (two
    records: damage where an id names them)."""
    lines, layouts, candidates = record_lines(data, job)
    if not candidates:
        return None
    i = rng.choice(candidates)
    line = lines[i] if end(lines[i]) else lines[i] + b"\r\n"
    if rng.random() < 0.5:
        lines.insert(i + 1, line)
        return "line %d repeated byte for byte" % (i + 1), b"".join(lines), "once", "damaged"
    digits = [k for k in range(len(body(line))) if body(line)[k:k + 1].isdigit()]
    if not digits:
        return None
    k = rng.choice(digits)
    other = line[:k] + (b"1" if line[k:k + 1] != b"1" else b"2") + line[k + 1:]
    lines.insert(i + 1, other)
    # A digit of a mesh record's code (columns 6-14; a census line's first value) makes another cell, which
    # a sound file may hold: the file then states one line fewer than it has, as a file counting its
    # records alone does.
    in_code = k < body(line).find(b",") if job.source == "census.csv" else 5 <= k < 14
    keyed = job.source in NETWORK or (job.name.startswith("mesh") and not in_code)
    return "line %d repeated with column %d changed" % (i + 1, k + 1), b"".join(lines), "once", \
        "damaged" if keyed else "alike"


def spreadsheet_saved(data, rng, job):
    """Delimited: what a spreadsheet's save does to values: a text's opening quote lost (its closing one
    kept), a code's leading zero lost, a whole number written with ".00" (the same value) or ".50"."""
    if not job.delimited:
        return None
    sep = b"\t" if job.source.endswith(".tsv") else b","

    chosen = []

    def change(line, layout):
        how = rng.choice(["quote", "zero", "point", "half"])
        chosen.append(how)
        if how == "quote":
            picked = pick_value(line, job, rng, ("text",))
            if picked is None:
                return None
            _, a, e = picked
            return "the opening quote of the text at column %d lost" % (a + 1), line[:e] + b'"' + line[e:]
        picked = pick_value(line, job, rng, ("number", "code"))
        if picked is None:
            return None
        kind, a, e = picked
        v = line[a:e]
        if how == "zero":
            if not re.fullmatch(rb"0\d+", v):
                return None
            return "the leading zero of the %s at column %d lost" % (kind, a + 1), line[:a] + v[1:] + line[e:]
        if kind != "number" or not re.fullmatch(rb"-?\d+", v):
            return None
        tail = b".00" if how == "point" else b".50"
        return "%s written after the number at column %d" % (tail.decode(), a + 1), line[:e] + tail + line[e:]
    made = changed_line(data, rng, job, change, "spreadsheet")
    # A quote inside an unquoted value is damage, whatever the value read with it would be.
    if made is not None and chosen[-1] == "quote":
        made = made[:3] + ("damaged",)
    return made


def tails(data, rng, job):
    """Empty lines after the last record, with the blanks after every line's last field trimmed or not:
    the undamaged file as an editor leaves it."""
    lines = lines_of(data)
    out = [body(l).rstrip(b" \t") + end(l) for l in lines] if rng.random() < 0.5 else list(lines)
    n = rng.choice([1, 2, 1000])
    tail = b"\r\n" * n
    if not data.endswith((b"\r", b"\n")):
        tail = b"\r\n" + tail
    return "%d empty line(s) after the last record%s" % (n, ", blanks trimmed" if out != lines else ""), \
        b"".join(out) + tail, "once"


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
    # Shape families: the layout decides whether their input is the undamaged one, cannot be told from a
    # sound one, or is damaged (record shapes above).
    "byte shift": ("shape", byte_shift),
    "wide character": ("shape", wide_character),
    "record kind": ("shape", record_kind),
    "line end inside": ("shape", line_end_inside),
    "line end taken": ("shape", line_end_taken),
    "lines moved": ("shape", lines_moved),
    "count": ("shape", count_changed),
    "mesh domain": ("shape", mesh_domain),
    "quoted": ("shape", quoted_values),
    "columns": ("shape", column_count),
    "number too wide": ("shape", number_too_wide),
    "bytes removed": ("shape", bytes_removed),
    "repeated": ("shape", records_repeated),
    "spreadsheet": ("shape", spreadsheet_saved),
    "tails": ("sound", tails),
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
    return problems, joined(job, feats)


LINK_KEY = re.compile(r"^\s*LinkKey \(Integer\) = (\S+)$", re.M)


def joined(job, feats):
    """The features as the user reads them: where a job splits a record's attributes into tables joined by
    `LinkKey` (the number of the written point), each point with its rows of the other tables and no key.
    The key is no value of the record: a record left out renumbers the ones after it, with every point still
    joined to its own rows."""
    first = feats.get(job.outputs[0].name)
    others = [o.name for o in job.outputs[1:] if feats.get(o.name) is not None]
    if first is None or not others or not any(LINK_KEY.search(f) for f in first):
        return feats
    rows = {}
    for name in others:
        for f in feats[name]:
            m = LINK_KEY.search(f)
            rows.setdefault(m.group(1) if m else None, []).append(LINK_KEY.sub("", f).strip("\n"))
    out = dict(feats)
    points = []
    for f in first:
        m = LINK_KEY.search(f)
        mine = rows.pop(m.group(1), []) if m else []
        points.append("\n".join([LINK_KEY.sub("", f).strip("\n")] + mine).replace("\n\n", "\n"))
    out[job.outputs[0].name] = points
    # Rows joined to no point stand on their own, so that they are held against the undamaged ones too.
    for name in others:
        out[name] = ["\n".join(r) for key, r in sorted(rows.items(), key=lambda kv: str(kv[0]))]
        break
    for name in others[1:]:
        out[name] = []
    return out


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
        if extra and job.ledger_title:
            # A row whose ledger row the file lost keeps its own values without the ledger's title: the
            # title left out, which the job must tell, not a value made up.
            title = re.compile(r"^(\s*%s \(String\) = ).*$" % re.escape(job.ledger_title), re.M)
            untitled = collections.Counter(title.sub(r"\1(null)", f) for f in want)
            lost = collections.Counter({f: n for f, n in extra.items() if f in untitled})
            if lost:
                left_out = True
                extra -= lost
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
    def __init__(self, outcome, reported=None, boxes=(), text="", answered=0):
        self.outcome, self.reported, self.boxes, self.text = outcome, reported, list(boxes), text
        # A question beyond those the command answers gets No: a job that ends then ends as the user chose
        # (a file without its ledger records: whether to go on without attributes), told by the question.
        self.declined = sum(1 for b in self.boxes if "か？" in b) > answered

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
        return Result("success" if "result: success" in out else "failure", int(m.group(1)) if m else None, boxes,
                      answered=cmd.count("--answer"))
    m = re.search(r"status (\d+) total (-?\d+) made (-?\d+)", out)
    if not m or p.returncode == 125:
        return Result("crash", text=text.decode("utf-8", "replace")[-600:])
    # The library driver's boxes go to its error output.
    boxes = [l for l in p.stderr.decode("utf-8", "replace").splitlines() if l.strip()]
    # Status 0 with no polygon made writes nothing and leaves an earlier output as it was: the job's
    # caller tells that there was nothing to make, as for a refusal.
    made = int(m.group(3))
    return Result("success" if int(m.group(1)) == 0 and made > 0 else "failure", made, boxes)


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
                                                    "output lost", "known", "work files", "alike", "silent"))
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
        detail, data, how = made[:3]
        if cls == "shape":
            # The layout's verdict: the undamaged output, not to be told, or damage.
            verdict = made[3]
            if verdict == "alike":
                row["alike"] += 1
                continue
            cls = "sound" if verdict == "same" else "damaged"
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
                # Damage that changed nothing and was not told: counted, not a finding (the oracle is the
                # values a user gets).
                if not findings and not left_out and not r.notices(usual) and FAMILIES[family][0] == "shape":
                    row["silent"] += 1
                    if a.silent:
                        print("  silent: %s, %s (%s)" % (job.name, family, detail), file=sys.stderr, flush=True)
            extra = set(os.listdir(out_dir)) - set(earlier)
            if extra:
                found.append(("output lost", "left behind: %s" % sorted(extra)))
        else:
            row["refused"] += 1
            if cls == "sound":
                found.append(("notice", "refused: " + " / ".join(r.notices(usual))[:300]))
            elif cls == "damaged" and not r.notices(usual) and not r.declined:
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
    ap.add_argument("--silent", action="store_true",
                    help="print a line for each damaged input that succeeded with the undamaged output untold")
    ap.add_argument("--families", help="only these families (comma-separated names as in the table)")
    ap.add_argument("--part", default="0/1", help="K/N: every N-th job of the list from the K-th (from 0)")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    try:
        part, parts = (int(n) for n in a.part.split("/"))
    except ValueError:
        part, parts = -1, 0
    if not 0 <= part < parts:
        ap.error("--part takes K/N with 0 <= K < N, not %s" % a.part)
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
    line = "%-20s %7s %8s %8s %6s %5s %8s %12s %6s %11s %6s %6s"
    words = a.jobs.split(",") if a.jobs else None
    results, errors = {}, []
    try:
        names = [j.name for j in jobs(build, "") if not words or any(w in j.name for w in words)]
        names = names[part:][::parts]
        workers = max(1, min(a.workers, len(names)))
        # A time budget is shared out among the jobs.
        budget = None if a.seconds is None else a.seconds * workers / max(len(names), 1)
        queue = list(names)
        lock = threading.Lock()
        print(line % ("job", "inputs", "success", "refused", "crash", "hang", "bad end", "output lost",
                      "known", "work files", "alike", "silent"), flush=True)

        def work(k):
            worker_base = os.path.join(base, "w%d" % k)
            program = prepare_worker(worker_base, build)
            by_name = {j.name: j for j in jobs(build, program)}
            for j in by_name.values():
                j.edges = field_edges(program, j.layout)
                j.program = program
                if j.delimited:
                    j.columns = delimited_layout(j, program)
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
