"""extremap: the start-up screen, the menu bar, the function list, the
Parameters submenu and the two switches, checked by pixel."""

import unittest

from extremap_common import (BLACK, BLUE, BUTTONS, BUTTON_RIGHT, CYAN, DARK, FONT, LABELS, PARAMETERS,
                             PLOT_INSIDE, WHITE, YELLOW, ExtremapCase, differing, region, run)

ITEMS = [("Nach. znacheniy     F2", 42), ("Zadanie E,alfa,h  F3", 57),
         ("Poisk max,min     F4", 72), ("Zadanie shaga s.", 87)]
LIST_ROWS = [40, 56, 72, 88]


def button_box(n):
    return (BUTTONS[n - 1][0], 3, BUTTON_RIGHT[n - 1], 23)


def button_face(n, caption, pressed):
    """{(x, y): colour} of the face inside button n's frame as drawn anew with
    `caption`: light grey, the caption in cyan, raised with its shadow."""
    left, top, right, bottom = button_box(n)
    face = {(x, y): 7 for x in range(left + 1, right) for y in range(top + 1, bottom)}
    layers = [(left + 7, top + 7, CYAN)] if pressed else [(left + 7, top + 7, DARK), (left + 5, top + 5, CYAN)]
    for x, y, colour in layers:
        for index, byte in enumerate(caption.encode("cp866")):
            for row, bits in enumerate(FONT.glyph(byte)):
                for column in range(8):
                    if bits & (0x80 >> column):
                        face[(x + 8 * index + column, y + row)] = colour
    return face


class StartUp(ExtremapCase):
    @classmethod
    def setUpClass(cls):
        cls.result = run("")
        cls.image = cls.result.png()
        cls.screen = cls.result.dump()

    def test_waits_in_graphics_mode_with_light_grey_background_and_black_colour_2(self):
        self.assertStatus(self.result, 124)
        self.assertEqual(self.screen.mode, "graphics")
        self.assertEqual(self.screen.palette[0], self.screen.palette[7])
        self.assertEqual(self.screen.palette[BLACK], (0, 0, 0))
        self.assertEqual(self.image.pixel(5, 300 - 200), 0)   # the background between the boxes

    def test_item_1_pressed_with_its_latin_caption_the_others_russian(self):
        x = BUTTONS[0][0]
        self.assertTextAt(self.image, x + 7, 10, "F1 Funkziy", CYAN)
        self.assertAllColour(self.image, (x, 23, BUTTON_RIGHT[0], 23), WHITE)       # bottom edge
        self.assertAllColour(self.image, (BUTTON_RIGHT[0], 3, BUTTON_RIGHT[0], 23), WHITE)
        for n in range(2, 8):
            with self.subTest(item=n):
                x, russian, _ = BUTTONS[n - 1]
                self.assertTextAt(self.image, x + 5, 8, russian, CYAN)
                self.assertAllColour(self.image, (x, 3, x, 23), WHITE)               # left edge
                self.assertAllColour(self.image, (x, 3, BUTTON_RIGHT[n - 1], 3), WHITE)
                self.assertEqual(self.image.pixel(x + 4, 5), 7)

    def test_bars_boxes_and_captions(self):
        self.assertEqual(self.image.pixel(1, 1), BLUE)
        self.assertEqual(self.image.pixel(100, 470), BLUE)
        self.assertAllColour(self.image, (0, 27, 639, 27), WHITE)
        self.assertTextAt(self.image, 15, 465, "Pomosh:", WHITE, BLUE)
        self.assertTextAt(self.image, 69, 44, "Vibrannay funcziy:", YELLOW, BLACK)   # one caption only
        self.assertTextAt(self.image, 29, 60, LABELS[0], WHITE, BLACK)
        self.assertTextAt(self.image, 69, 104, "Poisk exstremuma:", YELLOW, BLACK)
        self.assertTextAt(self.image, 100, 117, "MINIMUMA", YELLOW, BLACK)
        self.assertTextAt(self.image, 52, 154, "Postroenie traektorii:", YELLOW, BLACK)
        self.assertTextAt(self.image, 65, 167, "Drugim zvetom", YELLOW, BLACK)
        for text, x, y in [("i", 300, 186), ("x1_i", 360, 186), ("x2_i", 450, 186), ("f_i", 550, 186),
                           ("alfa Max", 300, 236), ("alfa Optimalnoe", 300, 249)]:
            self.assertTextAt(self.image, x, y, text, YELLOW, BLACK)
        self.assertAllColour(self.image, (293, 202, 336, 215), BLACK)   # empty result row
        self.assertAllColour(self.image, (451, 234, 570, 260), BLACK)
        self.assertEqual(self.image.pixel(20, 35), BLACK)               # dark outer border
        self.assertEqual(self.image.pixel(22, 60), YELLOW)              # thick yellow frame

    def test_empty_plot_frame_with_axes(self):
        self.assertAllColour(self.image, (27, 239, 264, 449), BLACK)
        self.assertAllColour(self.image, (24, 235, 26, 443), BLACK)
        self.assertAllColour(self.image, (23, 234, 262, 234), WHITE)
        self.assertAllColour(self.image, (23, 234, 23, 447), WHITE)
        self.assertAllColour(self.image, (266, 230, 266, 451), WHITE)
        self.assertAllColour(self.image, (20, 451, 266, 451), WHITE)
        self.assertEqual([self.image.pixel(258, y) for y in range(230, 239)], [WHITE] * 9)   # arrowhead
        self.assertEqual(self.image.pixel(262, 230), BLACK)
        self.assertTextAt(self.image, 4, 441, "x2", WHITE)
        self.assertTextAt(self.image, 252, 220, "x1", WHITE)


class MenuBar(ExtremapCase):
    def test_left_and_right_wrap_and_redraw_with_latin_captions(self):
        result = run("snap:start Left snap:left Right snap:back Right")
        start, left, back, final = (result.png(n) for n in ("start", "left", "back", "final"))
        # Left from item 1 selects item 7.
        self.assertTextAt(left, 558, 10, "F10 Exit", CYAN)
        self.assertTextAt(left, 8, 8, "F1 Funkziy", CYAN)
        self.assertAllColour(left, (3, 3, 3, 23), WHITE)
        # Right from item 7 selects item 1 again; only buttons 1 and 7 were redrawn.
        self.assertTextAt(back, 10, 10, "F1 Funkziy", CYAN)
        self.assertTextAt(back, 556, 8, "F10 Exit", CYAN)
        self.assertSameRegion(start, back, button_box(7), "button 7 raised again")
        self.assertTrue(all(x <= BUTTON_RIGHT[0] and y <= 23 for x, y in differing(start, back)),
                        "button 1 lost the shadow of its start-up caption, nothing else changed")
        # Right from item 1 selects item 2; item 3 keeps its start-up caption.
        self.assertTextAt(final, 103, 10, "Parametri", CYAN)
        self.assertTextAt(final, 8, 8, "F1 Funkziy", CYAN)
        self.assertTextAt(final, 186, 8, "F5 линии", CYAN)
        for n in range(3, 8):
            self.assertSameRegion(start, final, button_box(n), f"button {n}")
        self.assertFalse(differing(start, final, (0, 24, 639, 479)), "only the bar changes")

    def test_a_redrawn_button_holds_only_its_own_caption(self):
        # Buttons that were drawn before keep nothing of their earlier caption
        # or its shadow: item 1 at start-up, items 1 to 3 raised again and 4 pressed.
        cases = [("", {1: True}), ("Right Right Right", {1: False, 2: False, 3: False, 4: True})]
        for keys, buttons in cases:
            image = run(keys).png()
            for n, pressed in buttons.items():
                with self.subTest(keys=keys, button=n):
                    x, _, latin = BUTTONS[n - 1]
                    expected = button_face(n, latin, pressed)
                    wrong = [(p, image.pixel(*p), c) for p, c in expected.items() if image.pixel(*p) != c]
                    self.assertFalse(wrong, f"{len(wrong)} pixels of the face differ (pixel, is, expected): {wrong[:8]}")

    def test_function_keys_do_not_move_the_selection_and_other_keys_do_nothing(self):
        result = run("snap:start F9 x byte:0x20 PgUp snap:ignored F6 F6 Enter")
        self.assertSameScreen(result.png("start"), result.png("ignored"))
        self.assertTextAt(result.png(), 29, LIST_ROWS[1], LABELS[1], 10)   # Enter on item 1: the list

    def test_f10_and_enter_on_item_7_end_the_program(self):
        for keys in ("F10", "Left Enter"):
            with self.subTest(keys=keys):
                result = run(keys)
                self.assertStatus(result, 0)
                self.assertEqual(result.dump().mode, "text")


class FunctionList(ExtremapCase):
    # On the white list a normal row is green over its dark grey shadow; the
    # selected row is white (unseen) under green one pixel down and right.
    def assertNormalRow(self, image, k):
        y = LIST_ROWS[k - 1]
        self.assertTextAt(image, 29, y, LABELS[k - 1], 10)
        self.assertTrue(image.points(DARK, (29, y, 270, y + 8)), f"row {k} has its shadow")

    def assertSelectedRow(self, image, k):
        y = LIST_ROWS[k - 1]
        self.assertTextAt(image, 31, y + 1, LABELS[k - 1], 10)
        self.assertFalse(image.points(DARK, (29, y, 270, y + 8)), f"row {k} has no shadow")

    def test_opens_on_the_current_function_and_esc_restores_everything(self):
        result = run("snap:start F1 snap:list Esc")
        listing = result.png("list")
        self.assertAllColour(listing, (25, 35, 275, 35), WHITE)
        self.assertAllColour(listing, (26, 52, 274, 52), BLACK)
        self.assertSelectedRow(listing, 1)
        for k in (2, 3, 4):
            self.assertNormalRow(listing, k)
        self.assertSameScreen(result.png("start"), result.png(), "F1 Esc")

    def test_up_from_row_1_wraps_to_row_4_and_down_back(self):
        result = run("F1 Up snap:up Down")
        up = result.png("up")
        self.assertSelectedRow(up, 4)
        self.assertNormalRow(up, 1)
        self.assertSelectedRow(result.png(), 1)
        self.assertNormalRow(result.png(), 4)

    def test_down_enter_selects_function_2_without_drawing_an_empty_plot(self):
        result = run("snap:start F1 Down Enter")
        start, final = result.png("start"), result.png()
        self.assertTextAt(final, 29, 60, LABELS[1], YELLOW, BLACK)
        self.assertAllColour(final, (27, 239, 264, 449), BLACK)
        changed = differing(start, final)
        self.assertTrue(all(22 <= x <= 273 and 37 <= y <= 83 for x, y in changed), "only the function box")

    def test_new_function_redraws_a_shown_picture(self):
        shown = run("F5 F1 Down Enter").png()
        fresh = run("F1 Down Enter F5").png()
        self.assertSameScreen(shown, fresh)
        self.assertNotEqual(region(run("F5").png(), PLOT_INSIDE), region(shown, PLOT_INSIDE))

    def test_label_stays_yellow_after_choosing_the_current_function(self):
        result = run("F1 Down Enter F1 Up Enter")
        self.assertTextAt(result.png(), 29, 60, LABELS[0], YELLOW, BLACK)


class ParametersSubmenu(ExtremapCase):
    def assertOpenOnItem1(self, image):
        label, y = ITEMS[0]
        self.assertTextAt(image, 116, y, label, CYAN, None)
        self.assertNoText(image, 113, y - 2, label, CYAN)
        for label, y in ITEMS[1:]:
            self.assertTextAt(image, 113, y - 2, label, CYAN)

    def test_opens_on_item_1_every_time_and_esc_restores_the_screen(self):
        result = run(f"{PARAMETERS} snap:open Down Down snap:moved Esc snap:closed Enter snap:again")
        self.assertOpenOnItem1(result.png("open"))
        self.assertOpenOnItem1(result.png("again"))
        moved = result.png("moved")
        label, y = ITEMS[2]
        self.assertTextAt(moved, 116, y, label, CYAN)
        self.assertTextAt(moved, 113, ITEMS[0][1] - 2, ITEMS[0][0], CYAN)
        before = run("Right").png()
        self.assertSameScreen(before, result.png("closed"), "submenu closed")
        self.assertEqual(result.png("open").pixel(100, 40), BLUE)

    def test_up_wraps_to_item_4(self):
        image = run(f"{PARAMETERS} Up").png()
        label, y = ITEMS[3]
        self.assertTextAt(image, 116, y, label, CYAN)

    def test_item_3_toggles_the_extremum_and_closes(self):
        result = run(f"{PARAMETERS} Down Down Enter")
        image = result.png()
        self.assertTextAt(image, 100, 117, "MAXIMUMA", YELLOW, BLACK)
        self.assertSameRegion(run("Right F4").png(), image, (0, 0, 639, 479), "as F4")


class Switches(ExtremapCase):
    def test_f6_twice_returns_to_drugim_zvetom(self):
        result = run("snap:start F6 snap:once F6")
        self.assertTextAt(result.png("once"), 65, 167, "V chistoy oblasti", YELLOW, BLACK)
        self.assertSameScreen(result.png("start"), result.png(), "F6 F6")

    def test_f4_twice_returns_to_minimuma(self):
        result = run("snap:start F4 snap:once F4")
        self.assertTextAt(result.png("once"), 100, 117, "MAXIMUMA", YELLOW, BLACK)
        self.assertSameScreen(result.png("start"), result.png(), "F4 F4")


if __name__ == "__main__":
    unittest.main()
