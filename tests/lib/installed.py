"""Installations of the build for the tests: `cmake --install` into a folder,
and the programs of an installation run beside those of the build tree.

    root = installed.install(folder)          # an Installation under folder
    installed.InstallationChecks              # the checks every installation passes

The build folder, cmake and cpack come from $PC_BUILD_DIR, $PC_CMAKE and $PC_CPACK.
"""

import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

import pcrun
from window_test import WindowProgram
from xvfb import XServer

BUILD_DIR = os.environ.get("PC_BUILD_DIR", "")
CMAKE = os.environ.get("PC_CMAKE", "cmake")
CPACK = os.environ.get("PC_CPACK", "cpack")
PROGRAMS = ["extremap", "Sovel", "resline", "numarr", "poscols", "twonums", "dynplan", "copyapp"]
MODULE = os.path.join("lib", "pcsuite", "libpc_sdl.so")
COURSE = os.path.join("share", "pcsuite", "course")


def command(*args, cwd=None):
    """Runs a command that must succeed; its standard output as text."""
    done = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    if done.returncode:
        raise AssertionError(f"{' '.join(args)}: status {done.returncode}\n{done.stderr.decode(errors='replace')}")
    return done.stdout.decode(errors="replace")


class Installation:
    """The folders of an installation under `prefix`."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.bin = os.path.join(prefix, "bin")
        self.module = os.path.join(prefix, MODULE)
        self.course = os.path.join(prefix, COURSE)

    def program(self, name):
        return os.path.join(self.bin, name)


def install(prefix):
    """The build installed with `cmake --install` into `prefix`."""
    command(CMAKE, "--install", BUILD_DIR, "--prefix", prefix)
    return Installation(prefix)


def temporary_folder(prefix):
    """A fresh folder, removed when the test process ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    unittest.addModuleCleanup(shutil.rmtree, folder, True)
    return folder


# Each program run once with its screens dumped: (program, keys, arguments,
# standard input, files written into the working folder first). The tutor runs
# in its course folder, the others in a folder of their own.
RUNS = [
    ("extremap", "F7", (), None, {}),
    ("Sovel", "Up Up Up Up Up Up snap:contents Enter snap:lesson F1 snap:help", (), None, {}),
    ("resline", "snap:menu x 1 Enter wait:10000 snap:line x 2 Enter snap:graph", (), None, {}),
    ("numarr", '"7 8" Enter "1e3 0.1 2.5" Enter "2 3" Enter "1 2 3 4 5 6" Enter x', (), None, {}),
    ("poscols", '2 Enter 3 Enter "1 -2 3 4 5 0" Enter', (), None, {}),
    ("twonums", '"3 4" Enter', (), None, {}),
    ("dynplan", "", (), None, {}),
    ("copyapp", "", ("first.txt", "second.txt", "/a"), None, {"first.txt": "one\ntwo\n", "second.txt": "zero\n"}),
]


class InstallationChecks(pcrun.ScreenAssertions):
    """Mixed into a TestCase whose setUpClass sets `root`, an Installation
    that may be changed while a test runs (and is put back after it)."""

    root = None

    def run_program(self, bin_dir, course, program, keys, args, stdin, files):
        cwd = course if program == "Sovel" else None
        return pcrun.run(os.path.join(bin_dir, program), keys=keys, args=args, stdin=stdin, files=files, cwd=cwd)

    def test_every_program_is_there(self):
        for program in PROGRAMS + ["sovel-course"]:
            self.assertTrue(os.access(self.root.program(program), os.X_OK), program)

    def test_each_program_runs_as_from_the_build_tree(self):
        build = os.path.join(BUILD_DIR, "bin")
        for program, keys, args, stdin, files in RUNS:
            with self.subTest(program=program):
                want = self.run_program(build, os.path.join(BUILD_DIR, "sovel-course"), program, keys, args, stdin,
                                        files)
                got = self.run_program(self.root.bin, self.root.course, program, keys, args, stdin, files)
                self.assertEqual((got.status, got.stdout, got.stderr), (want.status, want.stdout, want.stderr),
                                 got.context())
                self.assertEqual(got.dump_names(), want.dump_names())
                self.assertTrue(program == "copyapp" or want.dump_names(), f"{program} left no dumps")
                for name in sorted(os.listdir(want.dump_dir)):
                    self.assertTrue(filecmp.cmp(os.path.join(want.dump_dir, name), os.path.join(got.dump_dir, name),
                                                shallow=False), f"{program}: the dump {name} differs")
                for name in files:
                    self.assertEqual(got.read_file(name), want.read_file(name), f"{program}: {name}")

    @unittest.skipUnless(shutil.which("Xvfb"), "no Xvfb")
    def test_a_window_opens_from_the_installed_module(self):
        picture = pcrun.run(self.root.program("resline")).png()
        server = XServer()
        self.addCleanup(server.stop)
        window = WindowProgram(self, server, self.root.program("resline"), scale=1).find_window()
        with open(f"/proc/{window.process.pid}/maps") as maps:
            loaded = {line.split()[-1] for line in maps if line.rstrip().endswith("libpc_sdl.so")}
        self.assertEqual(loaded, {os.path.realpath(self.root.module)}, "the module the window came from")
        window.expect_picture(picture, 1)
        window.close()
        window.expect_end(0)

    def test_a_missing_module_is_named(self):
        aside = self.root.module + ".aside"
        os.rename(self.root.module, aside)
        self.addCleanup(os.rename, aside, self.root.module)
        for program in ("resline", "extremap"):
            with self.subTest(program=program):
                result = pcrun.run(self.root.program(program), env={"PC_BACKEND": "window", "DISPLAY": ":0"})
                self.assertEqual(result.status, 2, result.context())
                self.assertIn(f"the window support {os.path.realpath(self.root.module)} is missing", result.stderr)
