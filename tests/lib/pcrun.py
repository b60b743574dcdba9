"""Runs the suite's programs as processes and reads what they left behind.

A scenario test calls run() with a key script; the program runs under the
headless presenter (or any other named by `env`), and the result gives its
exit status, its output, its screen dumps (JSON and PNG) and its tone log.

    result = pcrun.run("resline", keys="x 4 Enter")
    screen = result.dump()            # the final dump
    screen.row(11)                    # text of row 11, 80 characters
    screen.attr(23, 11)               # attribute of column 23, row 11
    image = result.png("graph")       # Image: width, height, rows, palette

Everything here is standard library only: the PNG reader handles the indexed
images the presenters write (8-bit or fewer bits per pixel, filters 0 to 4).
"""

import json
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import weakref
import zlib

__all__ = [
    "run", "write_files", "Result", "Screen", "Image", "Font", "read_png", "load_psf", "snaps_at",
    "first_difference", "describe_difference", "ScreenAssertions", "FONT_DIR",
]

FONT_DIR = os.environ.get("PC_FONT_DIR", "/usr/share/console-cyrillic")


def bin_dir():
    """The folder of the built programs: $PC_BIN."""
    path = os.environ.get("PC_BIN")
    if not path:
        raise RuntimeError("PC_BIN is not set: run the scenario tests through ctest")
    return path


def snaps_at(times_ms, names):
    """Key script tokens that take the dump names[i] at times_ms[i], counted in
    virtual milliseconds from the key before them. The times must not decrease;
    the waits of the script add up, so each wait is the step from the time
    before."""
    tokens = []
    now = 0
    for at, name in zip(times_ms, names, strict=True):
        if at < now:
            raise ValueError("snap times must not decrease")
        tokens.append(f"wait:{at - now} snap:{name}")
        now = at
    return " ".join(tokens)


def write_files(folder, files):
    """Writes `files` ({name: str or bytes}) into `folder`, making the folders they need."""
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(content.encode() if isinstance(content, str) else content)


def run(program, keys="", args=(), env=None, files=None, cwd=None, stdin=None, sound_log=False, timeout=60,
        as_nobody=False):
    """Runs $PC_BIN/program with the key script `keys`.

    The presenter is headless unless `env` names another through PC_BACKEND;
    `env` entries override the environment, and a value of None removes the
    variable. The program runs in `cwd`, or in a fresh folder when it is None;
    `files` ({name: str or bytes}) are written there first. `stdin` (str or
    bytes) is the program's standard input.
    With `sound_log`, PC_SOUND_LOG is set and Result.tones() reads it.
    With `as_nobody`, when the tests run as root, the program runs as the
    user nobody, for whom file permissions hold, and still writes its dumps.
    """
    work = tempfile.mkdtemp(prefix=f"pcrun-{os.path.basename(program)}-")
    try:
        done, dump_dir, cwd, tone_log = _run_in(work, program, keys, args, env, files, cwd, stdin, sound_log, timeout,
                                                as_nobody)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)   # a failed run leaves nothing behind
        raise
    return Result(program, keys, done, work, dump_dir, cwd, tone_log)


def _run_in(work, program, keys, args, env, files, cwd, stdin, sound_log, timeout, as_nobody):
    """run() inside its temporary folder `work`."""
    dump_dir = os.path.join(work, "dumps")
    os.makedirs(dump_dir)
    if cwd is None:
        cwd = os.path.join(work, "cwd")
        os.makedirs(cwd)
    write_files(cwd, files or {})

    environment = dict(os.environ)
    environment.update({"PC_BACKEND": "headless", "PC_KEYS": keys, "PC_DUMP_DIR": dump_dir})
    environment.pop("PC_KEYS_FILE", None)
    tone_log = os.path.join(work, "tones.log") if sound_log else None
    if tone_log:
        environment["PC_SOUND_LOG"] = tone_log
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value

    if isinstance(stdin, str):
        stdin = stdin.encode()
    command = [os.path.join(bin_dir(), program), *args]
    if not os.path.exists(command[0]):
        raise AssertionError(f"{command[0]} is not there: is it built?")
    if as_nobody and os.geteuid() == 0:
        command = _as_nobody(command)
        os.chmod(work, 0o711)
        os.chmod(dump_dir, 0o777)
    try:
        done = subprocess.run(command, cwd=cwd, env=environment, timeout=timeout,
                              input=stdin if stdin is not None else b"",
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except subprocess.TimeoutExpired as expired:
        raise AssertionError(f"{program} did not end within {timeout} s (keys: {keys!r})") from expired
    return done, dump_dir, cwd, tone_log


def _as_nobody(command):
    setpriv = shutil.which("setpriv")
    if not setpriv:
        raise unittest.SkipTest("running as root without setpriv")
    return [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", *command]


class Result:
    """What a run left: status, output, dumps, files and tone log. The run's
    temporary folder goes away with this object."""

    def __init__(self, program, keys, done, work, dump_dir, cwd, tone_log):
        self.program = program
        self.keys = keys
        self.status = done.returncode
        self.stdout_bytes = done.stdout
        self.stderr_bytes = done.stderr
        self.stdout = done.stdout.decode("utf-8", "replace")
        self.stderr = done.stderr.decode("utf-8", "replace")
        self.dump_dir = dump_dir
        self.cwd = cwd
        self._tone_log = tone_log
        self._screens = {}
        weakref.finalize(self, shutil.rmtree, work, True)   # also at the interpreter's exit

    def dump_names(self):
        """Names of the dumps written, in the order they were written."""
        paths = [p for p in os.listdir(self.dump_dir) if p.endswith(".json")]
        paths.sort(key=lambda p: os.stat(os.path.join(self.dump_dir, p)).st_mtime_ns)
        return [p[:-5] for p in paths]

    def has_dump(self, name="final"):
        return os.path.exists(os.path.join(self.dump_dir, name + ".json"))

    def dump(self, name="final"):
        """The dump `name` as a Screen."""
        if name not in self._screens:
            path = os.path.join(self.dump_dir, name + ".json")
            if not os.path.exists(path):
                raise AssertionError(f"no dump {name!r}; dumps: {self.dump_names()}\n{self.context()}")
            with open(path, encoding="utf-8") as file:
                self._screens[name] = Screen(json.load(file), name)
        return self._screens[name]

    def png(self, name="final"):
        """The picture of dump `name` as an Image."""
        return read_png(os.path.join(self.dump_dir, name + ".png"))

    def read_file(self, name, binary=False):
        """A file the program left in its working folder."""
        with open(os.path.join(self.cwd, name), "rb") as file:
            data = file.read()
        return data if binary else data.decode("cp866")

    def tones(self):
        """The tone log as (virtual ms, hertz) pairs."""
        if not self._tone_log or not os.path.exists(self._tone_log):
            return []
        with open(self._tone_log) as file:
            return [tuple(int(v) for v in line.split()) for line in file if line.strip()]

    def pitches(self):
        """The hertz of each tone of the log in turn, silences left out."""
        return [hz for _, hz in self.tones() if hz]

    def notes(self):
        """(start ms, hertz, length ms) of each tone of the log that something
        after it ended, silences left out."""
        tones = self.tones()
        return [(at, hz, until - at) for (at, hz), (until, _) in zip(tones, tones[1:]) if hz]

    def context(self):
        """Status, output and the final screen, for failure messages."""
        parts = [f"{self.program}: status {self.status}, keys {self.keys[:300]!r}"]
        if self.stderr.strip():
            parts.append("stderr:\n" + self.stderr.rstrip()[-2000:])
        if self.stdout.strip():
            parts.append("stdout:\n" + self.stdout.rstrip()[-2000:])
        if self.has_dump():
            parts.append(str(self.dump()))
        return "\n".join(parts)


class Screen:
    """A dump of the screen. Columns and rows count from 1."""

    def __init__(self, data, name="final"):
        self.name = name
        self.data = data
        self.mode = data["mode"]
        self.rows = data["rows"]
        self.lines = data["text"]
        self.attrs = [bytes.fromhex(a) for a in data["attrs"]]
        self.current_attr = data["attr"]
        self.palette = [tuple(c) for c in data.get("palette", [])]

    @property
    def cursor(self):
        """(column, row) of the cursor."""
        return tuple(self.data["cursor"])

    def row(self, row):
        """The 80 characters of `row`."""
        return self.lines[row - 1]

    def text(self, column, row, length):
        """`length` characters from (column, row)."""
        return self.row(row)[column - 1:column - 1 + length]

    def attr(self, column, row):
        """The attribute byte of the cell (column, row)."""
        return self.attrs[row - 1][column - 1]

    def fg(self, column, row):
        return self.attr(column, row) & 0x0F

    def bg(self, column, row):
        return self.attr(column, row) >> 4

    def row_attrs(self, row, first=1, last=80):
        """The attributes of columns first..last of `row`."""
        return list(self.attrs[row - 1][first - 1:last])

    def find(self, text):
        """(column, row) of the first place `text` stands, or None."""
        for number, line in enumerate(self.lines, 1):
            at = line.find(text)
            if at >= 0:
                return at + 1, number
        return None

    def blank(self, row):
        return self.row(row).strip() == ""

    def __contains__(self, text):
        return self.find(text) is not None

    def __str__(self):
        ruler = "    " + "".join(str(c // 10 % 10) if c % 10 == 0 else " " for c in range(1, 81))
        lines = [f"screen {self.name!r} ({self.mode}, cursor {self.cursor}, attr {self.current_attr:#04x}):", ruler]
        lines += [f"{n:2d} |{line}|" for n, line in enumerate(self.lines, 1)]
        return "\n".join(lines)


class Image:
    """An indexed picture: rows[y][x] is a colour number, palette[n] an RGB triple."""

    def __init__(self, width, height, rows, palette):
        self.width = width
        self.height = height
        self.rows = rows
        self.palette = palette

    def __iter__(self):   # width, height, rows, palette = image
        return iter((self.width, self.height, self.rows, self.palette))

    def pixel(self, x, y):
        return self.rows[y][x]

    def points(self, colour, box=None):
        """All (x, y) of `colour`, within box (left, top, right, bottom) if given."""
        left, top, right, bottom = box or (0, 0, self.width - 1, self.height - 1)
        return [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)
                if self.rows[y][x] == colour]

    def text_difference(self, x, y, text, colour, font, background=None):
        """Compares the pixels of `text` drawn in `font` with its top-left
        corner at (x, y): set glyph bits must show `colour`; with `background`
        given, clear bits must show it (leave it None where other drawings
        cross the text). Returns None, or a text naming the first differing
        pixel."""
        for index, byte in enumerate(text.encode("cp866")):
            for row in range(font.height):
                bits = font.glyph(byte)[row]
                for column in range(8):
                    px, py = x + 8 * index + column, y + row
                    actual = self.rows[py][px]
                    if bits & (0x80 >> column):
                        expected = colour
                    elif background is not None:
                        expected = background
                    else:
                        continue
                    if actual != expected:
                        return (f"text {text!r} at ({x},{y}): pixel ({px},{py}) of character "
                                f"{chr(byte) if byte < 128 else byte!r} is {actual}, expected {expected}")
        return None


def read_png(path):
    """Reads an indexed PNG (colour type 3, 1 to 8 bits per pixel) or an 8-bit
    greyscale one, with filters 0 to 4 and no interlace."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    header = None
    palette = []
    compressed = bytearray()
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"PLTE":
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk), 3)]
        elif kind == b"IDAT":
            compressed += chunk
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if colour_type not in (0, 3) or depth not in (1, 2, 4, 8) or interlace:
        raise ValueError(f"{path}: colour type {colour_type}, depth {depth}, interlace {interlace} not read here")
    raw = zlib.decompress(bytes(compressed))
    stride = (width * depth + 7) // 8
    bpp = max(1, depth // 8)
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        _unfilter(kind, line, previous, bpp)
        rows.append(_unpack(line, width, depth))
        previous = line
    return Image(width, height, rows, palette)


def _unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 0:
            continue
        if kind == 1:
            add = left
        elif kind == 2:
            add = up
        elif kind == 3:
            add = (left + up) // 2
        elif kind == 4:
            upper_left = previous[i - bpp] if i >= bpp else 0
            p = left + up - upper_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
            add = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
        else:
            raise ValueError(f"PNG filter type {kind}")
        line[i] = (line[i] + add) & 0xFF


def _unpack(line, width, depth):
    if depth == 8:
        return list(line[:width])
    per_byte = 8 // depth
    mask = (1 << depth) - 1
    return [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask for x in range(width)]


class Font:
    """A PSF console font: glyph(code) is the list of its rows, bit 7 leftmost."""

    def __init__(self, height, glyphs):
        self.height = height
        self._glyphs = glyphs

    def glyph(self, code):
        return self._glyphs[code]


def load_psf(name="866_8x8.psf"):
    """Reads a PSF1 or PSF2 font of 8-pixel-wide glyphs from FONT_DIR (or a path)."""
    path = name if os.path.isabs(name) else os.path.join(FONT_DIR, name)
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"\x36\x04":                   # PSF1: magic, mode, glyph height
        height, start, count = data[3], 4, 512 if data[2] & 1 else 256
    elif data[:4] == b"\x72\xb5\x4a\x86":         # PSF2: its header gives the layout
        start, _, count, size, height, width = struct.unpack("<IIIIII", data[8:32])
        if width != 8 or size != height:
            raise ValueError(f"{path}: glyphs are not 8 pixels wide")
    else:
        raise ValueError(f"{path}: not a PSF font")
    glyphs = [list(data[start + g * height:start + (g + 1) * height]) for g in range(count)]
    return Font(height, glyphs)


def first_difference(expected, actual):
    """The first place two sequences of rows (strings or lists) differ, as
    (row index, column index, expected item, actual item), or None. A missing
    row or item shows as None."""
    for y in range(max(len(expected), len(actual))):
        want = expected[y] if y < len(expected) else None
        got = actual[y] if y < len(actual) else None
        if want == got:
            continue
        if want is None or got is None:
            return y, 0, want, got
        for x in range(max(len(want), len(got))):
            a = want[x] if x < len(want) else None
            b = got[x] if x < len(got) else None
            if a != b:
                return y, x, a, b
    return None


def describe_difference(expected, actual, what="rows"):
    """A text naming the first difference of two row sequences (1-based), or None."""
    found = first_difference(expected, actual)
    if found is None:
        return None
    y, x, want, got = found
    return f"{what} differ first at row {y + 1}, column {x + 1}: expected {want!r}, got {got!r}"


class ScreenAssertions:
    """Mix into a unittest.TestCase: assertions that print the screen when they fail."""

    def assertStatus(self, result, status):
        self.assertEqual(result.status, status, f"exit status\n{result.context()}")

    def assertText(self, screen, column, row, text):
        """`text` stands at (column, row)."""
        got = screen.text(column, row, len(text))
        self.assertEqual(got, text, f"text at column {column}, row {row}\n{screen}")

    def assertRow(self, screen, row, text):
        """Row `row` reads `text`, padded with blanks to 80 columns."""
        self.assertEqual(screen.row(row), text.ljust(80), f"row {row}\n{screen}")

    def assertRows(self, screen, first, texts):
        """Rows first, first + 1, ... read `texts`, each padded to 80 columns."""
        want = [t.ljust(80) for t in texts]
        got = [screen.row(first + i) for i in range(len(texts))]
        message = describe_difference(want, got)
        if message:
            self.fail(f"{message} (counted from row {first})\n{screen}")

    def assertColours(self, screen, row, first, last, attr=None, fg=None):
        """Columns first..last of `row` have attribute `attr`, or foreground `fg`."""
        for column in range(first, last + 1):
            a = screen.attr(column, row)
            got, want = (a, attr) if attr is not None else (a & 0x0F, fg)
            if got != want:
                self.fail(f"column {column}, row {row}: {'attribute' if attr is not None else 'colour'} "
                          f"{got:#04x}, expected {want:#04x}\n{screen}")
