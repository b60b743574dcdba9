"""The headless and plain presenters, driven through the probe program."""

import os
import unittest

import pcrun

PROBE = os.environ.get("PC_PROBE", "probe")


def probe(what, keys="", **kwargs):
    return pcrun.run(PROBE, keys=keys, args=(what,), **kwargs)


class KeyScript(unittest.TestCase, pcrun.ScreenAssertions):
    def test_malformed_script_is_refused_before_the_program_starts(self):
        for token in ("F13", "byte:0x1FF", "Shift+Q", "wait:soon", '"open'):
            with self.subTest(token=token):
                result = probe("scan", keys=f"1 {token} Enter")
                self.assertStatus(result, 2)
                self.assertIn(token, result.stderr)
                self.assertFalse(result.has_dump(), "the program must not have started")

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

    def test_polling_without_pause_lets_time_pass_and_ends_with_the_script(self):
        result = probe("poll-spin", keys="wait:3000 x")
        self.assertRow(result.dump(), 1, "key=120 after=3")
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

    def test_snap_before_a_key_is_taken_when_the_key_is_given(self):
        result = probe("scan", keys='"5 " snap:typed 6 Enter')
        self.assertRow(result.dump("typed"), 1, "5")
        self.assertRow(result.dump(), 2, "got=2 a=5 b=6")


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
        result = self.plain("poll-idle", "")
        self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
