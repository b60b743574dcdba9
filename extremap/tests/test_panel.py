"""extremap: the parameter panel, the value cell editor and the surface-step box."""

import unittest

from extremap_common import (ALFA_Y, BLACK, E_Y, H_Y, RED, START_FIELDS_Y, SURFACE_STEP, VALUE_X, YELLOW,
                             ExtremapCase, f2_keys, f3_keys, run)

ROWS = [(43, "Tochnost", "E", "0.001"), (55, "Shag spuska", "alfa", "0.02"),
        (67, "Shag discretizazii", "h", "0.1"), (79, "Nachalnoe znachenie", "x1_0", "11"),
        (91, "Nachalnoe znachenie", "x2_0", "5"), (103, "Granizi poiska", "x1_{min}", "-15"),
        (115, None, "x1_{max}", "15"), (127, None, "x2_{min}", "-15"), (139, None, "x2_{max}", "15")]
STEP_BOX = (20, 144, 275, 182)


class Panel(ExtremapCase):
    def test_initial_values(self):
        image = run("").png()
        for y, caption, symbol, value in ROWS:
            with self.subTest(symbol=symbol):
                if caption:
                    self.assertTextAt(image, 292, y, caption, YELLOW)
                self.assertTextAt(image, 447, y, symbol, YELLOW, BLACK)
                self.assertCell(image, 138 if symbol == "x2_{max}" else y, value)

    def test_typed_value_stays_as_typed_and_is_stored(self):
        result = run(f3_keys(alfa="0.5") + " snap:typed " + f3_keys())
        typed = result.png("typed")
        self.assertCell(typed, E_Y, "0.001000")     # Enter alone shows the value kept
        self.assertCell(typed, ALFA_Y, "0.5")
        self.assertCell(typed, H_Y, "0.100000")
        self.assertCell(result.png(), ALFA_Y, "0.500000")

    def test_unreadable_or_zero_text_keeps_the_value(self):
        for typed in ("abc", "0", "-0.0", "1e39", "inf"):
            with self.subTest(typed=typed):
                result = run(f3_keys(alfa=typed) + " F7")
                image = result.png()
                self.assertCell(image, ALFA_Y, "0.020000")
                self.assertTextAt(image, 295, 205, "243", YELLOW, BLACK)   # the run used alfa 0.02

    def test_tenth_character_ends_the_entry_and_is_dropped(self):
        result = run('F3 Enter "1234.5678X" snap:ten Enter snap:done ' + f3_keys())
        ten = result.png("ten")
        self.assertCell(ten, ALFA_Y, "1234.5678")
        self.assertAllColour(ten, (525, H_Y, 614, H_Y + 9), BLACK)   # h is being entered
        self.assertCell(result.png("done"), H_Y, "0.100000")
        self.assertCell(result.png(), ALFA_Y, "1234.567749")   # stored as a float

    def test_each_start_field_sets_its_own_variable(self):
        values = ["1", "2", "-3", "4", "-5", "6"]
        result = run(f2_keys(*values) + " snap:typed " + f2_keys(*[None] * 6))
        for y, v in zip(START_FIELDS_Y, values):
            self.assertCell(result.png("typed"), y, v)
            self.assertCell(result.png(), y, f"{float(v):f}")

    def test_start_point_entered_outside_makes_the_run_leave(self):
        result = run(f2_keys(16, None, None, None, None, None) + " F7 snap:box Esc F8")
        self.assertTextAt(result.png("box"), 260, 220, "ne vxodit v", YELLOW)
        self.assertEqual(result.read_file("data"), "0 1.539800e+01 2.408008e+00 2.400221e+02\r\n")

    def test_a_value_too_long_for_its_cell_is_shown_in_it(self):
        # The value kept, after Enter alone, as it fits the cell's 11 characters:
        # fewer decimals first, then an exponent; the cell takes it away again.
        start = run("").png()
        for typed, shown in [("-1e30", "-1.0000e+30"), ("123456", "123456.0000"), ("1e10", "10000000000"),
                             ("-1234.5", "-1234.50000"), ("-123.25", "-123.250000")]:
            with self.subTest(typed=typed):
                result = run(f"{f2_keys(None, None, typed, None, None, None)} {f2_keys(*[None] * 6)} snap:shown "
                             + f2_keys(None, None, 5, None, None, None))
                self.assertCell(result.png("shown"), START_FIELDS_Y[2], shown)
                for snap in ("shown", "final"):
                    self.assertSameRegion(start, result.png(snap), (VALUE_X + 90, 0, 639, 479), "right of the cells")
                self.assertCell(result.png(), START_FIELDS_Y[2], "5")

    def test_extended_key_ends_the_text_and_takes_no_second_character(self):
        result = run('F3 Enter "7" Up "5" Enter Enter ' + f3_keys())
        self.assertCell(result.png(), ALFA_Y, "7.000000")
        self.assertCell(result.png(), H_Y, "0.100000")


class SurfaceStepBox(ExtremapCase):
    def test_opens_on_auto_and_ignores_keys_until_the_number_is_selected(self):
        result = run(f"snap:closed {SURFACE_STEP} snap:open 5 7 Esc snap:ignored Down snap:number Enter")
        opened = result.png("open")
        self.assertTextAt(opened, 27, 154, "Shag postroeniy", YELLOW, BLACK)
        self.assertTextAt(opened, 27, 167, "poverxnosti.", YELLOW, BLACK)
        self.assertTextAt(opened, 159, 161, "S", YELLOW, BLACK)
        self.assertTextAt(opened, 179, 154, "-1.000000", YELLOW, BLACK)
        self.assertTextAt(opened, 179, 167, "AUTO", RED, BLACK)
        self.assertSameScreen(opened, result.png("ignored"), "keys with AUTO selected")
        number = result.png("number")
        self.assertTextAt(number, 179, 154, "-1.000000", RED, BLACK)
        self.assertTextAt(number, 179, 167, "AUTO", YELLOW, BLACK)
        closed = result.png()
        self.assertSameRegion(run("Right").png(), closed, STEP_BOX, "box closed")

    def test_number_entry_keeps_the_box_open_and_sets_a_fixed_width(self):
        result = run(f'{SURFACE_STEP} Down x "10" Enter snap:entered Enter F5')
        entered = result.png("entered")
        self.assertTextAt(entered, 179, 154, "10.000000", RED, BLACK)   # the first key only opened the entry
        self.assertTextAt(entered, 179, 167, "AUTO", YELLOW, BLACK)
        self.assertEqual(result.png().pixel(25, 236), 3)               # band width 10

    def test_down_then_enter_with_a_number_gives_auto_again(self):
        number = f'{SURFACE_STEP} Down x "10" Enter Enter'
        result = run(f"{number} Enter Down Down Down Enter snap:again Down Enter F5")
        again = result.png("again")
        self.assertTextAt(again, 179, 154, "10.000000", RED, BLACK)    # opens on the number
        self.assertTextAt(again, 179, 167, "AUTO", YELLOW, BLACK)
        self.assertEqual(result.png().pixel(25, 236), 15)              # AUTO picture

    def test_up_switches_too_and_every_press_switches(self):
        result = run(f"{SURFACE_STEP} Up snap:one Up snap:two")
        self.assertTextAt(result.png("one"), 179, 154, "-1.000000", RED, BLACK)
        self.assertTextAt(result.png("two"), 179, 167, "AUTO", RED, BLACK)

    def test_the_band_width_entered_replaces_the_typed_text_and_stays_inside_the_box(self):
        before = run("Right").png()
        below_submenu = (STEP_BOX[2] + 1, 107, 639, 479)
        for typed, shown in [("100000", "100000.0000"), ("-1e30", "-1.0000e+30"), ("1e3", "1000.000000")]:
            with self.subTest(typed=typed):
                result = run(f'{SURFACE_STEP} Down x "{typed}" Enter snap:open Enter')
                opened = result.png("open")
                self.assertTextAt(opened, 179, 154, shown, RED, BLACK)
                self.assertAllColour(opened, (179 + 8 * len(shown), 154, 268, 163), BLACK)
                self.assertSameRegion(before, opened, below_submenu, "right of the box")
                self.assertSameScreen(before, result.png(), "box closed")

    def test_refused_band_width_shows_the_value_kept(self):
        result = run(f'{SURFACE_STEP} Down x "abc" Enter snap:refused')
        self.assertTextAt(result.png("refused"), 179, 154, "-1.000000", RED, BLACK)


if __name__ == "__main__":
    unittest.main()
