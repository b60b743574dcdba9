"""A session recorded under the window presenter on a private Xvfb (PC_RECORD),
driven by xdotool, and replayed under the headless presenter: the replay's
last picture is the window's, and it writes the same file."""

import os
import shutil
import tempfile
import time
import unittest

import pcrun
from window_test import WindowTestCase, scaled_rgb


class Recording(WindowTestCase):
    def test_extremap_session_replays_to_the_windows_picture_and_its_data_file(self):
        folder = tempfile.mkdtemp(prefix="recording-")
        self.addCleanup(shutil.rmtree, folder, True)
        keys = os.path.join(folder, "session.keys")
        run = self.start("extremap", scale=1, env={"PC_RECORD": keys})
        run.keys("F1")               # the function list: function 2
        time.sleep(0.5)
        run.keys("Down", "Return")
        time.sleep(1.1)
        run.keys("F2")               # the start point typed, the bounds kept
        run.type("0.5")
        run.keys("Return")
        run.type("1.5")
        run.keys("Return", "Return", "Return", "Return", "Return")
        time.sleep(0.3)
        run.keys("F7", "F8")         # the run, and its steps written to data
        live_data = run.path("data")
        deadline = time.monotonic() + 30
        while not os.path.exists(live_data) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        run.keys("ctrl+F12")         # a mark of the screen as it stands

        # Replayed as far as the session has gone: the window shows its last picture.
        deadline = time.monotonic() + 30
        recorded = ""
        while "snap:mark1" not in recorded and time.monotonic() < deadline:
            time.sleep(0.1)
            with open(keys, encoding="utf-8") as f:
                recorded = f.read()
        replay = pcrun.run("extremap", env={"PC_KEYS": None, "PC_KEYS_FILE": keys})
        self.assertEqual(replay.status, 124, replay.context())
        run.expect_picture(replay.png(), 1)
        _, _, shown = run.shot()
        self.assertEqual(scaled_rgb(replay.png("mark1"), 1), shown, "the mark is the window's picture")

        # Closing the window ends the session, and its replay, with status 0.
        run.close()
        run.expect_end(0)
        with open(keys, encoding="utf-8") as f:
            self.assertEqual(f.read().split()[-1], "window:close")
        replay = pcrun.run("extremap", env={"PC_KEYS": None, "PC_KEYS_FILE": keys})
        self.assertEqual(replay.status, 0, replay.context())
        self.assertEqual(scaled_rgb(replay.png(), 1), shown, "the final dump is the window's last picture")
        with open(live_data, "rb") as f:
            self.assertEqual(replay.read_file("data", binary=True), f.read(), recorded)


if __name__ == "__main__":
    unittest.main()
