"""The key script's window:close, which ends a replay as the closed window
ended the session, and recording under the plain presenter (the keys and
lines it reads) and the headless one (which has a script already)."""

import os
import tempfile
import unittest

import pcrun

CREDIT = "made by the pcsuite team"


class WindowClose(unittest.TestCase, pcrun.ScreenAssertions):
    def test_it_ends_the_program_with_status_0_where_it_stands(self):
        # After a wait, once its time has come, in the middle of running work;
        # without one, when the next key would be given; keys after it are never given.
        cases = [("x 1 Enter wait:3000 window:close", "x 1 Enter wait:3000 snap:then"),
                 ("x 4 Enter window:close x 3 Enter", "x 4 Enter snap:then")]
        for keys, same_moment in cases:
            with self.subTest(keys=keys):
                closed = pcrun.run("resline", keys=keys)
                self.assertStatus(closed, 0)
                then = pcrun.run("resline", keys=same_moment).dump("then")
                self.assertEqual((closed.dump().lines, closed.dump().attrs), (then.lines, then.attrs), keys)


class Recorded(unittest.TestCase, pcrun.ScreenAssertions):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="recording-")
        self.addCleanup(self.folder.cleanup)
        self.keys = os.path.join(self.folder.name, "session.keys")

    def test_plain_records_the_keys_and_the_lines_it_reads(self):
        live = pcrun.run("resline", env={"PC_BACKEND": "plain", "PC_RECORD": self.keys}, stdin="x4\n")
        self.assertStatus(live, 0)   # the end of input, at the credit's key wait
        with open(self.keys, encoding="utf-8") as f:
            tokens = f.read().split()
        self.assertTrue(tokens[0].startswith("calendar:"), tokens)   # the session's calendar heads the file
        self.assertEqual([t for t in tokens[1:] if not t.startswith("wait:")], ['"x4"', "Enter", "input:end"])
        replay = pcrun.run("resline", env={"PC_KEYS": None, "PC_KEYS_FILE": self.keys})
        self.assertStatus(replay, 0)   # input:end ends it as the end of input did
        self.assertIsNotNone(replay.dump().find(CREDIT), str(replay.dump()))

    def test_a_last_line_with_no_newline_is_read_in_the_replay_too(self):
        stdin = "2\n3\n1 -2 3 4 5 0"
        live = pcrun.run("poscols", env={"PC_BACKEND": "plain", "PC_RECORD": self.keys}, stdin=stdin)
        self.assertIn("d[2] =     1    3", live.stdout)
        replay = pcrun.run("poscols", env={"PC_KEYS": None, "PC_KEYS_FILE": self.keys})
        self.assertIsNotNone(replay.dump().find("d[2] =     1    3"), str(replay.dump()))

    def test_a_recording_that_fails_on_the_way_is_said_and_fails_the_run(self):
        live = pcrun.run("resline", env={"PC_BACKEND": "plain", "PC_RECORD": "/dev/full"}, stdin="x4\n")
        self.assertStatus(live, 2)
        self.assertIn("cannot write the recording /dev/full: No space left on device", live.stderr)

    def test_headless_records_nothing(self):
        pcrun.run("resline", keys="x 3 Enter", env={"PC_RECORD": self.keys})
        self.assertFalse(os.path.exists(self.keys))


if __name__ == "__main__":
    unittest.main()
