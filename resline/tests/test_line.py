"""resline: the running line, cycle by cycle."""

import re
import unittest

import pcrun
from resline_common import (LAST_PAUSE_FROM_MS, LIGHT_RED, REJECT_EXTRA_MS, STOP_ROWS, WHITE, YELLOW,
                            ReslineTestCase, choose, cycle_ms, end_of_cycle, end_of_cycle_snaps,
                            is_stop_message, read_cycle)

FRAME_TOP = "╔═══════════Upravliaushaia EVM═══════════╗"
FRAME_BOTTOM = "╚" + "═" * 40 + "╝"
TIME_COLUMNS = [(39, 48), (57, 66), (71, 80)]


def step_times(number):
    """The line times of the ten step lines of resistor `number`'s cycle."""
    return [t + 13.5 * (number - 1) for t in (0.0, 0.1, 0.2, 0.3, 0.4, 0.42, 0.44, 0.45, 0.75, 10.5)]


class CycleScreen(ReslineTestCase):
    """The screens at the end of the first two cycles."""

    @classmethod
    def setUpClass(cls):
        cls.result = pcrun.run("resline", keys=f"{choose(1)} {end_of_cycle_snaps([1, 2])}")

    def check_log(self, screen, number):
        cycle = self.assertCycle(screen, number)
        self.assertRow(screen, 1, FRAME_TOP)
        self.assertRow(screen, 15, FRAME_BOTTOM)
        times = step_times(number)
        for row, step, label in ((2, 0, "  Zapusk   EMC"), (3, 1, "  Zapusk   EMZ"), (4, 2, "  Sbros  EMC"),
                                 (5, 3, "  Sbros  EMZ"), (7, 5, "  Raschet  Uypr            "),
                                 (12, 7, ""), (13, 8, "  Pusk EMM")):
            self.assertRow(screen, row, f"  {times[step]:.2f}    {label}")

        unz = re.fullmatch(rf"  {times[4]:.2f}      Pusk ACP  Unz=(\d\.\d\d\d) *", screen.row(6))
        self.assertIsNotNone(unz, f"row 6\n{screen}")
        step = round((float(unz.group(1)) - 3.43) / 0.14)
        self.assertIn(step, range(11))
        self.assertEqual(unz.group(1), f"{3.43 + 0.14 * step:.3f}")
        code = format(25 * step, "08b")   # in columns 41-48, 57-64 and 73-80
        self.assertRow(screen, 8, f"  {times[6]:.2f}      Vidaca Uupr na CAP: ".ljust(40)
                       + f"{code}        {code}        {code}")
        self.assertTrue(screen.blank(9) and screen.blank(11), f"rows 9 and 11\n{screen}")

        # Times of the code outputs on a whole-second clock: the first takes
        # 2.5 s, the other two exactly 4 and 2 s.
        times_row = screen.row(10)
        self.assertTrue(times_row[:38].isspace(), f"row 10\n{screen}")
        taken = [times_row[first - 1:last] for first, last in TIME_COLUMNS]
        self.assertIn(taken[0], ("2.000000 s", "3.000000 s"), f"row 10\n{screen}")
        self.assertEqual(taken[1:], ["4.000000 s", "2.000000 s"], f"row 10\n{screen}")

        self.assertRegex(screen.row(14), rf"^  {times[9]:.2f}      RESISTOR - {cycle.verdict} *$")
        self.assertText(screen, 17, 24, "Nomer rezistora")
        self.assertText(screen, 34, 24, str(number))
        self.assertText(screen, 60, 24, f"GODEN: {cycle.goden}")
        self.assertText(screen, 70, 24, f"BRAK:  {cycle.brak}")
        for row in (*range(16, 24), 25):
            self.assertTrue(screen.blank(row), f"row {row}\n{screen}")
        return cycle

    def check_colours(self, screen, cycle, log_colour):
        self.assertColours(screen, 24, 17, 31, fg=YELLOW)
        self.assertColours(screen, 24, 60, 60 + len(f"GODEN: {cycle.goden}") - 1, fg=WHITE)
        self.assertColours(screen, 24, 70, 70 + len(f"BRAK:  {cycle.brak}") - 1, fg=LIGHT_RED)
        self.assertVerdictColour(cycle, log_colour)
        # Everything else standard output wrote shows in the colour of the last clearing.
        verdict_column = screen.row(14).index("RESISTOR - ") + 11
        for row in range(1, 16):
            line = screen.row(row)
            last = len(line.rstrip()) if row != 14 else verdict_column - 1
            for col in range(1, last + 1):
                if line[col - 1] != " ":
                    self.assertEqual(screen.fg(col, row), log_colour, f"colour at ({col},{row})\n{screen}")

    def test_first_cycle(self):
        screen = self.result.dump("cycle1")
        cycle = self.check_log(screen, 1)
        self.assertEqual(screen.row(2)[:6], "  0.00")
        self.assertEqual(screen.row(14)[:7], "  10.50")
        self.assertEqual(cycle.goden + cycle.brak, 1)
        self.check_colours(screen, cycle, log_colour=LIGHT_RED)   # the menu's colour

    def test_second_cycle(self):
        screen = self.result.dump("cycle2")
        cycle = self.check_log(screen, 2)
        self.assertEqual(screen.row(2)[:7], "  13.50")
        self.assertEqual(cycle.goden + cycle.brak, 2)
        self.check_colours(screen, cycle, log_colour=WHITE)


# How many cycles one run of the program snaps: the pauses of later cycles
# can no longer be told apart without knowing the verdicts before them.
BATCH = 40
MOST_CYCLES = 5000


def cycles_to_stop(keys):
    """The end-of-cycle screens of a line run started by `keys`, read one batch
    of cycles per run of the program (each batch starts where the verdicts read
    so far put it), up to the cycle whose verdict stops the line: that one has
    no last pause, its stop message follows at once. Returns the cycles read
    and the start of the stopping cycle in ms after the key that started the run."""
    cycles = []
    while len(cycles) < MOST_CYCLES:
        start = sum(cycle_ms(c.verdict) for c in cycles)
        numbers = range(len(cycles) + 1, len(cycles) + 1 + BATCH)
        times = [start + end_of_cycle(m) for m in range(BATCH)]
        result = pcrun.run("resline", keys=f"{keys} {pcrun.snaps_at(times, [f'cycle{n}' for n in numbers])}")
        for number in numbers:
            screen = result.dump(f"cycle{number}")
            if is_stop_message(screen):
                return cycles, sum(cycle_ms(c.verdict) for c in cycles)
            cycle = read_cycle(screen)
            if cycle is None or cycle.number != number:
                raise AssertionError(f"not the end of the cycle of resistor {number}\n{screen}")
            cycles.append(cycle)
    raise AssertionError(f"the line did not stop within {MOST_CYCLES} cycles")


class LineRun(ReslineTestCase):
    @classmethod
    def setUpClass(cls):
        cls.cycles, cls.last_start = cycles_to_stop(choose(1))
        cls.verdicts = "".join("B" if c.verdict == "BRAKOVANNII" else "G" for c in cls.cycles)

    def test_totals_follow_the_verdicts(self):
        for i, cycle in enumerate(self.cycles):
            seen = self.verdicts[:i + 1]
            self.assertEqual((cycle.goden, cycle.brak), (seen.count("G"), seen.count("B")),
                             f"totals after {seen}\n{cycle.screen}")
            if i > 0:   # standard output is white from the second cycle on
                self.assertVerdictColour(cycle, log_colour=WHITE)

    def test_codes_follow_the_voltages(self):
        voltages = set()
        for cycle in self.cycles:
            unz = re.search(r"Unz=(\d\.\d{3})", cycle.screen.row(6)).group(1)
            step = round((float(unz) - 3.43) / 0.14)
            self.assertEqual(unz, f"{3.43 + 0.14 * step:.3f}", str(cycle.screen))
            written = [cycle.screen.text(first, 8, 8) for first in (41, 57, 73)]
            self.assertEqual(written, [format(25 * step, "08b")] * 3, str(cycle.screen))
            voltages.add(unz)
        self.assertLessEqual({"3.430", "4.830"}, voltages)   # 00000000 and 11111010

    def test_stops_at_the_fifth_reject_in_a_row(self):
        self.assertTrue(self.verdicts.endswith("BBBB"), self.verdicts)
        self.assertNotIn("BBBBB", self.verdicts, f"the line should have stopped earlier: {self.verdicts}")

        # The stopping cycle, seen in the pause after its verdict, then the stop message.
        reject_pause = self.last_start + LAST_PAUSE_FROM_MS + REJECT_EXTRA_MS // 2
        result = self.run_resline(f"{choose(1)} {pcrun.snaps_at([reject_pause], ['last'])}")
        last = result.dump("last")
        self.assertText(last, 34, 24, str(len(self.cycles) + 1))
        self.assertRegex(last.row(14), r"RESISTOR - BRAKOVANNII *$", str(last))
        self.assertStatus(result, 124)
        screen = result.dump()
        self.assertRows(screen, 1, ["", *STOP_ROWS])
        for row in range(5, 26):
            self.assertTrue(screen.blank(row), f"row {row}\n{screen}")
        for row, text in enumerate(STOP_ROWS, 2):
            self.assertColours(screen, row, 1, len(text), fg=WHITE)

    def test_any_key_after_the_stop_opens_the_menu(self):
        result = self.run_resline(f"{choose(1)} k")
        self.assertStatus(result, 124)
        self.assertMenu(result.dump())

    def test_key_during_run_then_invalid_number(self):
        # The key waits until the fourth cycle begins; the menu it opens takes
        # it as its first key, and the invalid number resumes the run there.
        keys = " ".join([
            choose(1),
            end_of_cycle_snaps([3]),
            "wait:200 k snap:menu 9 Enter",
            end_of_cycle_snaps([4, 5], start_number=4),
        ])
        result = self.run_resline(keys)
        before = self.assertCycle(result.dump("cycle3"), 3)
        self.assertMenu(result.dump("menu"))
        resumed = self.assertCycle(result.dump("cycle4"), 4)
        after = self.assertCycle(result.dump("cycle5"), 5)

        for earlier, later in ((before, resumed), (resumed, after)):
            good = later.verdict == "GODNII"
            self.assertEqual((later.goden, later.brak), (earlier.goden + good, earlier.brak + (not good)),
                             f"{earlier} then {later}\n{later.screen}")
        # The resumed cycle drew over the menu; the next one cleared the screen first.
        self.assertIn("Zapusk upravliaushei EVM", resumed.screen.row(9), str(resumed.screen))
        self.assertTrue(after.screen.blank(9), str(after.screen))
        self.assertStatus(result, 124)
        self.assertTrue(is_stop_message(result.dump()), result.context())


if __name__ == "__main__":
    unittest.main()
