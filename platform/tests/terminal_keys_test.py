"""Keys sent to the terminal presenter by tmux reach the program as the
keyboard's codes, under the terminal descriptions people use."""

import unittest

import shlex

from terminal_tmux import TerminalTest, bin_path, probe_path

# tmux key, whether it is text for `send-keys -l`, and what the key viewer prints.
# No two neighbours print the same, so each key is seen to arrive.
KEYS = [
    ("F1", False, "getch 0 59"),
    ("F10", False, "getch 0 68"),
    ("F11", False, "getch 0 133"),
    ("F12", False, "getch 0 134"),
    ("S-F12", False, "getch 0 136"),
    ("M-F4", False, "getch 0 107"),
    ("S-F1", False, "getch 0 84"),
    ("C-F5", False, "getch 0 98"),
    ("Up", False, "getch 0 72"),
    ("Down", False, "getch 0 80"),
    ("Left", False, "getch 0 75"),
    ("Right", False, "getch 0 77"),
    ("PPage", False, "getch 0 73"),
    ("NPage", False, "getch 0 81"),
    ("Home", False, "getch 0 71"),
    ("End", False, "getch 0 79"),
    ("IC", False, "getch 0 82"),
    ("DC", False, "getch 0 83"),
    ("C-Left", False, "getch 0 115"),
    ("Enter", False, "getch 13"),
    ("BSpace", False, "getch 8"),
    ("Tab", False, "getch 9"),
    ("BTab", False, "getch 0 15"),
    ("Escape", False, "getch 27"),
    ("x", False, "getch 120"),      # right after Esc: not taken for Alt+X
    ("M-x", False, "getch 0 45"),
    ("C-a", False, "getch 1"),
    ("C-s", False, "getch 19"),     # no flow control: Ctrl+S is a key
    ("C-z", False, "getch 26"),     # nor does Ctrl+Z suspend the program
    ("я", True, "getch 239"),
    ("Ж", True, "getch 134"),
    ("ё", True, "getch 241"),
    ("\x1b[1;3S", True, "getch 0 107"),   # Alt+F4 as raw bytes, whatever the description says
]


class Keys(TerminalTest):
    def test_keys_arrive_as_their_codes(self):
        for term in ("tmux-256color", "xterm-256color", "screen-256color", "xterm"):
            with self.subTest(term=term):
                pane = self.run_pane([bin_path("keyview")], term=term)
                pane.wait_for_text("Press keys")
                for key, literal, printed in KEYS:
                    pane.send(key, literal=literal)
                    pane.wait_for(lambda: pane.last_line() == printed, f"{key!r} as {printed!r} under {term}")
                pane.send("Escape")
                pane.wait_for(lambda: pane.last_line() == "getch 27", "the first Esc")
                pane.send("Escape")
                self.assertEqual(pane.status(), 0)
                self.assertRestored(pane)

    def test_escdelay_from_the_environment_holds_esc_for_a_sequence(self):
        pane = self.run_pane([bin_path("keyview")], env={"ESCDELAY": "100000"})
        pane.wait_for_text("Press keys")
        pane.send("Escape")
        pane.send("x")
        pane.wait_for(lambda: pane.last_line() == "getch 0 45", "Esc and x within the delay as Alt+X")
        pane.send("Escape")
        pane.send("F4")
        pane.wait_for(lambda: pane.last_line() == "getch 0 107", "Esc and F4 within the delay as Alt+F4")


class PipedInput(TerminalTest):
    def test_lines_come_from_a_pipe_and_the_screen_stays_after_the_program(self):
        pane = self.run_pane(["sh", "-c", f"echo 3 4 | {shlex.quote(probe_path())} scan"])
        self.assertEqual(pane.status(), 0)
        self.assertEqual([line for line in pane.text() if line][:2], ["got=2 a=3 b=4", "again=-1 next=-1"])
        self.assertRestored(pane)


if __name__ == "__main__":
    unittest.main()
