"""extremap: the level picture, the F7 run with its trajectory, message boxes,
the result row, the step multipliers and the file "data"."""

import re
import unittest

from extremap_common import (BLACK, BLUE, END_PIXEL, PLOT, PLOT_INSIDE, START_PIXEL, YELLOW, ExtremapCase,
                             differing, f2_keys, f3_keys, region, run)

RESULT_CELLS = [(293, 202, 336, 215), (344, 202, 427, 215), (433, 202, 517, 215), (524, 202, 615, 215)]
RESULT_X = [295, 345, 437, 530]   # where the texts of the result row start
ALFA_CELLS = (451, 234, 570, 260)
BOX = (240, 190, 410, 260)
FIRST_COLOUR = 8      # the first value of the unseeded generator, random(16)
SECOND_COLOUR = 14    # its second value is 2, drawn as 14
FUNCTION_3 = "F1 Down Down Enter"
FUNCTION_4 = "F1 Up Enter"
NOT_FOUND = "ne naydena"   # a step multiplier the search did not find
LINE = re.compile(r"^(\d+) (-?\d\.\d{6}e[+-]\d\d) (-?\d\.\d{6}e[+-]\d\d) (-?\d\.\d{6}e[+-]\d\d)\r$")


def data_lines(result):
    text = result.read_file("data", binary=True).decode("ascii")
    lines = text.split("\n")
    assert lines[-1] == "", "the file ends with a line end"
    return lines[:-1]


class RunCase(ExtremapCase):
    def assertAlfaCells(self, image, alfa_max, optimal):
        """The two step-multiplier cells show exactly these texts."""
        for (x, y), text in [((455, 235), alfa_max), ((455, 250), optimal)]:
            self.assertTextAt(image, x, y, text, YELLOW, BLACK)
            self.assertAllColour(image, (x + 8 * len(text), y, ALFA_CELLS[2], y + 7), BLACK)


class Picture(ExtremapCase):
    @classmethod
    def setUpClass(cls):
        cls.result = run("snap:start F5 snap:picture F5 snap:empty F5")
        cls.picture = cls.result.png("picture")

    def test_auto_bands_of_function_1(self):
        image = self.picture
        self.assertEqual(image.pixel(25, 236), 15)                    # F = 4353 at (-15, -15): band 15
        self.assertEqual(image.pixel(148, 345), BLACK)                # n < 1 around the minimum
        colours = {image.pixel(x, y) for x in range(PLOT[0], PLOT[2] + 1) for y in range(PLOT[1], PLOT[3] + 1)}
        self.assertEqual(colours, {BLACK, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15})   # no 10, no 16
        self.assertAllColour(image, (256, 239, 264, 449), BLACK)      # right of the grid
        self.assertAllColour(image, (27, 442, 255, 449), BLACK)       # below it

    def test_f5_toggles_between_the_same_picture_and_the_empty_frame(self):
        self.assertSameScreen(self.result.png("start"), self.result.png("empty"), "F5 F5")
        self.assertSameScreen(self.picture, self.result.png(), "F5 F5 F5")

    def test_fixed_band_width_10_repeats_the_colours_every_160(self):
        image = run("Right Enter Down Down Down Enter Down x 10 Enter Enter F5").png()
        self.assertEqual(image.pixel(25, 236), 3)   # 4353 / 10 = 435.3, folded to 3.3
        fixed = {image.pixel(x, 300) for x in range(PLOT[0], PLOT[2] + 1)}
        self.assertNotIn(10, fixed)
        self.assertNotEqual(region(image, PLOT), region(self.picture, PLOT))

    def test_bounds_equal_on_an_axis_are_refused_with_a_message(self):
        keys = f2_keys(None, None, 3, 3, None, None)
        result = run(f"snap:start {keys} snap:set F5 snap:f5 Esc snap:after F7 snap:f7 Esc F6")
        for snap in ("f5", "f7"):
            image = result.png(snap)
            self.assertTextAt(image, 260, 200, "Granizi poiska", YELLOW, BLUE)
            self.assertTextAt(image, 260, 220, "ne zadayut", YELLOW, BLUE)
            self.assertTextAt(image, 260, 240, "oblasti", YELLOW, BLUE)
        self.assertSameScreen(result.png("set"), result.png("after"), "no picture, screen restored")
        after_f7 = result.png()
        self.assertAllColour(after_f7, RESULT_CELLS[0], BLACK)           # no run was made
        self.assertTextAt(after_f7, 65, 167, "V chistoy oblasti", YELLOW, BLACK)   # keys go on

    def test_reversed_bounds_give_an_auto_band_width_of_0_and_no_bands(self):
        image = run(f2_keys(None, None, 15, -15, 15, -15) + " F5").png()
        self.assertAllColour(image, (27, 239, 264, 449), BLACK)


class FirstRun(RunCase):
    @classmethod
    def setUpClass(cls):
        cls.result = run("F7")
        cls.image = cls.result.png()
        cls.picture = run("F5").png()

    def test_picture_then_trajectory_and_circle_in_the_first_colour(self):
        changed = differing(self.picture, self.image, PLOT_INSIDE)
        self.assertGreater(len(changed), 100)
        self.assertEqual({self.image.pixel(x, y) for x, y in changed}, {FIRST_COLOUR})
        self.assertEqual(self.image.pixel(*START_PIXEL), FIRST_COLOUR)
        x, y = END_PIXEL
        for px, py in [(x + 3, y), (x - 3, y), (x, y + 3), (x, y - 3)]:
            self.assertEqual(self.image.pixel(px, py), FIRST_COLOUR, (px, py))

    def test_result_row_and_step_multipliers(self):
        for x, text in [(295, "243"), (345, "9.505e-01"), (437, "9.500e-01"), (530, "1.042e+00")]:
            self.assertTextAt(self.image, x, 205, text, YELLOW, BLACK)
        self.assertTextAt(self.image, 455, 235, "0.062000", YELLOW, BLACK)
        self.assertTextAt(self.image, 455, 250, "0.0570", YELLOW, BLACK)

    def test_only_the_plot_and_the_result_cells_change(self):
        changed = differing(self.picture, self.image)
        outside = [(x, y) for x, y in changed
                   if not (PLOT_INSIDE[0] <= x <= PLOT_INSIDE[2] and PLOT_INSIDE[1] <= y <= PLOT_INSIDE[3])
                   and not any(l <= x <= r and t <= y <= b for l, t, r, b in RESULT_CELLS + [ALFA_CELLS])]
        self.assertFalse(outside, outside[:8])

    def test_f8_writes_every_step(self):
        result = run("F7 F8")
        lines = data_lines(result)
        self.assertEqual(len(lines), 244)
        for number, line in enumerate(lines):
            match = LINE.match(line)
            self.assertTrue(match, repr(line))
            self.assertEqual(int(match.group(1)), number)
        self.assertEqual(lines[0], "0 1.059800e+01 2.408008e+00 1.248413e+02\r")
        self.assertEqual(lines[-1], "243 9.504745e-01 9.499999e-01 1.042454e+00\r")


class Trajectories(ExtremapCase):
    SECOND_START = f2_keys(-11, None, None, None, None, None)

    def test_mode_1_keeps_the_first_trajectory_and_draws_in_the_next_colour(self):
        result = run(f"F7 snap:first {self.SECOND_START} F7")
        picture = run("F5").png()
        first, final = result.png("first"), result.png()
        first_path = differing(picture, first, PLOT_INSIDE)
        kept = {final.pixel(x, y) for x, y in first_path}
        self.assertIn(FIRST_COLOUR, kept)
        self.assertLessEqual(kept, {FIRST_COLOUR, SECOND_COLOUR})
        self.assertIn(SECOND_COLOUR, {final.pixel(x, y) for x, y in differing(picture, final, PLOT_INSIDE)})

    def test_mode_2_redraws_the_picture_before_each_run(self):
        result = run(f"F6 F7 {self.SECOND_START} F7")
        picture = run("F5").png()
        final = result.png()
        self.assertEqual({final.pixel(x, y) for x, y in differing(picture, final, PLOT_INSIDE)}, {SECOND_COLOUR})
        self.assertNotEqual(final.pixel(*START_PIXEL), FIRST_COLOUR)   # the first start is gone

    def test_new_bounds_map_with_the_spacing_of_the_shown_picture(self):
        # x1_min -15 -> -5 while the picture of [-15, 15] stays: the start point (11, 5)
        # lands at (11 + 5) / (30 / 231) + 25 = 148.
        result = run("F5 " + f2_keys(None, None, -5, None, None, None) + " F7")
        self.assertEqual(result.png().pixel(148, START_PIXEL[1]), FIRST_COLOUR)


class OutsideAndLimits(RunCase):
    def test_maximum_of_function_1_shows_the_message_and_restores_the_screen(self):
        result = run("F4 F7 snap:box Esc")
        box = result.png("box")
        self.assertTextAt(box, 260, 200, "Tochka exstremuma", YELLOW, BLUE)
        self.assertTextAt(box, 260, 220, "ne vxodit v", YELLOW, BLUE)
        self.assertTextAt(box, 260, 240, "interval poiska", YELLOW, BLUE)
        self.assertEqual(box.pixel(240, 190), BLUE)
        self.assertEqual(box.pixel(410, 260), BLUE)
        final = result.png()
        self.assertSameRegion(run("F4 F5").png(), final, BOX, "under the box")
        for cell in RESULT_CELLS + [ALFA_CELLS]:
            self.assertAllColour(final, cell, BLACK)
        self.assertStatus(result, 124)

    def test_a_run_outside_keeps_the_step_multipliers_and_clears_the_result_row(self):
        result = run("F7 F4 F7 Enter F8")
        final = result.png()
        for cell in RESULT_CELLS:
            self.assertAllColour(final, cell, BLACK)
        self.assertTextAt(final, 455, 235, "0.062000", YELLOW, BLACK)
        self.assertTextAt(final, 455, 250, "0.0570", YELLOW, BLACK)
        lines = data_lines(result)
        last = LINE.match(lines[-1])
        self.assertEqual(int(last.group(1)), len(lines) - 1)
        self.assertGreater(abs(float(last.group(3))), 15)   # the outside point is the last line

    def test_maximum_of_function_4_converges_without_step_multipliers(self):
        image = run(f"F7 {FUNCTION_4} F4 F7").png()
        for x, text in [(295, "1931"), (345, "4.546e-01"), (437, "4.520e-01"), (530, "2.005e+01")]:
            self.assertTextAt(image, x, 205, text, YELLOW, BLACK)
        self.assertAllColour(image, ALFA_CELLS, BLACK)

    def test_start_on_a_bound_shows_no_converging_multiplier(self):
        image = run(f2_keys(15, None, None, None, None, None) + " F7").png()
        self.assertAlfaCells(image, NOT_FOUND, NOT_FOUND)

    def test_step_multiplier_search_passes_over_trials_that_do_not_settle(self):
        cases = [
            # alfa 0.001 to 0.005 stop moving short of E: the search goes on to 0.063.
            (f3_keys(e="1e-5", alfa="0.05"), "136", "0.062000", "0.0580"),
            # Function 3 with an E floats hardly reach: 112 of the 381 trials
            # circle round the settling point; 0.382 is the first to leave.
            (f"{FUNCTION_3} {f3_keys(e='1e-9')}", "266", "0.380999", "0.3200"),
        ]
        for keys, index, alfa_max, optimal in cases:
            with self.subTest(keys=keys):
                result = run(keys + " F7")
                image = result.png()
                self.assertTextAt(image, 295, 205, index, YELLOW, BLACK)
                self.assertAlfaCells(image, alfa_max, optimal)
                self.assertStatus(result, 124)

    def test_a_run_that_ends_before_its_first_step_shows_its_start_point(self):
        # E + 1 rounds to E: no step is made, and F8 writes no line.
        for e in ("1e8", "1e30"):
            with self.subTest(e=e):
                result = run(f3_keys(e=e) + " F7 F8")
                image = result.png()
                for x, text in zip(RESULT_X, ["-", "1.100e+01", "5.000e+00", "3.570e+02"]):
                    self.assertTextAt(image, x, 205, text, YELLOW, BLACK)
                self.assertEqual(result.read_file("data", binary=True), b"")
                self.assertStatus(result, 124)

    def test_a_point_that_is_not_a_number_has_left_the_search_area(self):
        # From (1e19, 1e19) F overflows and the gradient is not a number; the
        # bounds of +-1e38 would hold any number.
        bounds = f2_keys("1e19", "1e19", "-1e38", "1e38", "-1e38", "1e38")
        result = run(f"{bounds} F7 snap:box Esc")
        box = result.png("box")
        self.assertTextAt(box, 260, 200, "Tochka exstremuma", YELLOW, BLUE)
        self.assertTextAt(box, 260, 220, "ne vxodit v", YELLOW, BLUE)
        self.assertSameScreen(run(f"{bounds} F5").png(), result.png(), "no result row, no segment")

    def test_a_run_that_fills_the_step_table_stops_with_a_message(self):
        keys = f"{FUNCTION_3} {f2_keys(1, 1, None, None, None, None)} {f3_keys(alfa=0.49)} F7 snap:full Esc F8"
        result = run(keys)
        full = result.png("full")
        self.assertTextAt(full, 260, 200, "Tochka exstremuma", YELLOW, BLUE)
        self.assertTextAt(full, 260, 220, "ne naydena za", YELLOW, BLUE)
        self.assertTextAt(full, 260, 240, "3000 shagov", YELLOW, BLUE)
        final = result.png()
        self.assertAllColour(final, RESULT_CELLS[0], BLACK)
        lines = data_lines(result)
        self.assertEqual(len(lines), 3000)
        self.assertTrue(lines[-1].startswith("2999 "))

    def test_every_trial_converging_at_once_ends_the_search(self):
        image = run(f3_keys(e=1000) + " F7").png()
        self.assertTextAt(image, 295, 205, "0", YELLOW, BLACK)
        self.assertTextAt(image, 455, 235, "0.999991", YELLOW, BLACK)
        self.assertTextAt(image, 455, 250, "0.0010", YELLOW, BLACK)


class DataFile(ExtremapCase):
    def test_f8_before_any_run_writes_an_empty_file_and_f8_again_replaces_it(self):
        result = run("F8")
        self.assertEqual(result.read_file("data", binary=True), b"")
        result = run("F7 F8 F4 F7 Esc F8", files={"data": "old\r\n" * 300})
        lines = data_lines(result)
        self.assertLess(len(lines), 10)
        self.assertTrue(lines[0].startswith("0 "))

    def test_data_that_cannot_be_written_is_reported_and_the_program_goes_on(self):
        result = run("snap:before F7 snap:run F8 snap:failed Esc snap:after F6", files={"data/inside": ""})
        failed = result.png("failed")
        self.assertTextAt(failed, 260, 200, "Oshibka zapisi", YELLOW, BLUE)
        self.assertTextAt(failed, 260, 220, "fayla data", YELLOW, BLUE)
        self.assertSameScreen(result.png("run"), result.png("after"), "box removed")
        self.assertTextAt(result.png(), 65, 167, "V chistoy oblasti", YELLOW, BLACK)
        self.assertStatus(result, 124)


if __name__ == "__main__":
    unittest.main()
