"""Sessions recorded under the terminal presenter in tmux (PC_RECORD), with
real pauses between the keys, and replayed under the headless presenter from
the file: the replay shows the screens tmux showed, cell for cell, and ends
with the same exit status."""

import os
import shutil
import signal
import tempfile
import time
import unittest

import pcrun
from resline_menu import MENU_FIRST_ROW, MENU_ROWS
from terminal_tmux import TerminalTest, bin_path, probe_path
from xvfb import XServer

PROMPT_ROW = MENU_FIRST_ROW + len(MENU_ROWS) - 2   # 0-based row of the menu's prompt


def looks(cells):
    """What a person sees of each cell: the foreground of a blank does not show."""
    return [[(c.char, c.bg, None if c.char == " " else c.fg) for c in row[:80]] for row in cells[:25]]


def dump_looks(screen):
    return [[(ch, a >> 4, None if ch == " " else a & 15) for ch, a in zip(line, attrs)]
            for line, attrs in zip(screen.lines, screen.attrs)]


class Recording(TerminalTest):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="recording-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.keys = os.path.join(self.folder, "session.keys")

    def record(self, program, env=None):
        return self.run_pane([bin_path(program)], env={"PC_RECORD": self.keys, **(env or {})})

    def recorded(self):
        with open(self.keys, encoding="utf-8") as f:
            return f.read()

    def replay(self, program):
        return pcrun.run(program, env={"PC_KEYS": None, "PC_KEYS_FILE": self.keys})

    def assertShows(self, live, screen):
        for row, (want, got) in enumerate(zip(live, dump_looks(screen)), 1):
            self.assertEqual(got, want, f"row {row} of {screen.name}; the recording:\n{self.recorded()}")

    def wait_for_menu(self, pane):
        pane.wait_for(lambda: pane.text()[PROMPT_ROW] == MENU_ROWS[-1].rstrip(), "the menu")

    def test_resline_line_graph_and_exit_replay_to_the_screen_and_status_tmux_had(self):
        if not shutil.which("Xvfb"):
            self.skipTest("Xvfb is not installed")
        server = XServer()
        self.addCleanup(server.stop)
        pane = self.record("resline", env={"DISPLAY": server.display})
        self.wait_for_menu(pane)
        pane.send("x")               # the menu's first key, taken without echo
        time.sleep(0.3)
        pane.send("5")
        time.sleep(0.2)
        pane.send("BSpace")          # the line is edited: 1 is what it reads
        time.sleep(0.2)
        pane.send("1")
        time.sleep(0.3)
        pane.send("Enter")
        # A mark 5 s into the first resistor shows it in the middle of its code
        # output. A key pressed then is taken when the second resistor begins,
        # 7.85 s after Enter, live and in the replay alike: the menu opens over
        # the paused line, and an invalid choice resumes it, numbered 2. A mark
        # shows it so, and a key then opens the menu when the third begins.
        pane.wait_for_text("Nomer rezistora  1")
        time.sleep(5)
        pane.send("C-F12")
        marks = [looks(pane.cells())]
        time.sleep(0.5)
        pane.send("y")
        self.wait_for_menu(pane)
        time.sleep(0.3)
        pane.send("9")
        time.sleep(0.2)
        pane.send("Enter")
        pane.wait_for_text("Nomer rezistora  2")
        time.sleep(1.5)
        pane.send("C-F12")
        marks.append(looks(pane.cells()))
        time.sleep(0.5)
        pane.send("z")
        self.wait_for_menu(pane)
        time.sleep(0.3)
        pane.send("2")
        time.sleep(0.2)
        pane.send("Enter")
        pane.wait_for_text("The graphics screen is open in a window of its own.")
        time.sleep(1.2)
        pane.send("Enter")           # closes the graph
        self.wait_for_menu(pane)
        pane.send("x")
        time.sleep(0.3)
        pane.send("3")
        pane.wait_for(lambda: pane.text()[PROMPT_ROW].endswith("> 3"), "the echo of 3")
        live = looks(pane.cells())
        pane.send("Enter")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(pane.stderr(), "")

        # The key during the run waits from Enter to its arrival, in the middle
        # of the first resistor; the mark's wait is part of it.
        tokens = self.recorded().split()
        at = [i for i, token in enumerate(tokens) if token.startswith('"y')]
        self.assertEqual(len(at), 1, self.recorded())
        waits = [int(token.removeprefix("wait:")) for token in tokens[tokens.index("Enter"):at[0]]
                 if token.startswith("wait:")]
        self.assertTrue(5000 <= sum(waits) < 7850, self.recorded())
        result = self.replay("resline")
        self.assertEqual(result.status, 1, result.context())
        self.assertShows(live, result.dump())
        # The line's values are drawn at random from the calendar, which the
        # recording's heading gives the replay: the measured voltage is the
        # live one. (The whole-second times beside it are read after work the
        # replay does not time, and may differ by a second.)
        same = [0, 1, 2, 3, 4, 23]
        for name, marked, number in zip(("mark1", "mark2"), marks, ("1", "2")):
            mark = result.dump(name)
            self.assertEqual([dump_looks(mark)[row] for row in same], [marked[row] for row in same], str(mark))
            voltage = next(row for row, line in enumerate(mark.lines) if "Unz=" in line)
            self.assertEqual(dump_looks(mark)[voltage], marked[voltage], f"{mark}\nthe recording:\n{self.recorded()}")
            self.assertIsNotNone(mark.find("Nomer rezistora  " + number), str(mark))
            self.assertIsNotNone(mark.find("Unz="), str(mark))
            self.assertIsNone(mark.find("RESISTOR"), str(mark))

    def test_keys_of_every_kind_a_mark_and_a_session_ended_by_sigterm(self):
        pane = self.record("keyview")
        pane.wait_for_text("Press keys")
        pane.send("ab Жя", literal=True)
        pane.wait_for_text("getch 239")
        time.sleep(1.1)
        pane.send("S-F12", "M-F4", "C-]", "M-x")   # Alt+X has no name: its scan code is kept
        pane.wait_for_text("getch 0 45")
        marked = looks(pane.cells())
        pane.send("C-F12")                           # the mark: the program gets nothing
        time.sleep(0.3)
        pane.send("BSpace", "F1")
        pane.wait_for_text("getch 0 59")
        live = looks(pane.cells())
        pane.kill(signal.SIGTERM)
        self.assertEqual(pane.status(), 128 + signal.SIGTERM)
        self.assertRestored(pane)

        recorded = self.recorded()
        self.assertIn('"ab Жя"', recorded)
        for token in ("Shift+F12", "Alt+F4", "byte:0x1D", "scan:0x2D", "snap:mark1", "Backspace", "F1"):
            self.assertIn(token, recorded.split(), recorded)
        self.assertNotIn("getch 0 138", pane.screen())
        result = self.replay("keyview")
        self.assertEqual(result.status, 124, result.context())   # the script ran out while it waited
        self.assertShows(marked, result.dump("mark1"))
        self.assertShows(live, result.dump())

    def test_a_mark_in_a_timed_wait_and_the_end_after_it_replay_as_the_session_went(self):
        # The timed key wait runs out with no key, and the program ends by
        # itself: the mark shows the screen of the wait, not the one after it,
        # and the replay waits the wait out too and ends with the same status.
        command = [probe_path(), "timed-wait-once", "3000"]
        pane = self.run_pane(command, env={"PC_RECORD": self.keys})
        pane.wait_for_text("waiting")
        time.sleep(0.5)
        pane.send("C-F12")
        marked = looks(pane.cells())
        self.assertEqual(pane.status(), 0)
        result = pcrun.run(command[0], args=command[1:], env={"PC_KEYS": None, "PC_KEYS_FILE": self.keys})
        self.assertEqual(result.status, 0, f"{result.context()}\nthe recording:\n{self.recorded()}")
        self.assertShows(marked, result.dump("mark1"))
        self.assertIsNotNone(result.dump().find("got=0"), str(result.dump()))

    def test_a_recording_that_cant_be_written_is_refused_before_the_terminal_is_taken(self):
        pane = self.run_pane([bin_path("keyview")], env={"PC_RECORD": os.path.join(self.folder, "no", "file")})
        self.assertEqual(pane.status(), 2)
        self.assertIn("cannot write the recording", pane.stderr())
        self.assertIn("No such file or directory", pane.stderr())
        self.assertRestored(pane)


if __name__ == "__main__":
    unittest.main()
