#!/usr/bin/env python3
"""The figures of bench/run: reads the benchmarks' JSON reports, measures the
programs as processes, and prints a table in which every figure stands beside
what it is measured against and its target; then the benchmarks' medians.

    measure.py BIN_DIR PLATFORM_JSON PROGRAMS_JSON

From the benchmarks (medians of repetitions):
- picture cost: extremap's F5 picture of each function / its floor, a plain
  loop making the picture's own evaluations of F in place (the range scan's
  points, then the 47 586 grid points, a byte each into a 640 x 480 buffer);
- terminal output of the terminal presenter's update against the UTF-8
  bytes of the characters it changes: one cell at the cursor, one away from
  it and a run of ten, in the screen's colours and in two that differ;
- the first tone after a silence that closed the audio device: the call that
  opens it again, SDL's dummy audio driver, then one buffer of 5 ms.

Measured on the programs as processes:
- idle processor use: utime + stime (/proc/PID/stat) over 10 s of waiting,
  resline at its menu, extremap at its key loop and the platform's probe in
  the timed key wait (wait_key with a limit of ten minutes), under the terminal
  presenter in a private tmux server and the window presenter on a private
  Xvfb (the terminal presenter shows extremap's graphics screen in a window,
  so it gets the display too); the window presenter also with a sound device
  to play on, SDL's dummy audio driver standing in for a sound card;
- terminal output: the bytes tmux receives from resline at its menu for a key
  that changes nothing, then for one changed cell (the echo of a typed digit);
- headless speed: virtual seconds of 30 resistor cycles of resline / the real
  seconds the run takes, the median of 11 runs;
- copyapp: a 200 MB file copied with /w against cp, appended with /a against
  cat a >> b: the time (median of 5), the bytes, the message and the status,
  and the peak resident size;
- a long input line: poscols reading a 40 MB line / a 10 MB line, time and
  peak resident size;
- start-up: exec to the first screen shown, that is to the moment the program
  settles into its wait for a key (seen in /proc/PID/syscall), or to its end
  for the presenters that end at the first wait, against exec to exit of
  bench_nothing, which loads the same shared libraries and does nothing; and
  bench_nothing against bench_nothing_cxx (the C++ library only), that
  against bench_nothing_libc (the C library only);
- memory: peak resident size, VmHWM of the live program, or for a whole run
  the rusage that bench_peak_rss reads;
- the first screen in a window: extremap under the terminal and the window
  presenter, exec to the first frame and the peak resident size then, against
  bench_sdl_floor, a bare SDL2 program presenting one 640 x 480 frame;
- idle processor use after a tone: the probe waiting for a key after a tone,
  once the speaker has closed its device, with SDL's dummy audio driver;
- plain output: dynplan and numarr on a pipe against bench_write_bytes, a C
  program writing the same bytes: processor time and write calls, through
  bench_run_piped, and both beyond their start-up floors.

Standard library only.
"""

import fcntl
import json
import os
import pty
import select
import shlex
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
from typing import NamedTuple

IDLE_S = 10.0          # how long a waiting program is watched
SETTLE_S = 0.3         # a wait this long, unchanged, is the program's wait for a key
PATIENCE_S = 30.0      # the longest wait for a program to reach its wait for a key
START_RUNS = 15        # start-ups measured per case; the median counts
SPEED_RUNS = 11        # headless runs timed; the median counts
CLOCK_TICK = os.sysconf("SC_CLK_TCK")
CYCLE_S = 7.85         # one resistor's cycle of resline in virtual time
REJECT_S = 0.03        # and the pause a reject adds
CYCLES = 30
MB = 1024 * 1024

# Syscalls a program waits in, on x86-64: poll, select, ppoll, pselect6, epoll_wait, epoll_pwait.
WAITING_SYSCALLS = {"7", "23", "271", "270", "232", "281"}


class Figure(NamedTuple):
    name: str
    measured: str
    against: str
    ratio: str
    target: str
    met: str


def plural(n, word):
    return f"{n} {word}" + ("" if n == 1 else "s")


def verdict(ok):
    return "yes" if ok else "**no**"


# --- the benchmarks' reports ------------------------------------------------

def benchmark_medians(path):
    """{benchmark name: (median real time in its unit, unit, counters)} of a
    JSON report with repetitions (or of plain runs, when there were none)."""
    with open(path) as f:
        report = json.load(f)
    medians = {}
    for run in report["benchmarks"]:
        name = run.get("run_name", run["name"])
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "iteration" and name in medians:
            continue
        medians[name] = (run["real_time"], run["time_unit"], run)
    return medians


def in_ms(entry):
    value, unit, _ = entry
    return value * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]


def picture_figures(programs):
    """The F5 picture of each function against its floor, a plain loop making
    the picture's own evaluations of F in place and writing a byte for every
    grid point; and beside it the same loop with its rows padded as the
    picture's are, so that the compiler makes them several at a time."""
    figures = []
    pixels, raster = in_ms(programs["BM_PicturePixels"]), in_ms(programs["BM_PicturePixelsRaster"])
    for n in range(1, 5):
        picture, floor = in_ms(programs[f"BM_Picture/{n}"]), in_ms(programs[f"BM_PictureFloor/{n}"])
        padded = in_ms(programs[f"BM_PictureFloorPaddedRows/{n}"])
        colours = in_ms(programs[f"BM_PictureColours/{n}"])
        measured = f"{picture:.3f} ms: values and bands {colours:.3f} ms"
        if n == 1:
            measured += f", pixels {pixels:.3f} ms (written straight into a raster {raster:.3f} ms)"
        ratio = picture / floor
        figures.append(Figure(f"picture cost: extremap's F5 picture, function {n}, AUTO bands, pixels included, "
                              "nothing presented", measured,
                              f"floor: a plain loop of F in place at the range scan's points and the 47 586 grid "
                              f"points, a byte each into a 640 × 480 buffer, {floor:.3f} ms (its rows padded as "
                              f"the picture's: {padded:.3f} ms, {picture / padded:.2f} ×)",
                              f"{ratio:.2f} ×", "≤ 1.5 ×", verdict(ratio <= 1.5)))
    return figures


def terminal_benchmark_figures(platform):
    """Bytes of the terminal presenter's update, against the UTF-8 bytes of
    the characters it changes: at the cursor at most 12 more (the colours),
    away from it at most 28 more (the colours and the cursor's two moves)."""
    figures = []
    colours = [("7/cell:7", "light grey on black"), ("12/cell:12", "light red on black"),
               ("7/cell:158", "yellow on light blue on a light grey screen")]
    cases = [("BM_TerminalNoChange", "no cell changed", None)]
    for where, name, beyond in (("OneCellAtCursor", "one cell at the cursor", 12),
                                ("OneCellAway", "one cell away from the cursor", 28),
                                ("RunAway", "a run of 10 cells away from the cursor", 28)):
        cases += [(f"BM_Terminal{where}/screen:{arg}", f"{name}, {look}", beyond) for arg, look in colours]
    for name, what, beyond in cases:
        _, _, run = platform[name]
        bytes_per, utf8 = run["bytes"], run.get("utf8", 0)
        limit = utf8 + (beyond or 0)
        target = f"≤ {utf8:.0f} + {beyond} bytes" if beyond else "0 bytes"
        figures.append(Figure(f"terminal output (benchmark, memory file): {what}",
                              f"{bytes_per:.1f} bytes per update ({utf8:.0f} of them the characters' UTF-8)",
                              "floor: 0 bytes", "—", target, verdict(bytes_per <= limit + 0.01)))
    return figures


# --- processes ----------------------------------------------------------------

def stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()


def cpu_seconds(pid):
    """utime + stime of the process so far, in seconds."""
    fields = stat_fields(pid)
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICK


def run_ns(pid):
    """Time on a processor so far of all the process's threads, in
    nanoseconds, from the scheduler's count (finer than the clock ticks)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass   # a thread that has just ended
    return total


def peak_rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError(f"no VmHWM for process {pid}")


def waiting_in(pid):
    """The line of /proc/PID/syscall when the process waits in a poll or a
    select, else None."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            line = f.read().strip()
    except OSError:
        return None
    return line if line.split(" ", 1)[0] in WAITING_SYSCALLS else None


class Waiter:
    """Watches a started process until it settles into a wait for a key, or
    ends: the same loop for every program, so that it costs them all alike.
    `drain` is a descriptor whose output is read away meanwhile (a pty)."""

    def __init__(self, process, drain=None):
        self.process = process
        self.drain = drain

    def settled(self):
        """The monotonic time at which the process began the wait that it then
        kept for SETTLE_S, or at which it was seen ended; and whether it ended."""
        deadline = time.monotonic() + PATIENCE_S
        since, line = None, None
        while time.monotonic() < deadline:
            now = time.monotonic()
            if self.process.poll() is not None:
                return now, True
            self.drain_output()
            current = waiting_in(self.process.pid)
            if current is None or current != line:
                since, line = (now if current else None), current
            elif now - since >= SETTLE_S:
                return since, False
        raise RuntimeError(f"{self.process.args[0]} did not settle into a wait for a key")

    def drain_output(self):
        if self.drain is None:
            return
        while select.select([self.drain], [], [], 0)[0]:
            try:
                if not os.read(self.drain, 65536):
                    return
            except OSError:
                return


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def clean_env(**changes):
    env = dict(os.environ)
    for name in ("PC_BACKEND", "PC_KEYS", "PC_KEYS_FILE", "PC_DUMP_DIR", "PC_SOUND_LOG", "PC_SCALE",
                 "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY", "TMUX"):
        env.pop(name, None)
    env.update(changes)
    return env


class Xvfb:
    """A private X server on a display it picks itself."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        text = b""
        while not text.endswith(b"\n"):
            if not select.select([read_end], [], [], PATIENCE_S)[0]:
                break
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            text += chunk
        os.close(read_end)
        if not text.strip():
            stop(self.process)
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + text.decode().strip()
        return self

    def __exit__(self, *exc):
        stop(self.process)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=clean_env(DISPLAY=self.display), check=True,
                              capture_output=True, text=True, timeout=PATIENCE_S).stdout


class Tmux:
    """A private tmux server with no configuration; one session per program,
    whose pane runs the program itself, so that the pane's pid is the program's."""

    def __enter__(self):
        self.server = f"pcbench-{os.getpid()}"
        return self

    def __exit__(self, *exc):
        subprocess.run(["tmux", "-L", self.server, "kill-server"], capture_output=True, env=clean_env())
        socket = os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}", self.server)
        if os.path.exists(socket):
            os.unlink(socket)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.server, "-f", "/dev/null", *args], check=True,
                              capture_output=True, text=True, env=clean_env()).stdout

    def start(self, session, argv, env):
        variables = [f"{k}={v}" for k, v in env.items()]
        command = shlex.join(["exec", "env", "-i", *variables, *argv])
        self.tmux("new-session", "-d", "-s", session, "-x", "80", "-y", "25", command)
        return int(self.tmux("display", "-p", "-t", session, "#{pane_pid}").strip())

    def text(self, session):
        return self.tmux("capture-pane", "-p", "-t", session)

    def send(self, session, *keys):
        self.tmux("send-keys", "-t", session, *keys)

    def wait_for_text(self, session, text):
        deadline = time.monotonic() + PATIENCE_S
        while text not in self.text(session):
            if time.monotonic() > deadline:
                raise RuntimeError(f"tmux session {session} never showed {text!r}:\n{self.text(session)}")
            time.sleep(0.05)


class TmuxProcess:
    """A program in a tmux pane, seen as a process for the Waiter."""

    def __init__(self, pid, argv):
        self.pid = pid
        self.args = argv

    def poll(self):
        return None if os.path.exists(f"/proc/{self.pid}") else 0


def terminal_env(display=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "tmux-256color", "PC_BACKEND": "terminal", "LANG": "C.UTF-8"}
    if display:
        env["DISPLAY"] = display
    return env


# --- idle processor use and memory ------------------------------------------

class Watched(NamedTuple):
    program: str
    presenter: str   # as the table names it
    pid: int
    key: object      # presses F7 in the program; None where the peak size is not read
    where: str = ""  # what the program waits in, as the table names it


# The platform's timed key wait, with a limit of ten minutes, in the probe of
# the platform's tests.
TIMED_WAIT = ("probe", "in the timed key wait", ("timed-wait-once", "600000"))


def watch_idle(watched, seconds=IDLE_S):
    """CPU seconds and run time over `seconds` of wall time, for every watched
    program at once."""
    before = {w.pid: (cpu_seconds(w.pid), run_ns(w.pid)) for w in watched}
    start = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - start
    used = {}
    for w in watched:
        cpu0, ns0 = before[w.pid]
        used[w.pid] = (cpu_seconds(w.pid) - cpu0, (run_ns(w.pid) - ns0) / 1e9, wall)
    return used


def launch(bin_dir, tmux, x, processes):
    """Each program under the terminal presenter in tmux, under the window
    presenter on Xvfb, and under the window presenter with a sound device to
    play on: SDL's dummy audio driver, which takes the samples as a sound card
    would, stands in for one (this machine has none)."""
    watched = []
    for program in ("resline", "extremap"):
        argv = [os.path.join(bin_dir, program)]
        pid = tmux.start(program, argv, terminal_env(x.display))
        watched.append(Watched(program, "terminal presenter in tmux", pid, lambda s=program: tmux.send(s, "F7")))
        for sound in (False, True):
            env = clean_env(PC_BACKEND="window", DISPLAY=x.display, PC_SCALE="1")
            if sound:
                env["SDL_AUDIODRIVER"] = "dummy"
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, cwd=tempfile.gettempdir())
            processes.append(process)
            if sound:
                watched.append(Watched(program, "window presenter on Xvfb, with a sound device", process.pid, None))
            else:
                watched.append(Watched(program, "window presenter on Xvfb", process.pid,
                                       lambda pid=process.pid: press_in_window(x, pid, "F7")))
    name, where, args = TIMED_WAIT
    argv = [os.path.join(bin_dir, "..", "tests", name), *args]
    pid = tmux.start(name, argv, terminal_env())
    watched.append(Watched(name, "terminal presenter in tmux", pid, None, where))
    process = subprocess.Popen(argv, env=clean_env(PC_BACKEND="window", DISPLAY=x.display, PC_SCALE="1"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               cwd=tempfile.gettempdir())
    processes.append(process)
    watched.append(Watched(name, "window presenter on Xvfb", process.pid, None, where))
    return watched


def idle_and_memory(bin_dir, tmux, x):
    """Starts the programs, waits until they wait for a key, watches them for
    IDLE_S, then gives extremap an F7 (picture, run and step-multiplier search)
    and reads the peak resident sizes."""
    processes = []
    try:
        watched = launch(bin_dir, tmux, x, processes)
        for w in watched:
            Waiter(TmuxProcess(w.pid, [w.program])).settled()
        used = watch_idle(watched)
        for w in watched:
            if w.program == "extremap" and w.key:
                w.key()
        time.sleep(1)   # the keys reach the programs
        for w in watched:
            Waiter(TmuxProcess(w.pid, [w.program])).settled()
        rss = {(w.program, w.presenter.split()[0]): peak_rss(w.pid) for w in watched if w.key}
    finally:
        for process in processes:
            stop(process)
    figures = []
    for w in watched:
        cpu, ran, wall = used[w.pid]
        share = cpu / wall
        where = w.where or ("at its menu" if w.program == "resline" else "at its key loop")
        figures.append(Figure(f"idle processor use: {w.program} {where}, {w.presenter}",
                              f"{cpu:.2f} s of CPU (run time {ran * 1000:.1f} ms) in {wall:.1f} s",
                              "floor: 0", f"{share * 100:.2f} % of a core", "≤ 0.2 %", verdict(share <= 0.002)))
    return figures, rss


def press_in_window(x, pid, key):
    window = x.xdotool("search", "--onlyvisible", "--pid", str(pid)).split()[0]
    x.xdotool("windowfocus", "--sync", window)
    x.xdotool("key", key)


# --- terminal output ----------------------------------------------------------

def terminal_output(bin_dir, tmux):
    """Bytes resline sends to tmux at its menu: for a key that changes nothing
    (the menu's first key is taken without echo), then for the echo of a digit."""
    session = "output"
    pid = tmux.start(session, [os.path.join(bin_dir, "resline")], terminal_env())
    waiter = Waiter(TmuxProcess(pid, ["resline"]))
    tmux.wait_for_text(session, "Vvedite nomer operacii")
    waiter.settled()
    work = tempfile.mkdtemp(prefix="pcbench-")
    record = os.path.join(work, "output")
    try:
        tmux.tmux("pipe-pane", "-o", "-t", session, f"cat >> {shlex.quote(record)}")
        time.sleep(0.5)
        tmux.send(session, "x")
        unchanged = bytes_after_settling(waiter, record)
        tmux.send(session, "4")
        tmux.wait_for_text(session, "> 4")
        changed = bytes_after_settling(waiter, record) - unchanged
    finally:
        tmux.tmux("kill-session", "-t", session)
        shutil.rmtree(work, ignore_errors=True)
    return [Figure("terminal output: resline at its menu, a key that changes nothing",
                   plural(unchanged, "byte"), "floor: 0 bytes", "—", "0 bytes", verdict(unchanged == 0)),
            Figure("terminal output: resline at its menu, one changed cell (the echo of a digit)",
                   plural(changed, "byte"), "floor: 0 bytes", "—", "≤ 1 + 12 bytes", verdict(changed <= 13))]


def bytes_after_settling(waiter, path):
    waiter.settled()
    time.sleep(0.5)   # tmux writes what it got on to the pipe in its own time
    return os.path.getsize(path) if os.path.exists(path) else 0


# --- headless speed -----------------------------------------------------------

def headless_speed(bin_dir):
    """Virtual seconds / real seconds of 30 resistor cycles of resline. Half a
    second before the end of cycle 30 the screen is dumped, to read the counts
    of good resistors and rejects; the key x then comes at the start of cycle
    31 and opens the menu, where 3 ends the program. The real time is the
    median of SPEED_RUNS runs."""
    wait_ms = int(CYCLES * CYCLE_S * 1000) - 500
    script = f"x 1 Enter wait:{wait_ms} snap:line x 3 Enter"
    resline = os.path.join(bin_dir, "resline")
    work = tempfile.mkdtemp(prefix="pcbench-")
    try:
        run = subprocess.run([resline], env=clean_env(PC_BACKEND="headless", PC_KEYS=script, PC_DUMP_DIR=work),
                             capture_output=True, timeout=PATIENCE_S)
        with open(os.path.join(work, "line.json")) as f:
            line_screen = json.load(f)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    good, rejects = counts(line_screen)
    if run.returncode != 1 or good + rejects != CYCLES:
        raise RuntimeError(f"the headless run did not make {CYCLES} cycles: status {run.returncode}, "
                           f"{good} good and {rejects} rejects")
    virtual = CYCLES * CYCLE_S + rejects * REJECT_S
    env = clean_env(PC_BACKEND="headless", PC_KEYS=script)
    real = statistics.median([timed_run([resline], env) for _ in range(SPEED_RUNS)])
    ratio = virtual / real
    return Figure(f"headless speed: resline, {CYCLES} resistor cycles ({rejects} rejects), median of {SPEED_RUNS} runs",
                  f"{virtual:.2f} virtual s in {real * 1000:.1f} ms", "real time", f"{ratio:,.0f} ×",
                  "≥ 10 000 ×", verdict(ratio >= 10000)), rusage_rss([resline], env)


def counts(screen):
    """GODEN and BRAK as the line's last row shows them."""
    row = screen["text"][23]
    good = int(row.split("GODEN:")[1].split()[0])
    rejects = int(row.split("BRAK:")[1].split()[0])
    return good, rejects


def timed_run(argv, env, stdin_path=os.devnull):
    with open(stdin_path, "rb") as stdin:
        start = time.monotonic()
        subprocess.run(argv, env=env, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=PATIENCE_S)
        return time.monotonic() - start


# --- a long input line ----------------------------------------------------------

def long_input_line(bin_dir):
    """poscols under the plain presenter reading a line of 10 MB and one of
    40 MB before its input proper: the time (fastest of three) and the peak
    resident size; reading is linear when the second takes four times the first."""
    poscols = os.path.join(bin_dir, "poscols")
    env = clean_env(PC_BACKEND="plain")
    seconds, sizes = {}, {}
    with tempfile.TemporaryDirectory(prefix="pcbench-") as work:
        for mb in (10, 40):
            path = os.path.join(work, f"line-{mb}.txt")
            with open(path, "wb") as out:
                out.write(b"x" * (mb * 1_000_000) + b"\n2\n3\n1 2 3 4 5 6\n")
            seconds[mb] = min(timed_run([poscols], env, path) for _ in range(3))
            sizes[mb] = rusage_rss(["/bin/sh", "-c", f"exec {shlex.quote(poscols)} < {shlex.quote(path)}"], env,
                                   helper_dir=bin_dir)
    ratio = seconds[40] / seconds[10]
    return Figure("long input line: poscols, a 40 MB line, plain presenter",
                  f"{seconds[40]:.2f} s, peak {sizes[40] / MB:.1f} MB",
                  f"a 10 MB line: {seconds[10]:.2f} s, peak {sizes[10] / MB:.1f} MB", f"{ratio:.1f} ×",
                  "≤ 5 × (linear: 4 ×)", verdict(ratio <= 5))


def rusage_rss(argv, env, helper_dir=None):
    """Peak resident size of a whole run, through bench_peak_rss."""
    helper = os.path.join(helper_dir or os.path.dirname(argv[0]), "bench_peak_rss")
    done = subprocess.run([helper, *argv], env=env, capture_output=True, text=True, check=True, timeout=PATIENCE_S)
    return int(done.stdout) * 1024


# --- copyapp ------------------------------------------------------------------

COPY_MB = 200
COPY_RUNS = 5


def copy_figures(bin_dir):
    """copyapp on a file of COPY_MB MB of every byte value and CR LF: /w into a
    second file that is not there against cp, /a onto a file of two lines
    against cat a >> b. Each run starts from the same second file, the runs of
    the program and of its floor interleaved; the bytes, the message and the
    status of every run of the program are checked, and its peak resident
    size read."""
    copyapp = os.path.join(bin_dir, "copyapp")
    with tempfile.TemporaryDirectory(prefix="pcbench-") as work:
        source, second = os.path.join(work, "a"), os.path.join(work, "b")
        block = bytes(range(256)) + b"text line\r\n" * 64
        with open(source, "wb") as out:
            for _ in range(COPY_MB * MB // len(block)):
                out.write(block)
        size = os.path.getsize(source)
        modes = [("/w", "into a second file not there", None, "cp", ["cp", source, second]),
                 ("/a", "onto a file of two lines", b"first line\r\nsecond line\r\n", "cat a >> b",
                  ["sh", "-c", f"exec cat {shlex.quote(source)} >> {shlex.quote(second)}"])]
        figures = []
        for switch, onto, before, floor_name, floor_argv in modes:
            def start_over():
                if before is None:
                    if os.path.exists(second):
                        os.unlink(second)
                else:
                    with open(second, "wb") as out:
                        out.write(before)

            def timed(argv):
                start_over()
                start = time.monotonic()
                done = subprocess.run(argv, env=clean_env(), stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=PATIENCE_S)
                return time.monotonic() - start, done

            argv = [copyapp, source, second, switch]
            program, floor = [], []
            for _ in range(COPY_RUNS):
                floor.append(timed(floor_argv)[0])
                took, done = timed(argv)
                program.append(took)
                if (done.returncode, done.stdout) != (0, b"\nOK.") or not same_bytes(second, before, source):
                    raise RuntimeError(f"copyapp {switch} did not copy as it should: status {done.returncode}, "
                                       f"{done.stdout!r}")
            start_over()
            rss = rusage_rss(argv, clean_env())
            took, base = statistics.median(program), statistics.median(floor)
            ratio = took / base
            figures.append(Figure(f"copyapp {switch}: a {size / MB:.0f} MB file, {onto}",
                                  f"{took:.3f} s, peak {rss / MB:.1f} MB; the same bytes, \"\\nOK.\", status 0",
                                  f"{floor_name}: {base:.3f} s", f"{ratio:.2f} ×", "≤ 1.5 ×, peak ≤ 4 MB",
                                  verdict(ratio <= 1.5 and rss <= 4 * MB)))
    return figures


def same_bytes(path, head, source):
    """The file at `path` holds `head` (when given) and then the bytes of
    `source`, and nothing more."""
    with open(path, "rb") as got, open(source, "rb") as want:
        if head and got.read(len(head)) != head:
            return False
        while True:
            a, b = got.read(1 << 20), want.read(1 << 20)
            if a != b:
                return False
            if not a:
                return True


# --- start-up -----------------------------------------------------------------

def open_terminal():
    """A pty of 80 x 25: (master, slave)."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return master, slave


def start_time(argv, env, on_terminal, at_first_screen=None):
    """Seconds from exec to the first screen shown (the settled wait for a key,
    or the end for a presenter that ends there); `at_first_screen(pid)` is
    called then, before the program is stopped."""
    master = slave = None
    if on_terminal:
        master, slave = open_terminal()
    streams = {"stdin": slave, "stdout": slave, "stderr": slave} if on_terminal else {
        "stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    try:
        begin = time.monotonic()
        process = subprocess.Popen(argv, env=env, start_new_session=on_terminal, **streams)
        shown, _ = Waiter(process, drain=master).settled()
        if at_first_screen:
            at_first_screen(process.pid)
        stop(process)
        if on_terminal:
            Waiter(process, drain=master).drain_output()
        return shown - begin
    finally:
        for fd in (master, slave):
            if fd is not None:
                os.close(fd)


class StartCase(NamedTuple):
    program: str
    presenter: str
    env: dict
    on_terminal: bool


def start_up(bin_dir, x):
    """Start-up of every case, against exec to exit of bench_nothing; and
    bench_nothing against bench_nothing_cxx, the cost of the libraries beyond
    the C++ library, and that against bench_nothing_libc."""
    nothing = os.path.join(bin_dir, "bench_nothing")
    libc_only = os.path.join(bin_dir, "bench_nothing_libc")
    cxx_only = os.path.join(bin_dir, "bench_nothing_cxx")
    cases = []
    for program in ("resline", "extremap"):
        cases.append(StartCase(program, "terminal", clean_env(PC_BACKEND="terminal", TERM="tmux-256color",
                                                              DISPLAY=x.display), True))
        cases.append(StartCase(program, "window", clean_env(PC_BACKEND="window", DISPLAY=x.display,
                                                            PC_SCALE="1"), False))
        cases.append(StartCase(program, "headless", clean_env(PC_BACKEND="headless"), False))
    cases.append(StartCase("resline", "plain", clean_env(PC_BACKEND="plain"), False))
    times = [[] for _ in cases]
    floor, cxx_floor, libc_floor = [], [], []
    for _ in range(START_RUNS):   # interleaved, so that a noisy moment costs every case alike
        floor.append(start_time([nothing], clean_env(), False))
        cxx_floor.append(start_time([cxx_only], clean_env(), False))
        libc_floor.append(start_time([libc_only], clean_env(), False))
        for case, took in zip(cases, times):
            took.append(start_time([os.path.join(bin_dir, case.program)], case.env, case.on_terminal))
    base, cxx_base, libc_base = (statistics.median(runs) for runs in (floor, cxx_floor, libc_floor))

    def against(took, floor_name, floor_s):
        return (f"{floor_name}: {floor_s * 1000:.1f} ms",
                f"{took / floor_s:.1f} × ({(took - floor_s) * 1000:+.1f} ms)")

    figures = [Figure("start-up floor: bench_nothing_cxx, a C++ program doing nothing, the C++ library only, "
                      "exec to exit", f"{cxx_base * 1000:.1f} ms",
                      *against(cxx_base, "bench_nothing_libc (C library only)", libc_base), "—", "—"),
               Figure(f"start-up floor: bench_nothing, the programs' shared libraries loaded "
                      f"({libraries_beyond(nothing, cxx_only, os.path.join(bin_dir, 'resline'))}), exec to exit: "
                      "what the libraries beyond the C++ library cost",
                      f"{base * 1000:.1f} ms", *against(base, "bench_nothing_cxx (C++ library only)", cxx_base),
                      "—", "—")]
    for case, runs in zip(cases, times):
        took = statistics.median(runs)
        is_terminal = case.presenter == "terminal"
        shown = " (its graphics screen, in a window)" if is_terminal and case.program == "extremap" else ""
        figures.append(Figure(
            f"start-up: {case.program}, {case.presenter} presenter{shown}, exec to the first screen shown",
            f"{took * 1000:.1f} ms", f"bench_nothing: {base * 1000:.1f} ms",
            f"{took / base:.1f} × ({(took - base) * 1000:+.1f} ms)",
            "≤ +30 ms" if is_terminal else "—",
            verdict(took - base <= 0.030) if is_terminal else "—"))
    return figures, (rusage_rss([nothing], clean_env()), rusage_rss([cxx_only], clean_env()),
                     rusage_rss([libc_only], clean_env()))


def shared_libraries(path):
    """The names of the shared libraries the program loads, as ldd lists them."""
    listed = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    return {line.split()[0].rsplit("/", 1)[-1].split(".so")[0] for line in listed.splitlines() if line.strip()}


def libraries_beyond(nothing, cxx_only, program):
    """The libraries bench_nothing loads beyond bench_nothing_cxx, and any
    difference from those of a program, which would make it no floor."""
    own, cxx, programs = (shared_libraries(p) for p in (nothing, cxx_only, program))
    text = ", ".join(sorted(own - cxx))
    if own != programs:
        text += (f"; NOT those of the programs: more {sorted(own - programs)}, "
                 f"fewer {sorted(programs - own)}")
    return text


# --- memory -------------------------------------------------------------------

def memory_figures(bin_dir, live_rss, headless_rss, floors):
    """Peak resident sizes: those read from the live programs, and those of
    whole headless and plain runs; against bench_nothing, that against
    bench_nothing_cxx, and that against bench_nothing_libc."""
    nothing_rss, cxx_rss, libc_rss = floors
    resline = os.path.join(bin_dir, "resline")
    extremap = os.path.join(bin_dir, "extremap")
    sizes = [("resline", "terminal", "at its menu", live_rss[("resline", "terminal")]),
             ("resline", "window", "at its menu", live_rss[("resline", "window")]),
             ("resline", "headless", f"{CYCLES} cycles", headless_rss),
             ("resline", "plain", "at its menu", rusage_rss([resline], clean_env(PC_BACKEND="plain"))),
             ("extremap", "terminal", "after one F7", live_rss[("extremap", "terminal")]),
             ("extremap", "window", "after one F7", live_rss[("extremap", "window")]),
             ("extremap", "headless", "after one F7",
              rusage_rss([extremap], clean_env(PC_BACKEND="headless", PC_KEYS="F7")))]
    figures = [Figure("peak resident size floor: bench_nothing_cxx, the C++ library only",
                      f"{cxx_rss / MB:.1f} MB", f"bench_nothing_libc (C library only): {libc_rss / MB:.1f} MB",
                      f"{cxx_rss / libc_rss:.1f} ×", "—", "—"),
               Figure("peak resident size floor: bench_nothing, the programs' shared libraries loaded",
                      f"{nothing_rss / MB:.1f} MB", f"bench_nothing_cxx (C++ library only): {cxx_rss / MB:.1f} MB",
                      f"{nothing_rss / cxx_rss:.1f} ×", "—", "—")]
    for program, presenter, session, size in sizes:
        target_applies = presenter == "terminal"
        figures.append(Figure(f"peak resident size: {program}, {presenter} presenter, {session}",
                              f"{size / MB:.1f} MB", f"bench_nothing: {nothing_rss / MB:.1f} MB",
                              f"{size / nothing_rss:.1f} ×", "≤ 8 MB" if target_applies else "—",
                              verdict(size <= 8 * MB) if target_applies else "—"))
    return figures


# --- the window's first screen, the speaker after a tone, plain output ------

FIRST_SCREEN_MS = 5.0        # a first screen in a window may take this much more than the floor's
FIRST_SCREEN_MB = 2.0        # and this much more resident memory
SPEAKER_CLOSES_S = 3.0       # LazySpeaker::kCloseAfterMs: the device closes after this much silence
AFTER_TONE_IDLE_S = 20.0     # how long a program waiting after a tone is watched
PLAIN_RUNS = 31              # runs of each plain output case; the median counts


def first_screen(bin_dir, x):
    """extremap's first screen, its graphics screen in a window under the
    terminal presenter and under the window presenter, against a bare SDL2
    program opening a 640 x 480 window and presenting one frame: exec to the
    settled wait (median of START_RUNS, interleaved) and the peak resident
    size then (median)."""
    floor = [os.path.join(bin_dir, "bench_sdl_floor")]
    extremap = [os.path.join(bin_dir, "extremap")]
    cases = {"floor": (floor, clean_env(DISPLAY=x.display), False),
             "terminal": (extremap, clean_env(PC_BACKEND="terminal", TERM="tmux-256color", DISPLAY=x.display), True),
             "window": (extremap, clean_env(PC_BACKEND="window", DISPLAY=x.display, PC_SCALE="1"), False)}
    times = {name: [] for name in cases}
    peaks = {name: [] for name in cases}
    for _ in range(START_RUNS):
        for name, (argv, env, on_terminal) in cases.items():
            times[name].append(start_time(argv, env, on_terminal, lambda pid, n=name: peaks[n].append(peak_rss(pid))))
    took = {name: statistics.median(runs) * 1000 for name, runs in times.items()}
    peak = {name: statistics.median(sizes) / MB for name, sizes in peaks.items()}
    figures = []
    for presenter in ("terminal", "window"):
        shown = " (its graphics screen, in a window)" if presenter == "terminal" else ""
        extra = took[presenter] - took["floor"]
        figures.append(Figure(
            f"first screen: extremap, {presenter} presenter{shown}, exec to the first frame shown",
            f"{took[presenter]:.1f} ms", f"floor: bench_sdl_floor, a bare SDL2 program's 640 × 480 window and one "
                                         f"frame, {took['floor']:.1f} ms",
            f"{extra:+.1f} ms", f"≤ floor + {FIRST_SCREEN_MS:.0f} ms", verdict(extra <= FIRST_SCREEN_MS)))
    for presenter in ("terminal", "window"):
        extra = peak[presenter] - peak["floor"]
        figures.append(Figure(
            f"peak resident size at the first screen: extremap, {presenter} presenter",
            f"{peak[presenter]:.1f} MB", f"floor: bench_sdl_floor, {peak['floor']:.1f} MB", f"{extra:+.1f} MB",
            f"≤ floor + {FIRST_SCREEN_MB:.0f} MB", verdict(extra <= FIRST_SCREEN_MB)))
    return figures


def idle_after_a_tone(bin_dir, tmux, x):
    """The probe sounds a tone of 0.1 s and waits for a key, under the terminal
    presenter in tmux and the window presenter on Xvfb, with SDL's dummy audio
    driver as the sound device; once the speaker has closed its device, the
    processor time (the scheduler's count) over AFTER_TONE_IDLE_S."""
    argv = [os.path.join(bin_dir, "..", "tests", "probe"), "tone-then-wait"]
    sound = {"SDL_AUDIODRIVER": "dummy"}
    processes = []
    try:
        watched = [Watched("probe", "terminal presenter in tmux", tmux.start("tone", argv, {**terminal_env(), **sound}),
                           None)]
        process = subprocess.Popen(argv, env=clean_env(PC_BACKEND="window", DISPLAY=x.display, PC_SCALE="1", **sound),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   cwd=tempfile.gettempdir())
        processes.append(process)
        watched.append(Watched("probe", "window presenter on Xvfb", process.pid, None))
        for w in watched:
            Waiter(TmuxProcess(w.pid, [w.program])).settled()
        time.sleep(SPEAKER_CLOSES_S + 1)
        used = watch_idle(watched, AFTER_TONE_IDLE_S)
    finally:
        for process in processes:
            stop(process)
        subprocess.run(["tmux", "-L", tmux.server, "kill-session", "-t", "tone"], capture_output=True, env=clean_env())
    figures = []
    for w in watched:
        cpu, ran, wall = used[w.pid]
        share = ran / wall
        figures.append(Figure(
            f"idle processor use after a tone: probe waiting for a key {SPEAKER_CLOSES_S + 1:.0f} s after a 0.1 s tone, "
            f"{w.presenter}, with a sound device",
            f"run time {ran * 1000:.1f} ms ({cpu:.2f} s of CPU) in {wall:.1f} s", "floor: 0",
            f"{share * 100:.3f} % of a core", "≤ 0.05 %", verdict(share <= 0.0005)))
    return figures


def first_tone_figure(platform):
    """The first tone after a silence that closed the device: the call that
    opens it again (benchmark, SDL's dummy audio driver), then at most one
    buffer of 5 ms."""
    opening = in_ms(platform["BM_SpeakerFirstToneAfterSilence/iterations:30/manual_time"])
    heard = opening + 5.0
    return Figure("first tone after a silence that closed the audio device (benchmark, SDL's dummy audio driver)",
                  f"heard within {heard:.1f} ms: the device opened in {opening:.2f} ms, then one buffer of 5 ms",
                  "floor: 0", "—", "≤ 30 ms", verdict(heard <= 30))


def piped_run(bin_dir, argv, stdin_path):
    """Processor time in seconds, write calls and bytes written of a run with
    standard input from `stdin_path` and standard output on a pipe, through
    bench_run_piped."""
    done = subprocess.run([os.path.join(bin_dir, "bench_run_piped"), stdin_path, *argv], env=clean_env(PC_BACKEND="plain"),
                          capture_output=True, text=True, check=True, timeout=PATIENCE_S)
    micros, writes, size = (int(field) for field in done.stdout.split())
    return micros / 1e6, writes, size


def plain_output(bin_dir):
    """dynplan, and numarr given its answers, under the plain presenter with
    their output on a pipe, against bench_write_bytes writing the same bytes
    through the C library: processor time (median of PLAIN_RUNS, interleaved)
    and write calls; and both beyond their start-up floors, bench_nothing and
    bench_nothing_libc."""
    answers = "3 4\n1.5 2.5 3.5\n10 10\n" + "".join(
        " ".join(str(row * 10 + column) for column in range(10)) + "\n" for row in range(10))
    writer = os.path.join(bin_dir, "bench_write_bytes")
    with tempfile.TemporaryDirectory(prefix="pcbench-") as work:
        nothing = os.path.join(work, "nothing.in")
        open(nothing, "w").close()
        cases = {"bench_nothing": ([os.path.join(bin_dir, "bench_nothing")], nothing),
                 "bench_nothing_libc": ([os.path.join(bin_dir, "bench_nothing_libc")], nothing)}
        for program, text in (("dynplan", ""), ("numarr", answers)):
            stdin_path, out_path = os.path.join(work, f"{program}.in"), os.path.join(work, f"{program}.out")
            with open(stdin_path, "w") as f:
                f.write(text)
            argv = [os.path.join(bin_dir, program)]
            with open(stdin_path, "rb") as stdin, open(out_path, "wb") as out:
                subprocess.run(argv, env=clean_env(PC_BACKEND="plain"), stdin=stdin, stdout=out, timeout=PATIENCE_S)
            cases[program] = (argv, stdin_path)
            cases[program + " floor"] = ([writer, out_path], stdin_path)
        runs = {name: [] for name in cases}
        for _ in range(PLAIN_RUNS):
            for name, (argv, stdin_path) in cases.items():
                runs[name].append(piped_run(bin_dir, argv, stdin_path))
    cpu = {name: statistics.median(r[0] for r in results) * 1000 for name, results in runs.items()}
    writes = {name: runs[name][0][1] for name in runs}
    figures = []
    for program in ("dynplan", "numarr"):
        size = runs[program][0][2]
        mine, floor = cpu[program], cpu[program + " floor"]
        ratio = mine / floor
        figures.append(Figure(
            f"plain output: {program} on a pipe, {size:,} bytes" + (", its answers from a file" if program == "numarr" else ""),
            f"{mine:.2f} ms of processor, {plural(writes[program], 'write call')}",
            f"a C program writing the same bytes: {floor:.2f} ms, {plural(writes[program + ' floor'], 'write call')}",
            f"{ratio:.1f} ×", "≤ 1.2 ×", verdict(ratio <= 1.2)))
        beyond, floor_beyond = mine - cpu["bench_nothing"], floor - cpu["bench_nothing_libc"]
        figures.append(Figure(
            f"plain output: {program} on a pipe, beyond the start-up floor",
            f"{beyond:.2f} ms (bench_nothing: {cpu['bench_nothing']:.2f} ms)",
            f"the C program beyond bench_nothing_libc ({cpu['bench_nothing_libc']:.2f} ms): {floor_beyond:.2f} ms",
            f"{beyond - floor_beyond:+.2f} ms", "—", "—"))
    return figures


# --- the table ----------------------------------------------------------------

def print_table(figures):
    print("| figure | measured | measured against | ratio | target | met |")
    print("|---|---|---|---|---|---|")
    for f in figures:
        print(f"| {f.name} | {f.measured} | {f.against} | {f.ratio} | {f.target} | {f.met} |")


def human_time(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def print_hot_paths(*reports):
    """The benchmarks' medians: time per operation, and per item where the
    benchmark counts items (pixels, characters, grid points) or bytes."""
    print("| benchmark | median time | per item | counters |")
    print("|---|---|---|---|")
    for report in reports:
        for name, entry in report.items():
            run = entry[2]
            per_item = f"{1e9 / run['items_per_second']:.2f} ns" if run.get("items_per_second") else ""
            if run.get("bytes_per_second"):
                per_item = f"{run['bytes_per_second'] / MB:.0f} MB/s"
            counters = f"{run['bytes']:.0f} bytes per update" if "bytes" in run else ""
            print(f"| {name} | {human_time(in_ms(entry) / 1e3)} | {per_item} | {counters} |")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    bin_dir, platform_json, programs_json = sys.argv[1:]
    platform, programs = benchmark_medians(platform_json), benchmark_medians(programs_json)
    figures = picture_figures(programs)
    with Xvfb() as x, Tmux() as tmux:
        idle, live_rss = idle_and_memory(bin_dir, tmux, x)
        figures += idle
        figures += terminal_output(bin_dir, tmux)
        figures += terminal_benchmark_figures(platform)
        speed, headless_rss = headless_speed(bin_dir)
        figures.append(speed)
        figures.append(long_input_line(bin_dir))
        figures += copy_figures(bin_dir)
        starts, floors = start_up(bin_dir, x)
        figures += starts
        figures += first_screen(bin_dir, x)
        figures += idle_after_a_tone(bin_dir, tmux, x)
    figures += memory_figures(bin_dir, live_rss, headless_rss, floors)
    figures.append(first_tone_figure(platform))
    figures += plain_output(bin_dir)
    print_table(figures)
    print()
    print_hot_paths(platform, programs)


if __name__ == "__main__":
    main()
