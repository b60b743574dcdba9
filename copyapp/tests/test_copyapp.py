"""copyapp as a process: messages, exit status and the files it leaves."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

BIN = Path(os.environ.get("PC_BIN", "build/bin")) / "copyapp"

USAGE = "\n\nComand line error.\ncopyapp [first file] [second file] [/w|/a]\n"
NO_FIRST = "\nCouldn't find first file."
BAD_SWITCH = "\nWrong third parameter."
NO_SECOND = "\nCouldn't create or rewrite senond file."
OK = "\nOK."
SAME = "\nFirst and second file are the same file."
BUFFER = 128 * 1024   # what copyapp reads at a time when it copies through a buffer


def run(*args, cwd=None):
    p = subprocess.run([str(BIN), *args], cwd=cwd, capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=30)
    return p.returncode, p.stdout.decode("latin-1")


class CopyappTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self._tmp.name)

    def tearDown(self):
        self._tmp.cleanup()

    def file(self, name, data):
        path = self.dir / name
        path.write_bytes(data)
        return path

    def test_wrong_argument_count_gives_usage(self):
        src = self.file("a.txt", b"x\n")
        for args in ([], [str(src)], [str(src), "b.txt"],
                     [str(src), "b.txt", "/w", "extra"]):
            with self.subTest(args=args):
                self.assertEqual(run(*args, cwd=self.dir), (1, USAGE))
        self.assertFalse((self.dir / "b.txt").exists())

    def test_wrong_switch_leaves_second_file_alone(self):
        src = self.file("a.txt", b"new\n")
        for switch in ["/W", "/A", "-w", "w", "/wa", "/", ""]:
            with self.subTest(switch=switch):
                dst = self.file("b.txt", b"old\n")
                self.assertEqual(run(str(src), str(dst), switch), (1, BAD_SWITCH))
                self.assertEqual(dst.read_bytes(), b"old\n")
                missing = self.dir / "missing.txt"
                self.assertEqual(run(str(src), str(missing), switch), (1, BAD_SWITCH))
                self.assertFalse(missing.exists())

    def test_missing_first_file_is_reported_before_a_wrong_switch(self):
        dst = self.file("b.txt", b"old\n")
        for first in [self.dir / "nope.txt", self.dir]:  # a directory holds no text
            for switch in ["/w", "/a", "-x"]:
                with self.subTest(first=first, switch=switch):
                    self.assertEqual(run(str(first), str(dst), switch), (1, NO_FIRST))
                    self.assertEqual(dst.read_bytes(), b"old\n")

    def test_rewrite_copies_bytes_exactly(self):
        # CP866 letters, CR LF, a Ctrl+Z byte, NUL and no final line end.
        data = "Привет\r\nline\x1a\x00tail".encode("cp866")
        src = self.file("a.txt", data)
        for name, before in [("old.txt", b"old contents that are longer\n" * 50),
                             ("new.txt", None)]:
            with self.subTest(second=name):
                dst = self.dir / name
                if before is not None:
                    dst.write_bytes(before)
                self.assertEqual(run(str(src), str(dst), "/w"), (0, OK))
                self.assertEqual(dst.read_bytes(), data)
        self.assertEqual(src.read_bytes(), data)

    def test_append_puts_copy_after_own_lines(self):
        src = self.file("a.txt", b"three 1\nthree 2\nthree 3\n")
        dst = self.file("b.txt", b"two 1\ntwo 2\n")
        self.assertEqual(run(str(src), str(dst), "/a"), (0, OK))
        self.assertEqual(dst.read_bytes().splitlines(),
                         [b"two 1", b"two 2", b"three 1", b"three 2", b"three 3"])

    def test_append_creates_missing_second_file(self):
        src = self.file("a.txt", b"only\n")
        dst = self.dir / "b.txt"
        self.assertEqual(run(str(src), str(dst), "/a"), (0, OK))
        self.assertEqual(dst.read_bytes(), b"only\n")

    def test_empty_first_file(self):
        src = self.file("empty.txt", b"")
        cases = [("/w", b"something\n", b""), ("/a", b"something\n", b"something\n")]
        for switch, before, after in cases:
            with self.subTest(switch=switch):
                dst = self.file("b.txt", before)
                self.assertEqual(run(str(src), str(dst), switch), (0, OK))
                self.assertEqual(dst.read_bytes(), after)

    def test_second_file_that_cannot_be_opened(self):
        src = self.file("a.txt", b"x\n")
        for switch in ["/w", "/a"]:
            for dst in [self.dir / "no" / "such" / "dir.txt", self.dir]:
                with self.subTest(switch=switch, second=dst):
                    self.assertEqual(run(str(src), str(dst), switch), (1, NO_SECOND))
        self.assertFalse((self.dir / "no").exists())

    def test_copy_onto_itself_is_refused(self):
        # Rewriting would empty the file, appending would copy its own growth.
        data = b"keep me\n" * 2000
        src = self.file("a.txt", data)
        link = self.dir / "link.txt"
        os.symlink(src, link)
        hard = self.dir / "hard.txt"
        os.link(src, hard)
        for other in [src, link, hard]:
            for switch in ["/w", "/a"]:
                with self.subTest(second=other.name, switch=switch):
                    self.assertEqual(run(str(src), str(other), switch), (1, SAME))
                    self.assertEqual(src.read_bytes(), data)

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_failed_write_is_not_reported_as_done(self):
        for size in [50, 3 * BUFFER + 5]:
            src = self.file("a.txt", bytes(range(256)) * (size // 256) + b"data\n"[:size % 256])
            for switch in ["/w", "/a"]:
                with self.subTest(size=size, switch=switch):
                    self.assertEqual(run(str(src), "/dev/full", switch), (1, "\nCouldn't write second file."))

    def test_every_byte_arrives_whatever_the_size(self):
        # Every byte value, CR LF and lone CRs and LFs, in files of one byte,
        # of the copy's buffer exactly and of several buffers and a bit.
        pattern = bytes(range(256)) + b"line\r\nCR\rLF\n\r\n\x1a\x00\xff"
        large = (pattern * (3 * BUFFER // len(pattern) + 2))[:3 * BUFFER + 17]
        for data in [b"\xe9", b"\n", pattern * (BUFFER // len(pattern)) + pattern[:BUFFER % len(pattern)], large]:
            src = self.file("a.txt", data)
            for switch, before, after in [("/w", b"old, and longer than one byte\n", data),
                                          ("/a", b"old\r\n\xc0", b"old\r\n\xc0" + data)]:
                with self.subTest(size=len(data), switch=switch):
                    dst = self.file("b.txt", before)
                    self.assertEqual(run(str(src), str(dst), switch), (0, OK))
                    self.assertEqual(dst.read_bytes(), after)
                    self.assertEqual(src.read_bytes(), data)

    @unittest.skipUnless(os.path.exists("/proc/version"), "needs /proc")
    def test_kernel_files_are_copied_whole(self):
        # Files of /proc show a size of 0: the copy still reads them to their end.
        data = Path("/proc/version").read_bytes()
        self.assertTrue(data)
        for switch in ["/w", "/a"]:
            with self.subTest(switch=switch):
                dst = self.file("b.txt", b"x\n")
                self.assertEqual(run("/proc/version", str(dst), switch), (0, OK))
                self.assertEqual(dst.read_bytes(), data if switch == "/w" else b"x\n" + data)

    @unittest.skipUnless(os.path.exists("/proc/self/mem"), "needs /proc")
    def test_failed_read_is_not_reported_as_done(self):
        # A process's memory opens, but its first page can't be read.
        for switch in ["/w", "/a"]:
            with self.subTest(switch=switch):
                dst = self.dir / "b.txt"
                self.assertEqual(run("/proc/self/mem", str(dst), switch), (1, "\nCouldn't read first file."))
                self.assertEqual(dst.read_bytes(), b"")


if __name__ == "__main__":
    unittest.main()
