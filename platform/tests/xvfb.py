"""A private X server for the tests of the presenters that open windows."""

import atexit
import os
import select
import subprocess
import time

PATIENCE_S = 30   # longest wait for the server or a command on its display; sanitizer builds are slow


class XServer:
    """A private Xvfb on a free display that it picks itself, its root window
    black; stopped by stop(), at the latest when the test process exits."""

    running = set()

    def __init__(self, size="1024x768"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-br", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        XServer.running.add(self)
        os.close(write_end)
        try:
            self.display = ":" + self._read_display_number(read_end)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)

    @staticmethod
    def _read_display_number(fd):
        text = b""
        deadline = time.monotonic() + PATIENCE_S
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(fd, 16) if ready else b""
            if not chunk:
                raise RuntimeError("Xvfb did not say which display it took")
            text += chunk
        return text.decode().strip()

    def stop(self):
        XServer.running.discard(self)
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def command(self, *args, capture=False):
        done = subprocess.run(args, env=dict(os.environ, DISPLAY=self.display), check=True,
                              stdout=subprocess.PIPE if capture else subprocess.DEVNULL, timeout=PATIENCE_S)
        return done.stdout


@atexit.register
def _stop_servers():
    for server in list(XServer.running):
        server.stop()
