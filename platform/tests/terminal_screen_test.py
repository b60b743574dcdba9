"""The terminal presenter's screen under tmux: text, colours and code page 866
at their cells, the fallback for 8 colours, the 50-row mode, a terminal too
small, the graphics screen with and without a display."""

import shutil
import subprocess
import unittest

import pcrun
from resline_menu import MENU_FIRST_ROW, MENU_ROWS as MENU
from terminal_tmux import Cell, TerminalTest, bin_path, probe_path
from xvfb import XServer

MENU_TOP = MENU_FIRST_ROW - 1   # 0-based row of the menu's upper frame
LIGHT_RED = 12

# What each code page 866 byte looks like on the screen.
SYMBOLS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(byte):
    if byte < 0x20:
        return SYMBOLS[byte]
    if byte == 0x7F:
        return "⌂"
    return bytes([byte]).decode("cp866")


def wait_for_menu(pane):
    pane.wait_for(lambda: pane.text()[MENU_TOP + 6] == MENU[6].rstrip(), "the menu")


class Menu(TerminalTest):
    def test_menu_in_its_colours_with_the_cursor_after_the_prompt(self):
        pane = self.run_pane([bin_path("resline")])
        wait_for_menu(pane)
        text = pane.text()
        self.assertEqual(text[MENU_TOP:MENU_TOP + 7], [row.rstrip() for row in MENU])
        self.assertTrue(all(not row.strip() for row in text[:MENU_TOP] + text[MENU_TOP + 7:25]))
        cells = pane.cells()
        for row in range(MENU_TOP, MENU_TOP + 7):
            for column in range(len(MENU[row - MENU_TOP])):
                cell = cells[row][column]
                self.assertEqual((cell.fg, cell.bg, cell.bold), (LIGHT_RED, 0, False), f"cell {column},{row}")
        self.assertEqual((cells[3][10].fg, cells[3][10].bg), (7, 0), "a cell the menu leaves blank")
        flags = pane.flags()
        self.assertEqual((flags["cursor_x"], flags["cursor_y"], flags["cursor_flag"]), (len(MENU[6]), MENU_TOP + 6, 1))

    def test_typed_choice_is_echoed_while_the_line_is_read(self):
        pane = self.run_pane([bin_path("resline")])
        wait_for_menu(pane)
        pane.send("x")   # the menu takes a first key without echo, then reads a line
        pane.send("4")
        pane.wait_for(lambda: pane.text()[MENU_TOP + 6] == MENU[6] + "4", "the echo of 4")
        pane.send("Enter")
        pane.wait_for_text("made by the pcsuite team")


class Cells(TerminalTest):
    def check_attributes_and_characters(self, term, expected_look):
        pane = self.run_pane([probe_path(), "attrs"], term=term)
        pane.wait_for(lambda: pane.text()[15].startswith("F0 F1"), "the table of attributes")
        cells = pane.cells()
        for a in range(256):
            row, column = a // 16, (a % 16) * 3
            got = cells[row][column]
            self.assertEqual("".join(c.char for c in cells[row][column:column + 2]), f"{a:02X}")
            self.assertEqual((got.fg, got.bg, got.bold), expected_look(a), f"attribute {a:02X} under {term}")
        shown = "".join("".join(c.char for c in cells[17 + r][:64]) for r in range(4))
        self.assertEqual(shown, "".join(glyph(b) for b in range(256)))

    def test_sixteen_colours_on_every_attribute_and_every_character(self):
        for term in ("tmux-256color", "screen-256color", "xterm-16color"):
            with self.subTest(term=term):
                self.check_attributes_and_characters(term, lambda a: (a & 15, a >> 4, False))

    def test_eight_colours_show_a_bright_foreground_bold_and_lose_a_bright_background(self):
        self.check_attributes_and_characters("xterm", lambda a: (a & 7, (a >> 4) & 7, bool(a & 8)))

    def test_a_run_of_coloured_updates_leaves_the_screen_the_model_holds(self):
        # Each update sends only what changed, in the colours and from the
        # cursor position the terminal is left in by the one before: the
        # pane must end as the headless dump of the same run, every cell in
        # its character and colours, the cursor where the program put it; and
        # after the program its last screen stays printed. A terminal that
        # scrolls after its bottom right cell (ansi) still gets that cell.
        model = pcrun.run(probe_path(), args=("colour-updates",)).dump()
        sixteen = lambda a: (a & 15, a >> 4, False)
        eight = lambda a: (a & 7, (a >> 4) & 7, bool(a & 8))
        for term, look in (("tmux-256color", sixteen), ("ansi", eight)):
            with self.subTest(term=term):
                self.check_colour_updates(model, term, look)

    def check_colour_updates(self, model, term, look):
        pane = self.run_pane([probe_path(), "colour-updates"], term=term)
        pane.wait_for(lambda: pane.text()[0].startswith("done"), "the last update")
        cells = pane.cells()
        for row in range(25):
            for column in range(80):
                got = cells[row][column] if column < len(cells[row]) else Cell(" ", None, None, False)
                attribute = model.attr(column + 1, row + 1)
                self.assertEqual((got.char, got.fg, got.bg, got.bold),
                                 (model.text(column + 1, row + 1, 1), *look(attribute)), f"cell {column},{row}")
        flags = pane.flags()
        self.assertEqual((flags["cursor_x"] + 1, flags["cursor_y"] + 1), model.cursor)
        pane.send("x")
        self.assertEqual(pane.status(), 0)
        self.assertRestored(pane)
        printed = [line for line in pane.text()]
        while printed and not printed[-1]:
            printed.pop()
        rows = [model.row(r).rstrip() for r in range(1, 26)]
        self.assertGreaterEqual(len(printed), 24)
        self.assertEqual(printed, rows[len(rows) - len(printed):])


class Size(TerminalTest):
    def test_fifty_rows_need_a_larger_terminal_and_show_once_it_is(self):
        pane = self.run_pane([probe_path(), "mode64"])
        pane.wait_for_text("80 x 50")
        self.assertIn("80 x 25", pane.screen(), "the notice tells the size the terminal has")
        pane.tmux("resize-window", "-t", "t", "-x", "80", "-y", "50")
        pane.wait_for(lambda: pane.text()[49] == "row 50", "row 50 at the bottom")
        self.assertEqual(pane.text()[0], "row 1")
        pane.tmux("resize-window", "-t", "t", "-x", "79", "-y", "50")
        pane.wait_for_text("80 x 50")
        pane.tmux("resize-window", "-t", "t", "-x", "80", "-y", "50")
        pane.wait_for(lambda: pane.text()[49] == "row 50", "row 50 again")
        pane.send("q")
        self.assertEqual(pane.status(), 0)

    def test_a_terminal_too_narrow_made_larger_shows_the_screen_at_its_top_left(self):
        pane = self.run_pane([bin_path("resline")], size=(70, 60))
        pane.wait_for_text("80 x 25")
        pane.tmux("resize-window", "-t", "t", "-x", "100", "-y", "60")
        wait_for_menu(pane)
        self.assertEqual(pane.text()[MENU_TOP], MENU[0])
        self.assertNotIn("80 x 25", pane.screen(), "the notice stays below the screen")


class Graphics(TerminalTest):
    def test_without_a_display_the_graph_fails_with_a_hint(self):
        pane = self.run_pane([bin_path("resline")], unset=("DISPLAY", "WAYLAND_DISPLAY"))
        wait_for_menu(pane)
        pane.send("x")
        pane.send("2", "Enter")
        self.assertEqual(pane.status(), 255)
        message = [line for line in pane.text() if "not initialised" in line]
        self.assertEqual(len(message), 1, pane.screen())
        self.assertIn("DISPLAY", message[0])
        self.assertRestored(pane)

    def test_graph_opens_in_a_window_and_the_terminal_comes_back_after_it(self):
        # PC_SCALE larger than the desktop is cut to fit, and said on
        # standard error once the program's screen has left the terminal.
        display = start_xvfb(self)
        pane = self.run_pane([bin_path("resline")], env={"DISPLAY": display, "PC_SCALE": "16"})
        wait_for_menu(pane)
        menu = looks(pane.cells())
        self.assertFalse(root_has_pixels(display), "nothing on the display before the graph")
        pane.send("x")
        pane.send("2", "Enter")
        pane.wait_for_text("The graphics screen is open in a window of its own.")
        self.assertIn("closing the window or Ctrl+C here ends it.", pane.screen())
        pane.wait_for(lambda: root_has_pixels(display) is not False, "the graph's window")
        pane.send("Enter")   # a key typed in the terminal closes the graph
        wait_for_menu(pane)
        self.assertEqual(looks(pane.cells()), menu)
        pane.wait_for(lambda: root_has_pixels(display) is not True, "the window to close")
        self.assertEqual(pane.stderr(), "")
        pane.send("x")
        pane.send("3", "Enter")
        self.assertEqual(pane.status(), 1)
        self.assertEqual(pane.stderr(), "PC_SCALE=16 does not fit the desktop of 1024 x 768: "
                                        "the window is drawn at scale 1.\n")


def looks(cells):
    """What a person sees of each cell: the foreground of a blank does not show."""
    return [[(c.char, c.bg, None if c.char == " " else c.fg) for c in row] for row in cells]


def start_xvfb(test):
    if not shutil.which("Xvfb"):
        test.skipTest("Xvfb is not installed")
    try:
        server = XServer()
    except RuntimeError:
        test.skipTest("Xvfb did not start")
    test.addCleanup(server.stop)
    return server.display


def root_has_pixels(display):
    """Whether anything but black is on the display; None when it can't be told."""
    if not shutil.which("import"):
        return None
    done = subprocess.run(["import", "-display", display, "-window", "root", "-format", "%[fx:maxima]", "info:"],
                          capture_output=True, text=True)
    return float(done.stdout or 0) > 0 if done.returncode == 0 else None


if __name__ == "__main__":
    unittest.main()
