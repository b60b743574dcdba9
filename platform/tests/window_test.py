"""The window presenter under a private Xvfb: the window's picture, scaled
back, is the headless dump of the same keys; keys typed into the window reach
the program as their codes; a waiting program takes no processor; every way
out ends the program. Without Xvfb the tests that need a display are skipped."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import pcrun
from tones import tones_in_file
from xvfb import XServer

PROBE = os.environ.get("PC_PROBE", "probe")
XTOOL = os.environ.get("WINDOW_XTOOL", "window_xtool")
HAVE_XVFB = shutil.which("Xvfb") is not None
WAIT_S = 30   # longest wait for a window or a picture; sanitizer builds start slowly


def program_path(program):
    return program if os.path.isabs(program) else os.path.join(pcrun.bin_dir(), program)


def headless_picture(program, keys="", args=()):
    """The PNG of the final headless dump of `program` with `keys`."""
    result = pcrun.run(program_path(program), keys=keys, args=args)
    return result.png()


class WindowProgram:
    """A program run under the window presenter on `server`; its window is
    found by its class and titled with the program's name."""

    def __init__(self, test, server, program, args=(), scale=None, env=None):
        self.test = test
        self.server = server
        self.name = os.path.basename(program)
        self.work = tempfile.mkdtemp(prefix=f"window-{self.name}-")
        test.addCleanup(shutil.rmtree, self.work, True)
        environment = dict(os.environ, PC_BACKEND="window", DISPLAY=server.display)
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PC_SCALE", "PC_KEYS", "PC_KEYS_FILE", "PC_DUMP_DIR"):
            environment.pop(name, None)
        if scale:
            environment["PC_SCALE"] = str(scale)
        environment.update(env or {})
        with open(self.path("stdout"), "wb") as out, open(self.path("stderr"), "wb") as err:
            self.process = subprocess.Popen([program_path(program), *args], cwd=self.work, env=environment,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        test.addCleanup(self._stop)
        self.window = None

    def path(self, name):
        return os.path.join(self.work, name)

    def stderr(self):
        with open(self.path("stderr"), encoding="utf-8", errors="replace") as file:
            return file.read()

    def _stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def find_window(self):
        """Waits for the program's window to be shown, and gives it the keyboard."""
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                self.test.fail(f"{self.name} ended with {self.process.returncode} before its window showed:\n"
                               f"{self.stderr()}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", f"^{self.name}$"],
                                   env=dict(os.environ, DISPLAY=self.server.display),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if found.returncode == 0 and found.stdout.split():
                self.window = found.stdout.split()[0].decode()
                title = self.server.command("xdotool", "getwindowname", self.window, capture=True)
                self.test.assertEqual(title.decode().strip(), self.name, "the window's title")
                self.server.command("xdotool", "windowfocus", "--sync", self.window)
                return self
            time.sleep(0.1)
        self.test.fail(f"no window of {self.name!r} within {WAIT_S} s")

    def keys(self, *names):
        """Presses keys by their X names (xdotool key), one after another."""
        self.server.command("xdotool", "key", "--delay", "40", *names)

    def type(self, text):
        """Types `text` as the desktop's text input does (xdotool type)."""
        self.server.command("xdotool", "type", "--delay", "60", text)

    def close(self):
        """Asks the window to close, as a window manager's close button does."""
        self.server.command(XTOOL, "close", self.window)

    def shot(self):
        """The window's pixels: (width, height, RGB bytes)."""
        data = self.server.command(XTOOL, "shot", self.window, capture=True)
        magic, size, maxval, pixels = data.split(b"\n", 3)
        width, height = (int(v) for v in size.split())
        if magic != b"P6" or maxval != b"255" or len(pixels) != width * height * 3:
            raise AssertionError("window_xtool gave no 8-bit PPM picture")
        return width, height, pixels

    def expect_picture(self, image, scale):
        """Waits until the window shows `image` (an indexed picture) with each
        pixel drawn `scale` times over; fails naming the first difference."""
        expected = scaled_rgb(image, scale)
        size = (image.width * scale, image.height * scale)
        deadline = time.monotonic() + WAIT_S
        while True:
            width, height, pixels = self.shot()
            if (width, height) == size and pixels == expected:
                return
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.test.fail(f"{self.name}: the window does not show the dump: "
                               f"{describe(width, height, pixels, size, expected, scale)}")
            time.sleep(0.2)

    def cpu_ticks(self):
        """Processor time used so far, user and system, in clock ticks."""
        with open(f"/proc/{self.process.pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def expect_end(self, status):
        """Waits for the program to end with `status`."""
        try:
            got = self.process.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            self.test.fail(f"{self.name} did not end within {WAIT_S} s")
        self.test.assertEqual(got, status, f"{self.name}'s exit status; its stderr:\n{self.stderr()}")


def scaled_rgb(image, scale):
    """The RGB bytes of an indexed picture with every pixel `scale` x `scale`."""
    colours = [bytes(rgb) * scale for rgb in image.palette]
    rows = []
    for row in image.rows:
        line = b"".join(colours[index] for index in row)
        rows.append(line * scale)
    return b"".join(rows)


def describe(width, height, pixels, size, expected, scale):
    if (width, height) != size:
        return f"it is {width}x{height}, the dump scaled by {scale} is {size[0]}x{size[1]}"
    at = next(i for i in range(0, len(pixels), 3) if pixels[i:i + 3] != expected[i:i + 3])
    x, y = at // 3 % width, at // 3 // width
    differing = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != expected[i:i + 3])
    return (f"{differing} pixels differ, first at ({x},{y}) (dump pixel ({x // scale},{y // scale})): "
            f"RGB {tuple(pixels[at:at + 3])}, expected {tuple(expected[at:at + 3])}")


@unittest.skipUnless(HAVE_XVFB, "Xvfb is not installed")
class WindowTestCase(unittest.TestCase):
    screen_size = "1024x768"

    def setUp(self):
        self.server = XServer(self.screen_size)
        self.addCleanup(self.server.stop)

    def start(self, program, args=(), scale=None, env=None, show=True):
        run = WindowProgram(self, self.server, program, args, scale, env)
        return run.find_window() if show else run


class Pictures(WindowTestCase):
    screen_size = "1400x1100"   # room for the graphics screen at twice its size

    def test_resline_menu_and_graph_at_twice_the_size(self):
        steps = [((), ""), (("x", "2", "Return"), "x 2 Enter"), (("Return",), "x 2 Enter Enter")]
        run = self.start("resline", scale=2)
        for keys, script in steps:
            with self.subTest(script=script or "start"):
                if keys:
                    run.keys(*keys)
                run.expect_picture(headless_picture("resline", script), 2)
        run.keys("x", "3", "Return")   # the menu's exit, from inside the program
        run.expect_end(1)
        self.assertEqual(run.stderr(), "", "nothing said on stderr, by the sound library either")

    def test_probe_drawing_and_the_text_screen_after_it(self):
        run = self.start(PROBE, ("draw",), scale=1)
        run.expect_picture(headless_picture(PROBE, "", ("draw",)), 1)
        run.keys("Return")
        run.expect_picture(headless_picture(PROBE, "Enter", ("draw",)), 1)

    def test_fifty_rows_in_the_small_font(self):
        run = self.start(PROBE, ("mode64",), scale=1)
        run.expect_picture(headless_picture(PROBE, "", ("mode64",)), 1)

    def test_palette_changes_show_on_pixels_already_drawn(self):
        run = self.start(PROBE, ("palette",), scale=1)
        for script in ("", "x", "x x"):
            with self.subTest(keys=script):
                if script:
                    run.keys("x")
                run.expect_picture(headless_picture(PROBE, script, ("palette",)), 1)


class FittedScale(WindowTestCase):
    """Without PC_SCALE the scale is the largest whole factor at which the
    graphics screen and a title bar fit the desktop."""

    def test_a_scale_larger_than_the_desktop_is_cut_and_said(self):
        run = self.start("keyview", scale=16)
        run.expect_picture(headless_picture("keyview"), 1)
        self.assertEqual(run.stderr(), "PC_SCALE=16 does not fit the desktop of 1024 x 768: "
                                       "the window is drawn at scale 1.\n")
        run.keys("Escape", "Escape")
        run.expect_end(0)

    def test_scale_fits_the_desktop(self):
        menu = headless_picture("keyview")
        for size, scale in (("1024x768", 1), ("1300x1100", 2), ("2600x1600", 3)):
            with self.subTest(size=size):
                server = XServer(size)
                try:
                    run = WindowProgram(self, server, "keyview").find_window()
                    run.expect_picture(menu, scale)
                    run.keys("Escape", "Escape")
                    run.expect_end(0)
                finally:
                    server.stop()


# Keys pressed in the window, with the key script's name for each.
KEYS = [
    ("F1", "F1"), ("F11", "F11"), ("shift+F12", "Shift+F12"), ("alt+F4", "Alt+F4"), ("ctrl+F10", "Ctrl+F10"),
    ("ctrl+c", "Ctrl+C"), ("Up", "Up"), ("Down", "Down"), ("Left", "Left"), ("Right", "Right"),
    ("Prior", "PgUp"), ("Next", "PgDn"), ("Home", "Home"), ("End", "End"), ("Insert", "Ins"), ("Delete", "Del"),
    ("Return", "Enter"), ("Tab", "Tab"), ("BackSpace", "Backspace"), ("Escape", "Esc"), ("space", "Space"),
    ("a", "a"), ("shift+z", "Z"), ("1", "1"),
]


class Keys(WindowTestCase):
    def test_keys_reach_the_program_as_their_codes(self):
        run = self.start("keyview")
        run.keys(*(name for name, _ in KEYS))
        run.type("яЖ")
        script = " ".join(token for _, token in KEYS) + ' "яЖ"'
        run.expect_picture(headless_picture("keyview", script), 1)
        run.keys("Escape", "Escape")
        run.expect_end(0)


class WaysOut(WindowTestCase):
    def test_closing_the_window_ends_the_program_with_status_0(self):
        run = self.start("resline")
        run.close()
        run.expect_end(0)

    def test_exit_from_inside_before_any_wait(self):
        run = self.start(PROBE, ("exit7",), show=False)
        run.expect_end(7)

    def test_fatal_error_shows_its_message_until_a_key(self):
        run = self.start(PROBE, ("no-screen",))
        run.expect_picture(headless_picture(PROBE, "", ("no-screen",)), 1)
        run.keys("x")
        run.expect_end(255)
        self.assertIn("not initialised", run.stderr())


class Waiting(WindowTestCase):
    """A program blocked for a key, or polling between delays, sleeps."""

    def test_waiting_takes_no_processor_and_keys_arrive(self):
        for program, args, key in (("resline", (), None), (PROBE, ("poll-idle",), "x"),
                                   (PROBE, ("timed-wait-once", "600000"), "x")):
            with self.subTest(program=os.path.basename(program), args=args):
                run = self.start(program, args)
                before = run.cpu_ticks()
                time.sleep(1)
                used = run.cpu_ticks() - before
                self.assertLess(used, 10, f"{used} clock ticks of processor in 1 s of waiting")
                if key:
                    run.keys(key)
                    run.expect_end(0)


class Sound(WindowTestCase):
    def played(self, probe_command, expected):
        """Runs the probe with the disk audio driver, and checks the tones in
        the file it leaves."""
        run = self.start(PROBE, (probe_command,), show=False,
                         env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "tones.raw"})
        run.expect_end(0)
        tones = tones_in_file(run.path("tones.raw"))
        self.assertEqual(len(tones), len(expected), f"tones found: {tones}")
        for found, want in zip(tones, expected):
            self.assertAlmostEqual(found, want, delta=want / 100)

    def test_tones_through_the_disk_audio_driver(self):
        self.played("tones", (440, 880))

    def test_the_device_closes_in_a_long_silence_and_the_next_tone_opens_it(self):
        # The disk driver starts its file anew at each opening of the device:
        # the file holds only the tone after the silence.
        self.played("tone-after-silence", (880,))


class NoDisplay(unittest.TestCase):
    """The presenter refuses at once, in one line, and the program never starts."""

    def test_refusals(self):
        cases = [
            ({"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}, "xvfb-run"),
            ({"DISPLAY": ":9999", "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}, "PC_BACKEND=terminal"),
            ({"PC_SCALE": "0"}, "PC_SCALE=0 is not a whole number"),
            ({"PC_SCALE": "2x"}, "PC_SCALE=2x is not a whole number"),
        ]
        for env, message in cases:
            with self.subTest(env=env):
                result = pcrun.run(PROBE, args=("exit7",), env={"PC_BACKEND": "window", **env})
                self.assertEqual(result.status, 2, result.context())
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)


if __name__ == "__main__":
    unittest.main()
