"""tools/setup.sh, which ./run and ./test call, builds in a folder only while
it holds the folder's lock: parallel runs wait for each other."""

import fcntl
import os
import select
import signal
import subprocess
import tempfile
import time
import unittest

SETUP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "setup.sh")
PATIENCE = 30.0


class SetupLock(unittest.TestCase):
    def test_a_second_setup_waits_for_the_lock_before_it_configures(self):
        with tempfile.TemporaryDirectory(prefix="setup-lock-") as build:
            with open(os.path.join(build, ".setup.lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                process = subprocess.Popen(["bash", SETUP, build], stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
                try:
                    said = read_line(process.stderr)
                    self.assertIn("Waiting for another set-up or build", said)
                    self.assertIsNone(process.poll())
                    self.assertFalse(os.path.exists(os.path.join(build, "CMakeCache.txt")))
                finally:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                    process.stderr.close()


def read_line(stream):
    """The first line of `stream`, or what came before PATIENCE ran out."""
    text = b""
    deadline = time.monotonic() + PATIENCE
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            break
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            break
        text += chunk
    return text.decode(errors="replace")


if __name__ == "__main__":
    unittest.main()
