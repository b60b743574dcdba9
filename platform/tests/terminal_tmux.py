"""Runs a program under the terminal presenter in a tmux server of its own and
reads back what a person would see: the text, the colours of every cell, the
cursor, the terminal's settings before and after, the exit status.

    with Pane([bin_path("keyview")]) as pane:
        pane.wait_for_text("Press keys")
        pane.send("F1")
        pane.wait_for_text("getch 0 59")

The program runs inside `sh -c`, which is not interactive and so does not put
the terminal right itself: what `stty -g` says after the program is what the
program left.
"""

import atexit
import os
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest
from typing import NamedTuple

# ANSI colour number to PC colour number.
ANSI_TO_PC = {a: p for p, a in enumerate([0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15])}

# How long to wait for a screen to appear before a test gives up: a safety net
# for a slow machine (a sanitizer build), never a measure of speed.
PATIENCE = 30.0
# How long the pane may still take to show what an ended program wrote.
SETTLE = 2.0


def bin_path(name):
    return os.path.join(os.environ["PC_BIN"], name)


def probe_path():
    return os.environ["PC_PROBE"]


def require_tmux(test):
    if not shutil.which("tmux"):
        test.skipTest("tmux is not installed")


class Cell(NamedTuple):
    char: str
    fg: object   # PC colour number, or None for the terminal's default
    bg: object
    bold: bool


def parse_capture(text):
    """Rows of Cells from `tmux capture-pane -p -e -N`. tmux writes an SGR only
    where the colours change, and the state runs on from one line into the next."""
    fg, bg, bold = None, None, False
    rows = []
    for line in text.split("\n"):
        row = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b" and line[i + 1:i + 2] == "[":
                end = i + 2
                while end < len(line) and not ("@" <= line[end] <= "~"):
                    end += 1
                if line[end:end + 1] == "m":
                    fg, bg, bold = apply_sgr(line[i + 2:end], fg, bg, bold)
                i = end + 1
                continue
            row.append(Cell(line[i], fg, bg, bold))
            i += 1
        rows.append(row)
    return rows


# The SGR codes that set a colour, by their tens: which of (fg, bg) they set
# and the PC colour of their first code (30, 40, 90, 100).
COLOUR_CODES = {3: (0, 0), 4: (1, 0), 9: (0, 8), 10: (1, 8)}


def apply_sgr(params, fg, bg, bold):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    colours = [fg, bg]
    i = 0
    while i < len(codes):
        c = codes[i]
        layer, first = COLOUR_CODES.get(c // 10, (None, 0))
        if c == 0:
            colours, bold = [None, None], False
        elif c in (1, 22):
            bold = c == 1
        elif layer is None:
            pass
        elif c % 10 < 8:
            colours[layer] = ANSI_TO_PC[first + c % 10]
        elif first == 0 and c % 10 == 9:
            colours[layer] = None
        elif first == 0 and i + 2 < len(codes) and codes[i + 1] == 5:   # 38;5;n or 48;5;n
            colours[layer] = ANSI_TO_PC.get(codes[i + 2])
            i += 2
        i += 1
    return colours[0], colours[1], bold


class Pane:
    """One program in a fresh 80 x 25 (or other) tmux pane. Its tmux server
    and folder go away with close(), at the latest when the test process
    exits; and the server ends by itself once the test process is gone, even
    killed."""

    _count = 0
    _open = set()

    def __init__(self, argv, term="tmux-256color", size=(80, 25), env=None, unset=()):
        Pane._count += 1
        self.server = f"pcterm-{os.getpid()}-{Pane._count}"
        self.dir = tempfile.mkdtemp(prefix="pcterm-")
        Pane._open.add(self)
        try:
            self._start(argv, term, size, env, unset)
        except BaseException:
            self.close()
            raise

    def _start(self, argv, term, size, env, unset):
        variables = {"PC_BACKEND": "terminal", **({"TERM": term} if term else {}), **(env or {})}
        command = ["env"] + [f"-u{name}" for name in unset] + [f"{k}={v}" for k, v in variables.items()]
        command += list(argv)
        d = shlex.quote(self.dir)
        # Ctrl+C goes to the whole foreground group: the shell must outlive it.
        # The pane stays after the program, to be read, while the test runs.
        script = (f"trap : INT; ulimit -c 0; stty -g > {d}/before; {shlex.join(command)} 2> {d}/stderr; echo $? > {d}/status.new; "
                  f"mv {d}/status.new {d}/status; stty -g > {d}/after; "
                  f"while kill -0 {os.getpid()} 2>/dev/null; do sleep 1; done")
        self.tmux("new-session", "-d", "-s", "t", "-x", str(size[0]), "-y", str(size[1]),
                  shlex.join(["sh", "-c", script]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        Pane._open.discard(self)
        subprocess.run(["tmux", "-L", self.server, "kill-server"], capture_output=True)
        socket = os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}", self.server)
        if os.path.exists(socket):
            os.unlink(socket)   # tmux leaves it behind
        shutil.rmtree(self.dir, ignore_errors=True)

    def tmux(self, *args):
        done = subprocess.run(["tmux", "-L", self.server, "-f", "/dev/null", *args],
                              capture_output=True, text=True, check=True)
        return done.stdout

    # --- what the pane shows

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "t").split("\n")

    def screen(self):
        return "\n".join(self.text())

    def cells(self):
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "t"))

    def flags(self):
        names = ("cursor_x", "cursor_y", "cursor_flag", "alternate_on", "keypad_cursor_flag", "pane_width", "pane_height")
        values = self.tmux("display", "-p", "-t", "t", " ".join(f"#{{{n}}}" for n in names)).split()
        return dict(zip(names, map(int, values)))

    def wait_for(self, ready, what):
        """Waits until ready() holds. Once the program has ended (a missing
        one at once) the pane changes no more: the wait gives up a moment
        later instead of at the end of PATIENCE, so that a broken build fails
        quickly, well inside ctest's time limit, whose kill would leave the
        pane's folder behind."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            ended = self.ended()
            if ready():
                return
            if ended:
                deadline = min(deadline, time.monotonic() + SETTLE)
            time.sleep(0.05)
        raise AssertionError(f"waited in vain for {what}; the pane shows:\n{self.screen()}\nstderr: {self.stderr()}")

    def ended(self):
        """The program has ended and the pane's shell has noted all it does after it."""
        return os.path.exists(os.path.join(self.dir, "status")) and self._read("after").endswith("\n")

    def wait_for_text(self, text):
        self.wait_for(lambda: text in self.screen(), repr(text))

    def last_line(self):
        lines = [line for line in self.text() if line.strip()]
        return lines[-1] if lines else ""

    # --- keys and signals

    def send(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "t", *(["-l"] if literal else []), *keys)

    def program_pid(self):
        """The program: the one child of the pane's shell."""
        shell = int(self.tmux("display", "-p", "-t", "t", "#{pane_pid}").strip())
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[1]) == shell:
                    return int(entry)
        raise AssertionError("the program is not running")

    def kill(self, sig):
        os.kill(self.program_pid(), sig)

    # --- what the program left

    def status(self):
        self.wait_for(self.ended, "the program to end and stty after it")
        return int(self._read("status"))

    def stty_before(self):
        return self._read("before")

    def stty_after(self):
        return self._read("after")

    def stderr(self):
        return self._read("stderr")

    def _read(self, name):
        try:
            with open(os.path.join(self.dir, name)) as f:
                return f.read()
        except OSError:
            return ""


@atexit.register
def _close_panes():
    for pane in list(Pane._open):
        pane.close()


class TerminalTest(unittest.TestCase):
    """A test case with a pane per run and the checks of a terminal put back."""

    def setUp(self):
        require_tmux(self)

    def run_pane(self, argv, **kwargs):
        pane = Pane(argv, **kwargs)
        self.addCleanup(pane.close)
        return pane

    def assertRestored(self, pane):
        """The terminal as the program found it: settings, cursor, screen, keypad."""
        pane.status()
        self.assertEqual(pane.stty_after(), pane.stty_before(), "stty -g differs after the program")
        flags = pane.flags()
        self.assertEqual((flags["alternate_on"], flags["cursor_flag"], flags["keypad_cursor_flag"]), (0, 1, 0),
                         f"pane flags after the program: {flags}")


def wakeups(pid):
    """Times the process has gone to sleep of its own accord so far."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no voluntary_ctxt_switches in /proc")


def sanitized(path):
    """Whether the binary was built with AddressSanitizer, which reports a crash itself."""
    with open(path, "rb") as f:
        return b"__asan_init" in f.read()


__all__ = ["Pane", "TerminalTest", "Cell", "parse_capture", "bin_path", "probe_path", "wakeups", "sanitized"]
