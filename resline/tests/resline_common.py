"""What the resline scenario tests share: the menu's rows, the keys that make
choices, the pacing of the line's cycles and a reader of a cycle's screen."""

import re
import unittest

import pcrun
from resline_menu import MENU_FIRST_ROW, MENU_ROWS

PROMPT_END = (62, 15)   # where the cursor waits for the choice

STOP_ROWS = [  # rows 2 to 4 of the stop message
    " Proizoshlo izgotovlenie 5 podriad brakovannix rezistora",
    "                  Sistema otkliuchena",
    "           Nazhmite Enter dlia vihoda v Menu    ",
]

LIGHT_RED, YELLOW, WHITE, CYAN = 12, 14, 15, 3


def choose(number, first_key="x"):
    """Keys for a menu: the key it takes first, then the number typed as a line."""
    return f"{first_key} {number} Enter"


def credit_hops(count):
    """Keys that open the credit `count` times, each from the menu after the last."""
    return " ".join(f"{choose(4)} k" for _ in range(count))


# Pacing of one resistor's cycle in virtual milliseconds: three code outputs of
# 2000 ms each and 500 ms after the first, then the verdict (a reject adds
# 30 ms), the totals, and a last pause of 1350 ms before the screen is cleared.
GOOD_CYCLE_MS = 7850
REJECT_EXTRA_MS = 30
LAST_PAUSE_FROM_MS = 6500    # from the cycle's start, for a good resistor
LAST_PAUSE_MS = 1350


def cycle_ms(verdict):
    return GOOD_CYCLE_MS + (REJECT_EXTRA_MS if verdict == "BRAKOVANNII" else 0)


def end_of_cycle(m):
    """Virtual ms from the start of a cycle at which the m-th cycle from it
    (0: that one) is in its last pause whatever the verdicts before it: the
    cycles before it take 7850 to 7880 ms each, and its last pause runs from
    6500 (+30) to 7850 (+30) ms after its own start. Holds for m up to 40."""
    if not 0 <= m <= 40:
        raise ValueError("the pauses of cycles that far ahead no longer overlap")
    earliest_end = GOOD_CYCLE_MS * m + LAST_PAUSE_FROM_MS + LAST_PAUSE_MS
    latest_start = (GOOD_CYCLE_MS + REJECT_EXTRA_MS) * m + LAST_PAUSE_FROM_MS + REJECT_EXTRA_MS
    return (earliest_end + latest_start) // 2


def end_of_cycle_snaps(numbers, start_number=1):
    """Key script tokens that take the dump "cycleN" at the end of the cycle of
    each resistor N in `numbers`, counted from the key that started (or
    resumed) the cycle of resistor `start_number`."""
    times = [end_of_cycle(n - start_number) for n in numbers]
    return pcrun.snaps_at(times, [f"cycle{n}" for n in numbers])


class Cycle:
    """The end-of-cycle screen read back: resistor number, verdict, totals."""

    def __init__(self, screen, number, verdict, goden, brak):
        self.screen = screen
        self.number = number
        self.verdict = verdict
        self.goden = goden
        self.brak = brak

    def __repr__(self):
        return f"Cycle({self.number}, {self.verdict}, GODEN {self.goden}, BRAK {self.brak})"


def read_cycle(screen):
    """The Cycle that `screen` shows at the end of a cycle, or None when it
    shows something else."""
    number = re.match(r" {16}Nomer rezistora  (\d+)\s", screen.row(24))
    verdict = re.search(r"RESISTOR - (GODNII|BRAKOVANNII)", screen.row(14))
    goden = re.match(r"GODEN: (\d+)", screen.text(60, 24, 10))
    brak = re.match(r"BRAK:  (\d+)", screen.text(70, 24, 11))
    if not (number and verdict and goden and brak and screen.row(15).startswith("╚")):
        return None
    return Cycle(screen, int(number.group(1)), verdict.group(1), int(goden.group(1)), int(brak.group(1)))


def is_stop_message(screen):
    return screen.row(3).startswith(STOP_ROWS[1])


class ReslineTestCase(unittest.TestCase, pcrun.ScreenAssertions):
    maxDiff = None

    def run_resline(self, keys="", **options):
        return pcrun.run("resline", keys=keys, **options)

    def assertMenu(self, screen, typed=None):
        """`screen` shows the menu: waiting for its key, or with `typed`
        entered after the prompt."""
        self.assertRows(screen, MENU_FIRST_ROW, MENU_ROWS[:-1] + [MENU_ROWS[-1] + (typed or "")])
        if typed is None:
            self.assertEqual(screen.cursor, PROMPT_END, f"cursor\n{screen}")

    def assertCycle(self, screen, number=None):
        """`screen` shows a cycle's end (of resistor `number` if given); returns it."""
        cycle = read_cycle(screen)
        if cycle is None:
            self.fail(f"not the end of a cycle\n{screen}")
        if number is not None:
            self.assertEqual(cycle.number, number, f"resistor number\n{screen}")
        return cycle

    def assertVerdictColour(self, cycle, log_colour):
        """A reject shows light red; a good verdict in the colour of the log."""
        column, row = cycle.screen.find("RESISTOR - ")
        colour = LIGHT_RED if cycle.verdict == "BRAKOVANNII" else log_colour
        self.assertColours(cycle.screen, row, column + 11, column + 10 + len(cycle.verdict), fg=colour)
