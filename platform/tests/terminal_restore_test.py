"""Every way out of a program under the terminal presenter leaves the terminal
as the program found it; a waiting program sleeps; what is typed during a
pause is kept."""

import os
import shutil
import signal
import tempfile
import time
import unittest

from terminal_tmux import TerminalTest, bin_path, probe_path, sanitized, wakeups
from tones import tones_in_file

KEYVIEW_READY = "Press keys"


class WaysOut(TerminalTest):
    def check(self, argv, ready, act, expected_status):
        pane = self.run_pane(argv)
        if ready:
            pane.wait_for_text(ready)
        act(pane)
        self.assertEqual(pane.status(), expected_status, pane.stderr())
        self.assertRestored(pane)
        return pane

    def test_the_program_ending_by_itself(self):
        def menu_exit(pane):
            pane.send("x")
            pane.send("3", "Enter")

        cases = [
            ("return from main", [bin_path("keyview")], KEYVIEW_READY,
             lambda p: (p.send("Escape"), p.wait_for_text("getch 27"), p.send("Escape")), 0),
            ("exit() from deep inside", [bin_path("resline")], "Vvedite", menu_exit, 1),
        ]
        for name, argv, ready, act, status in cases:
            with self.subTest(name):
                pane = self.check(argv, ready, act, status)
                # The last screen stays in the terminal, as it did on the PC.
                self.assertIn(ready, pane.screen())

    def test_terminals_that_cant_show_the_screen_are_refused(self):
        for term, why in (("dumb", "can't place the cursor"), ("no-such-terminal", "is not known here"),
                          (None, "TERM is not set")):
            with self.subTest(term=term):
                pane = self.run_pane([bin_path("keyview")], term=term, unset=() if term else ("TERM",))
                self.assertEqual(pane.status(), 2)
                self.assertIn(why, pane.stderr())
                self.assertIn("PC_BACKEND=plain", pane.stderr())
                self.assertRestored(pane)

    def test_exit_before_anything_is_drawn(self):
        pane = self.run_pane([probe_path(), "exit7"])
        self.assertEqual(pane.status(), 7)
        self.assertRestored(pane)

    def test_signals_that_end_the_program(self):
        cases = [
            ("Ctrl+C", lambda p: p.send("C-c"), 128 + signal.SIGINT),
            ("SIGTERM", lambda p: p.kill(signal.SIGTERM), 128 + signal.SIGTERM),
            ("SIGHUP", lambda p: p.kill(signal.SIGHUP), 128 + signal.SIGHUP),
            ("SIGQUIT", lambda p: p.kill(signal.SIGQUIT), 128 + signal.SIGQUIT),
            ("SIGABRT", lambda p: p.kill(signal.SIGABRT), 128 + signal.SIGABRT),
        ]
        for name, act, status in cases:
            with self.subTest(name):
                self.check([bin_path("keyview")], KEYVIEW_READY, act, status)
        with self.subTest("Ctrl+C during a pause"):
            self.check([probe_path(), "long-pause"], "pausing", lambda p: p.send("C-c"), 128 + signal.SIGINT)

    def test_crashes(self):
        # A sanitizer reports the crash and ends the program with status 1.
        status = 1 if sanitized(probe_path()) else 128 + signal.SIGSEGV
        for mode in ("segv", "overflow"):
            with self.subTest(mode):
                self.check([probe_path(), mode], None, lambda p: None, status)


class Waiting(TerminalTest):
    def test_a_waiting_program_sleeps(self):
        for name, argv, ready in (("getch", [bin_path("keyview")], KEYVIEW_READY),
                                  ("delay", [probe_path(), "long-pause"], "pausing"),
                                  ("the timed key wait", [probe_path(), "timed-wait-once", "600000"], "waiting"),
                                  ("the menu's line read", [bin_path("resline")], "Vvedite")):
            with self.subTest(name):
                pane = self.run_pane(argv)
                pane.wait_for_text(ready)
                pid = pane.program_pid()
                before = wakeups(pid)
                output = os.path.join(pane.dir, "output")
                pane.tmux("pipe-pane", "-o", "-t", "t", f"cat > {output}")
                pane.wait_for(lambda: os.path.exists(output), "the pipe of the pane's output")
                time.sleep(1)
                self.assertLessEqual(wakeups(pid) - before, 2, "the program woke up while it waited")
                pane.tmux("pipe-pane", "-t", "t")
                self.assertEqual(os.path.getsize(output), 0, "output while nothing changed")

    def test_the_timed_key_wait_ends_with_a_key_or_its_time(self):
        for limit, send, lines in (("600000", "x", ["waiting", "got=1", "key=120"]), ("300", None, ["waiting", "got=0"])):
            with self.subTest(limit=limit):
                pane = self.run_pane([probe_path(), "timed-wait-once", limit])
                pane.wait_for_text("waiting")
                if send:
                    pane.send(send)
                self.assertEqual(pane.status(), 0)
                self.assertEqual([line for line in pane.text() if line], lines)

    def test_keys_typed_during_a_pause_are_kept_and_the_pause_lasts(self):
        pane = self.run_pane([probe_path(), "pause-keys"])
        pane.wait_for_text("pausing")
        pane.send("a")
        pane.send("b", "Enter")
        pane.wait_for_text("keys=")
        line = next(line for line in pane.text() if line.startswith("slept="))
        slept, keys = line.split(" keys=")
        self.assertGreaterEqual(int(slept.removeprefix("slept=")), 2, "the pause ended early")
        self.assertEqual(keys.split(), ["97", "98", "13"])


class Sound(TerminalTest):
    def test_the_device_closes_in_a_long_silence_and_the_next_tone_opens_it(self):
        # SDL's disk driver writes what would be played, and starts its file
        # anew at each opening of the device: the file holds only the tone
        # after the silence.
        work = tempfile.mkdtemp(prefix="pcsound-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        played = os.path.join(work, "played.raw")
        pane = self.run_pane([probe_path(), "tone-after-silence"],
                             env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": played})
        self.assertEqual(pane.status(), 0, pane.stderr())
        tones = tones_in_file(played)
        self.assertEqual(len(tones), 1, f"tones found: {tones}")
        self.assertAlmostEqual(tones[0], 880, delta=8.8)


if __name__ == "__main__":
    unittest.main()
