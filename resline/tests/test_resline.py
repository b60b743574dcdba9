"""resline: the menu, its input, the credit and the nesting of menus and screens."""

import unittest

from resline_common import (CYAN, LIGHT_RED, MENU_FIRST_ROW, MENU_ROWS, ReslineTestCase, choose,
                            credit_hops, end_of_cycle_snaps, is_stop_message)

# Bound on menus open at once (see resline.cpp).
MAX_MENUS = 64

CREDIT_FIRST_ROW = 11


class MenuScreen(ReslineTestCase):
    def test_menu_rows_colour_and_cursor(self):
        result = self.run_resline("")
        self.assertStatus(result, 124)
        screen = result.dump()
        self.assertEqual(screen.mode, "text")
        self.assertMenu(screen)
        for row in [*range(1, MENU_FIRST_ROW), *range(16, 26)]:
            self.assertTrue(screen.blank(row), f"row {row} is not blank\n{screen}")
        for row in range(9, 15):
            self.assertColours(screen, row, 16, 65, fg=LIGHT_RED)
        self.assertColours(screen, 15, 18, 61, fg=LIGHT_RED)

    def test_first_key_neither_shows_nor_counts(self):
        result = self.run_resline("1 2 snap:typed Enter")
        typed = result.dump("typed")
        self.assertRows(typed, 15, [MENU_ROWS[-1] + "2"])
        self.assertEqual(typed.cursor, (63, 15))
        self.assertStatus(result, 124)
        self.assertEqual(result.dump().mode, "graphics", "the graph did not open")


class MenuInput(ReslineTestCase):
    """The typed number replaces the first key; when no number can be read,
    the first key's code stays the choice (Ctrl+A to Ctrl+D are 1 to 4)."""

    def outcome(self, result):
        if result.status == 0:
            return "ends"
        if result.status == 124 and result.dump().mode == "graphics":
            return "graph"
        if result.status == 124 and "Resistor production line control" in result.dump():
            return "credit"
        return f"status {result.status}"

    def test_choices(self):
        cases = [
            ("x 2 Enter", "graph"),
            ("x 4 Enter", "credit"),
            ("x 0x2 Enter", "graph"),       # hexadecimal
            ("x 04 Enter", "credit"),       # octal
            ("x 010 Enter", "ends"),        # octal 8: no such choice
            ('x "+4" Enter', "credit"),
            ("x Space 4 Enter", "credit"),  # blanks before the number
            ("x 4abc Enter", "credit"),
            ("x 0 Enter", "ends"),
            ("x -1 Enter", "ends"),
            ("x 5 Enter", "ends"),
            ("x abc Enter", "ends"),        # 'x' stays the choice
            ("Ctrl+D abc Enter", "credit"),
            ("Ctrl+B q Enter", "graph"),
            ("4 abc Enter", "ends"),        # the character '4' is code 52
        ]
        for keys, expected in cases:
            with self.subTest(keys=keys):
                result = self.run_resline(keys)
                self.assertEqual(self.outcome(result), expected, result.context())

    def test_failed_input_stays_failed(self):
        # 'q' is never consumed: every later menu takes its first key as the
        # choice without reading a line.
        exits = self.run_resline("Ctrl+D q Enter k Ctrl+C")
        self.assertStatus(exits, 1)
        closes = self.run_resline("Ctrl+D q Enter k x")
        self.assertStatus(closes, 0)


class Credit(ReslineTestCase):
    def test_three_centred_lines_in_cyan(self):
        result = self.run_resline(choose(4))
        self.assertStatus(result, 124)
        screen = result.dump()
        rows = range(CREDIT_FIRST_ROW, CREDIT_FIRST_ROW + 3)
        for row in range(1, 26):
            if row not in rows:
                self.assertTrue(screen.blank(row), f"row {row} is not blank\n{screen}")
        starts, centres = [], []
        for row in rows:
            line = screen.row(row)
            text = line.strip()
            first = line.index(text) + 1
            starts.append(first)
            centres.append(first + (len(text) - 1) / 2)
            self.assertColours(screen, row, 23, first + len(text) - 1, fg=CYAN)
        self.assertEqual(min(starts), 23, f"the widest line starts at column 23\n{screen}")
        self.assertLessEqual(max(centres) - min(centres), 0.5, f"lines not centred: {centres}\n{screen}")

    def test_any_key_opens_the_menu(self):
        result = self.run_resline(f"{choose(4)} k")
        self.assertStatus(result, 124)
        self.assertMenu(result.dump())


class Nesting(ReslineTestCase):
    def test_exit_from_deep_nesting(self):
        interrupt = "wait:1000 k"   # seen when the second cycle begins
        cases = {
            "three credits": f"{credit_hops(2)} {choose(3)}",
            "run, graph, credit": f"{choose(1)} {interrupt} 2 Enter k {choose(4)} k {choose(3)}",
            "stop message, run": f"{choose(1)} k {choose(1)} {interrupt} 3 Enter",
        }
        for name, keys in cases.items():
            with self.subTest(name):
                result = self.run_resline(keys)
                self.assertStatus(result, 1)
                self.assertMenu(result.dump(), typed="3")

    def test_invalid_number_goes_back_down(self):
        # A credit, graph or stop message below the closed menu closes too; a
        # paused line run resumes and goes on to its stop message.
        interrupt = "wait:1000 k"
        cases = [
            (f"{choose(9)}", 0, None),
            (f"{choose(4)} k {choose(9)}", 0, None),
            (f"{choose(2)} k {choose(9)}", 0, None),
            (f"{choose(1)} k {choose(9)}", 0, None),
            (f"{choose(1)} {interrupt} 9 Enter", 124, is_stop_message),
            (f"{choose(1)} {interrupt} 4 Enter k {choose(2)} k {choose(9)}", 124, is_stop_message),
        ]
        for keys, status, final in cases:
            with self.subTest(keys=keys):
                result = self.run_resline(keys)
                self.assertStatus(result, status)
                if final:
                    self.assertTrue(final(result.dump()), result.context())
                else:
                    self.assertEqual(result.dump().mode, "text", result.context())

    def test_bound_on_open_menus(self):
        # The deepest menu allowed still works ...
        deepest = self.run_resline(f"{credit_hops(MAX_MENUS - 1)} {choose(3)}")
        self.assertStatus(deepest, 1)
        self.assertMenu(deepest.dump(), typed="3")
        # ... one more is refused: the credit that wanted it closes, and so
        # does everything below it, so the program ends.
        refused = self.run_resline(f"{credit_hops(MAX_MENUS)} {choose(3)}")
        self.assertStatus(refused, 0)
        self.assertIn("Resistor production line control", refused.dump(), refused.context())

    def test_key_during_run_at_the_bound_is_dropped(self):
        keys = (f"{credit_hops(MAX_MENUS - 1)} {choose(1)} wait:1000 k "
                + end_of_cycle_snaps([2, 3], start_number=2))
        result = self.run_resline(keys)
        for number in (2, 3):
            cycle = self.assertCycle(result.dump(f"cycle{number}"), number)
            self.assertEqual(cycle.goden + cycle.brak, number)
        # Had the key stayed waiting, the stop message would have taken it.
        self.assertStatus(result, 124)
        self.assertTrue(is_stop_message(result.dump()), result.context())


if __name__ == "__main__":
    unittest.main()
