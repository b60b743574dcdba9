"""The headless and plain presenters, driven through the probe program."""

import os
import subprocess
import tempfile
import unittest

import pcrun

PROBE = os.environ.get("PC_PROBE", "probe")


def probe(what, keys="", **kwargs):
    return pcrun.run(PROBE, keys=keys, args=(what,), **kwargs)


class KeyScript(unittest.TestCase, pcrun.ScreenAssertions):
    def test_malformed_script_is_refused_before_the_program_starts(self):
        for token in ("F13", "byte:0x1FF", "Shift+Q", "wait:soon", '"open', r'"\q"', "wait:4294967296"):
            with self.subTest(token=token):
                result = probe("scan", keys=f"1 {token} Enter")
                self.assertStatus(result, 2)
                self.assertIn(token, result.stderr)
                self.assertFalse(result.has_dump(), "the program must not have started")

    def test_a_key_script_file_that_cant_be_read_is_refused_with_its_reason(self):
        with tempfile.TemporaryDirectory() as work:
            for path, reason in ((work, "Is a directory"), (os.path.join(work, "none"), "No such file or directory")):
                with self.subTest(path=path):
                    result = probe("scan", env={"PC_KEYS": None, "PC_KEYS_FILE": path})
                    self.assertStatus(result, 2)
                    self.assertEqual(result.stderr, f"cannot read the key script file {path}: {reason}\n")
                    self.assertFalse(result.has_dump())

    def test_a_dump_that_cant_be_written_ends_the_run_with_2(self):
        # A snap in the middle of the run ends it at once; the final dump of a
        # program that ends by itself replaces its status.
        with tempfile.TemporaryDirectory() as work:
            not_a_folder = os.path.join(work, "file")
            open(not_a_folder, "w").close()
            for what, keys, name in (("scan", "1 snap:typed 2 Enter", "typed"), ("exit7", "", "final")):
                with self.subTest(what=what):
                    result = probe(what, keys=keys, env={"PC_DUMP_DIR": not_a_folder})
                    self.assertStatus(result, 2)
                    self.assertEqual(result.stderr, f"cannot write the dump {not_a_folder}/{name}.json: Not a directory\n")

    def test_used_up_script_ends_with_124_and_a_final_dump(self):
        result = probe("scan", keys="7")
        self.assertStatus(result, 124)
        self.assertText(result.dump(), 1, 1, "7 ")

    def test_own_exit_status_and_final_dump(self):
        result = probe("exit7")
        self.assertStatus(result, 7)
        self.assertTrue(result.has_dump())


class StandardInput(unittest.TestCase, pcrun.ScreenAssertions):
    def test_scanf_leaves_what_it_did_not_take(self):
        result = probe("scan", keys='"12 abc" Enter')
        screen = result.dump()
        self.assertRow(screen, 1, "12 abc")           # the echo of the line
        self.assertRow(screen, 2, "got=1 a=12 b=-1")
        self.assertRow(screen, 3, "again=0 next=97")  # 'a' is still there, at once
        self.assertStatus(result, 0)

    def test_backspace_edits_the_line_before_enter(self):
        result = probe("scan", keys="1 9 Backspace 2 Space 3 Enter Enter 5 Enter")
        screen = result.dump()
        self.assertRow(screen, 1, "12 3")
        self.assertRow(screen, 2, "got=2 a=12 b=3")

    def test_line_editing(self):
        # Backspace after a Tab takes back every column the Tab moved; Ctrl+D
        # and Ctrl+Z on an empty line end the input, elsewhere they edit nothing.
        for keys, echo, got in (
                ("1 Tab Backspace 2 Space 3 Enter", "12 3", "got=2 a=12 b=3"),
                ('"1234567" Tab Tab Backspace Backspace 8 Space 9 Enter', "12345678 9", "got=2 a=12345678 b=9"),
                ("Ctrl+D", "", "got=-1 a=-1 b=-1"),
                ("Ctrl+Z", "", "got=-1 a=-1 b=-1"),
                ("4 Ctrl+D Ctrl+Z Space 5 Enter", "4 5", "got=2 a=4 b=5"),
        ):
            with self.subTest(keys=keys):
                screen = probe("scan", keys=keys).dump()
                self.assertRows(screen, 1, [echo, got] if echo else [got])

    def test_numbers_over_several_lines(self):
        result = probe("scan", keys="Enter 4 Enter 5 Enter 6 Enter")
        self.assertRow(result.dump(), 4, "got=2 a=4 b=5")


class IdleRule(unittest.TestCase, pcrun.ScreenAssertions):
    def test_idle_polling_gets_the_key(self):
        result = probe("poll-idle", keys="x")
        self.assertRow(result.dump(), 1, "key=120 after=0")

    def test_busy_polling_never_gets_a_key_without_a_wait(self):
        result = probe("poll-busy", keys="x")
        screen = result.dump()
        self.assertRow(screen, 6, "no key")

    def test_a_wait_lets_polling_see_the_key_on_virtual_time(self):
        result = probe("poll-busy", keys="wait:2500 x")
        self.assertRow(result.dump(), 4, "cycle 4 key 120")

    def test_blocked_program_lets_the_wait_pass_at_once(self):
        result = probe("poll-idle", keys="wait:5000 x")
        self.assertRow(result.dump(), 1, "key=120 after=5")

    def test_a_poll_after_a_poll_with_nothing_between_is_not_idle(self):
        # Two busy passes that poll and drop what they read, then the timed
        # key wait: every key reaches the wait.
        result = probe("two-passes", keys="a b wait:100 c")
        self.assertStatus(result, 124)
        self.assertRows(result.dump(), 1, ["pass 1 key=97", "pass 2 key=98", "pass 3 key=99", "pass 4"])

    def test_a_key_dropped_in_a_busy_pass_leaves_the_next_for_the_wait(self):
        # x comes during the pass's work and is dropped, with a pause after it;
        # y, with no wait of its own, still reaches the timed key wait.
        result = probe("drop-then-wait", keys="wait:30 x y")
        self.assertStatus(result, 124)
        self.assertRows(result.dump(), 1, ["pass 1 dropped [x] key=121", "pass 2 dropped []"])

    def test_spinning_polls_become_idle_and_take_the_key(self):
        # A key after a wait reaches the spinning loop at its time; a key with
        # no wait reaches it once it has spun long enough; then the end of the
        # script ends it.
        for keys, after in (("x", 0), ("wait:3000 x", 3)):
            with self.subTest(keys=keys):
                result = probe("poll-spin", keys=keys)
                self.assertRow(result.dump(), 1, f"key=120 after={after}")
                self.assertStatus(result, 124)

    def test_snap_after_wait_shows_work_in_progress(self):
        result = probe("poll-busy", keys="wait:1500 snap:mid")
        mid = result.dump("mid")
        self.assertRow(mid, 2, "cycle 2")
        self.assertTrue(mid.blank(3), str(mid))
        self.assertRow(result.dump(), 6, "no key")

    def test_each_timed_snap_at_its_own_time(self):
        result = probe("poll-busy", keys="wait:1500 snap:a wait:2000 snap:b")
        a, b = result.dump("a"), result.dump("b")
        self.assertRow(a, 2, "cycle 2")
        self.assertTrue(a.blank(3), str(a))
        self.assertRow(b, 4, "cycle 4")
        self.assertTrue(b.blank(5), str(b))

    def test_a_snap_before_a_wait_holds_nothing_back(self):
        # The wait still counts from the key before, and the snap is taken
        # when the key after the wait is given.
        for what, keys, row, text in (("poll-idle", "snap:a wait:5000 x", 1, "key=120 after=5"),
                                      ("poll-busy", "snap:a wait:2500 x", 4, "cycle 4 key 120")):
            with self.subTest(what=what):
                result = probe(what, keys=keys)
                self.assertRow(result.dump(), row, text)
                self.assertTrue(result.has_dump("a"))
        self.assertRow(result.dump("a"), 3, "cycle 3")

    def test_snap_before_a_key_is_taken_when_the_key_is_given(self):
        result = probe("scan", keys='"5 " snap:typed 6 Enter')
        self.assertRow(result.dump("typed"), 1, "5")
        self.assertRow(result.dump(), 2, "got=2 a=5 b=6")


class TimedKeyWait(unittest.TestCase, pcrun.ScreenAssertions):
    def test_each_key_arrives_in_its_time_and_the_script_end_ends_the_loop(self):
        # A key with no wait comes at once; a wait: key when its time falls
        # within a limit (90 ms: four 20 ms waits run out, the fifth gets it; a
        # key due just past a limit waits one more).
        result = probe("timed-wait", keys="a wait:90 b wait:101 c Enter")
        self.assertStatus(result, 124)
        self.assertRows(result.dump(), 1, ["key=97 waits=0", "key=98 waits=4", "key=99 waits=5", "key=13 waits=0"])

    def test_a_wait_with_no_key_after_it_passes_then_the_run_ends(self):
        result = probe("timed-wait", keys="a wait:1000 snap:later")
        self.assertStatus(result, 124)
        self.assertTrue(result.has_dump("later"))
        self.assertRows(result.dump(), 1, ["key=97 waits=0", ""])

    def test_one_wait_runs_out_or_leaves_the_key_for_getch(self):
        for limit, keys, rows in (
                ("40", "wait:50 x", ["waiting", "got=0"]),
                ("40", "wait:30 x", ["waiting", "got=1", "key=120"]),
                ("40", "x", ["waiting", "got=1", "key=120"]),
                ("0", "x", ["waiting", "got=0"]),          # no time: a first poll, which is busy
        ):
            with self.subTest(limit=limit, keys=keys):
                result = pcrun.run(PROBE, keys=keys, args=("timed-wait-once", limit))
                self.assertStatus(result, 0)
                self.assertRows(result.dump(), 1, rows)


class Speaker(unittest.TestCase):
    def test_tone_log_on_virtual_time_ignores_low_frequencies(self):
        result = probe("tones", sound_log=True)
        self.assertEqual(result.tones(), [(0, 440), (500, 880), (600, 0)])


class GraphicsScreen(unittest.TestCase, pcrun.ScreenAssertions):
    def test_drawing_shows_in_the_dump_and_closegraph_returns_to_text(self):
        result = probe("draw", keys="snap:drawn Enter snap:text Enter")
        drawn = result.dump("drawn")
        self.assertEqual(drawn.mode, "graphics")
        self.assertEqual(len(drawn.palette), 16)
        image = result.png("drawn")
        self.assertEqual((image.width, image.height), (640, 480))
        self.assertEqual((image.pixel(0, 0), image.pixel(639, 479), image.pixel(320, 240)), (14, 14, 14))
        self.assertEqual(set(image.points(1, (10, 10, 20, 20))), {(x, y) for x in range(10, 21) for y in range(10, 21)})
        font = pcrun.load_psf("866_8x8.psf")
        self.assertIsNone(image.text_difference(100, 100, "Ж", 14, font, background=0))
        text = result.dump("text")
        self.assertEqual(text.mode, "text")
        self.assertIn("back in text mode", text)
        self.assertEqual(result.png("text").height, 400)

    def test_palette_changes_show_on_pixels_already_drawn(self):
        result = probe("palette", keys="snap:before x snap:rgb x snap:background x")
        before, rgb, background = (result.png(n) for n in ("before", "rgb", "background"))
        self.assertEqual(before.pixel(50, 200), 1)
        self.assertEqual(before.palette[1], (0, 0, 0xAA))
        self.assertEqual(rgb.pixel(50, 200), 1)                  # the pixel keeps its colour number
        self.assertEqual(rgb.palette[1], (255, 129, 0))          # and shows the new colour
        self.assertEqual(rgb.palette[0], (0, 0, 0))
        self.assertEqual(background.palette[0], (0xAA, 0, 0))    # colour 0 shows as colour 4
        self.assertEqual(background.pixel(5, 5), 0)
        self.assertEqual(result.dump("background").palette[0], (0xAA, 0, 0))

    def test_drawing_without_a_screen_ends_with_255(self):
        result = probe("no-screen")
        self.assertStatus(result, 255)
        screen = result.dump()
        self.assertRow(screen, 1, "before")
        self.assertIn("not initialised", screen.row(2))
        self.assertFalse(screen.find("not reached"))

    def test_text_dump_draws_cells_in_their_colours(self):
        result = probe("scan", keys='"1 2" Enter Enter')
        image = result.png()
        self.assertEqual((image.width, image.height), (640, 400))
        font = pcrun.load_psf("866_8x16.psf")
        self.assertIsNone(image.text_difference(0, 0, "1 2", 7, font, background=0))


class PlainPresenter(unittest.TestCase):
    def plain(self, what, stdin):
        return probe(what, env={"PC_BACKEND": "plain"}, stdin=stdin)

    def test_lines_from_standard_input_and_text_to_standard_output(self):
        result = self.plain("scan", "3 4\n")
        self.assertEqual(result.stdout, "got=2 a=3 b=4\nagain=-1 next=-1\n")
        self.assertEqual(result.status, 0)

    def test_end_of_input_at_a_key_wait_ends_the_program(self):
        result = self.plain("draw", "")
        self.assertEqual(result.status, 255)   # no graphics screen in a pipe
        self.assertIn("not initialised", result.stdout)

    def test_key_wait_at_end_of_input(self):
        for what in ("poll-idle", "timed-wait"):
            with self.subTest(what=what):
                self.assertEqual(self.plain(what, "").status, 0)

    def test_timed_wait_takes_piped_keys_then_ends_with_the_input(self):
        result = self.plain("timed-wait", "ab")
        self.assertEqual(result.stdout, "key=97 waits=0\nkey=98 waits=0\n")
        self.assertEqual(result.status, 0)

    def test_timed_wait_runs_out_on_an_open_pipe(self):
        environment = dict(os.environ, PC_BACKEND="plain")
        with subprocess.Popen([PROBE, "timed-wait-once", "50"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              env=environment) as process:
            try:
                lines = [process.stdout.readline() for _ in range(2)]
            finally:
                process.stdin.close()
            self.assertEqual(lines, [b"waiting\n", b"got=0\n"])
            self.assertEqual(process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
