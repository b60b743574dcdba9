"""Standard output and standard input of the programs under the plain
presenter, where they are files and pipes: output that can't be written,
closed descriptors, long input lines."""

import os
import select
import signal
import subprocess
import tempfile
import unittest

import pcrun


def program(name):
    return os.path.join(pcrun.bin_dir(), name)


def plain_env(**changes):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PC_") or k == "PC_BIN"}
    env.update(PC_BACKEND="plain", **changes)
    return env


def shell(command, cwd, env=None):
    """`command` under sh in `cwd`, with $P standing for the folder of the programs."""
    return subprocess.run(["sh", "-c", command], cwd=cwd, env=dict(env or plain_env(), P=pcrun.bin_dir()),
                          capture_output=True, timeout=60)


class OutputThatCantBeWritten(unittest.TestCase):
    def test_a_full_disk_is_reported_once_and_the_status_says_so(self):
        for name in ("dynplan", "numarr"):
            with self.subTest(program=name), tempfile.TemporaryDirectory() as work:
                done = shell(f'"$P/{name}" </dev/null >/dev/full', work)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), f"{name}: cannot write standard output: No space left on device\n")

    def test_output_that_fills_up_part_way_keeps_what_fitted_and_is_reported_once(self):
        # numarr writes its output before each of its reads: the first pieces
        # fit in the file size limit of 1 KiB, a later one does not.
        answers = "3 4\n1.5 2.5 3.5\n10 10\n" + "1 2 3 4 5 6 7 8 9 10\n" * 10
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "answers"), "w") as f:
                f.write(answers)
            whole = shell('"$P/numarr" < answers', work).stdout
            done = shell('trap "" XFSZ; ulimit -f 2; "$P/numarr" < answers > out', work)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr.decode(), "numarr: cannot write standard output: File too large\n")
            with open(os.path.join(work, "out"), "rb") as f:
                written = f.read()
        self.assertGreater(len(whole), 2048)
        self.assertEqual(written, whole[:1024])

    def test_a_closed_pipe_stays_quiet(self):
        # With SIGPIPE the program ends as the signal ends it; with SIGPIPE
        # ignored (as some shells and services start programs) it drops the
        # rest of its output and ends by itself. The pipe's reader is gone
        # before the program starts, so every write meets the closed pipe.
        for ignored, status in ((False, -signal.SIGPIPE), (True, 0)):
            with self.subTest(sigpipe_ignored=ignored):
                preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None
                reader, writer = os.pipe()
                os.close(reader)
                with subprocess.Popen([program("dynplan")], stdin=subprocess.DEVNULL, stdout=writer,
                                      stderr=subprocess.PIPE, env=plain_env(), preexec_fn=preexec) as process:
                    os.close(writer)
                    stderr = process.stderr.read()
                    self.assertEqual(process.wait(timeout=60), status)
                self.assertEqual(stderr, b"")

    def test_a_reader_that_leaves_early_hears_nothing(self):
        with tempfile.TemporaryDirectory() as work:
            done = shell('"$P/dynplan" </dev/null | head -1', work)
            self.assertTrue(done.stdout.strip(), "the first line came")
            self.assertEqual(done.stderr, b"")


class PromptsBeforeReads(unittest.TestCase):
    def read_until(self, stream, text):
        """What comes on `stream` up to and with `text`, which must come while
        the program waits for its input; what came instead when it doesn't."""
        got = b""
        while not got.endswith(text):
            if not select.select([stream], [], [], 30)[0]:
                self.fail(f"waited for {text!r} and got {got!r}")
            chunk = os.read(stream.fileno(), 4096)
            if not chunk:
                self.fail(f"the output ended before {text!r}: {got!r}")
            got += chunk
        return got

    def test_each_prompt_is_out_before_its_answer_is_read(self):
        # Output waits in a buffer, and the program writes it before it reads:
        # each prompt reaches the pipe while nothing has been typed for it yet.
        with subprocess.Popen([program("twonums")], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=plain_env()) as process:
            shown = self.read_until(process.stdout, b"Input first number : ")
            process.stdin.write(b"3\n")
            process.stdin.flush()
            shown += self.read_until(process.stdout, b"Input second number : ")
            process.stdin.write(b"4\n")
            process.stdin.close()
            shown += process.stdout.read()
            self.assertEqual(process.wait(timeout=60), 0)
            self.assertEqual(process.stderr.read(), b"")
        self.assertEqual(shown, b"Input first number : Input second number : ")


class ClosedDescriptors(unittest.TestCase):
    def test_program_text_never_lands_in_a_file_the_platform_opened(self):
        # The tone log would take descriptor 1 when it is closed.
        for redirections, stderr in ((">&-", "dynplan: cannot write standard output: Bad file descriptor\n"),
                                     ("<&- >&-", "dynplan: cannot write standard output: Bad file descriptor\n"),
                                     ("<&- >&- 2>&-", "")):
            with self.subTest(redirections=redirections), tempfile.TemporaryDirectory() as work:
                done = shell(f'PC_SOUND_LOG=tl.log "$P/dynplan" </dev/null {redirections}', work)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), stderr)
                self.assertEqual(os.path.getsize(os.path.join(work, "tl.log")), 0)


class LongInputLines(unittest.TestCase):
    def test_lines_longer_than_any_buffer_are_read_whole(self):
        # A line of 100 000 characters that poscols drops, then the matrix,
        # whose first number straddles the 4096th byte of its line.
        matrix = " " * 4094 + "1.5 -2 3 4 5 6\n"
        text = "x" * 100_000 + "\n2\n3\n" + matrix
        done = subprocess.run([program("poscols")], input=text.encode(), env=plain_env(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        out = done.stdout.decode()
        self.assertIn("       1.5        -2         3\n", out)
        self.assertIn("d[2] =     1    3", out)


if __name__ == "__main__":
    unittest.main()
