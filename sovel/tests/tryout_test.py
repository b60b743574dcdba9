"""The program try-out: the main file written with its quoted includes
rewritten, the included files copied under generated names, and the
failure paths, run through the driver under the headless presenter."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pcrun
from tables_fixture import drive, message_tables
from tutor_signal import signal_log, signal_ms

MESSAGES = message_tables("Эксп_ПрФ", "НЕТ_ЭтПр", "НЕТ_incl", "НЕ_Запис")
# The messages that may follow "Эксп_ПрФ": label, signal tempo (count 1), hold.
MISSING_PROGRAM = ("НЕТ_ЭтПр", 10, 1500)
MISSING_INCLUDE = ("НЕТ_incl", 1, 4300)
COPY_NOT_WRITTEN = ("НЕ_Запис", 1, 4300)

THREE_DIRECTIVES = (b'#include <stdio.h>\r\n#include "graph.h"\r\n  #include "my.c"\r\n'
                    b'\r\nint main(void) { return area(); }\r\n')
GRAPH_H = b"int area(void);\r\n"
MY_C = b"int area(void) { return 0; }\r\n"


# "Эксп_ПрФ" comes first: signal 1 x tempo 1, then a hold of 700.
TRYOUT_MESSAGE_END = signal_ms(1) + 700


def later_message(message):
    """A key script with a dump just before the message after "Эксп_ПрФ" is
    due to go, and one just after."""
    _, tempo, hold = message
    end = TRYOUT_MESSAGE_END + signal_ms(tempo) + hold
    return pcrun.snaps_at([end - 1, end + 1], ["message", "after"])


def read(path):
    with open(path, "rb") as file:
        return file.read()


class TryOut(unittest.TestCase, pcrun.ScreenAssertions):
    def folder(self, files):
        """A folder holding the data file, `files` and an empty test folder."""
        folder = tempfile.mkdtemp(prefix="tryout-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name, content in {"Sovel.txt": MESSAGES, **files}.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if content is not None:   # None: a folder of that name
                with open(path, "wb") as file:
                    file.write(content.encode("cp866") if isinstance(content, str) else content)
            else:
                os.makedirs(path, exist_ok=True)
        os.makedirs(os.path.join(folder, "test"), exist_ok=True)
        return folder

    def tryout(self, files, name="main.c", ist="prog/", test="test/", main="main.c", keys=""):
        folder = self.folder(files)
        return drive("tryout", ist, name, test, main, keys=keys, cwd=folder, sound_log=True), folder

    def assert_later_message(self, result, message):
        """The try-out's own message with its signal and hold, then `message`
        with its signal, on the screen for its hold and no longer."""
        label, tempo, _ = message
        self.assertEqual(result.tones(), signal_log(1) + signal_log(tempo, start=TRYOUT_MESSAGE_END))
        self.assertIn(f"[{label}]", result.dump("message"))
        self.assertFalse(result.has_dump("after"), f"[{label}] held past its time")

    def written(self, folder, sub="test"):
        """{name: bytes} of the files in a folder."""
        path = os.path.join(folder, sub)
        return {name: read(os.path.join(path, name)) for name in sorted(os.listdir(path))
                if os.path.isfile(os.path.join(path, name))}

    def test_three_directives_byte_for_byte(self):
        result, folder = self.tryout({"prog/main.c": THREE_DIRECTIVES, "prog/graph.h": GRAPH_H, "prog/my.c": MY_C},
                                     keys="wait:400 snap:shown")
        self.assertStatus(result, 0)
        self.assertIn("[Эксп_ПрФ]", result.dump("shown"))
        self.assertEqual(self.written(folder), {
            "main.c": b'#include <stdio.h>\r\n#include "bbb0.h"\r\n  #include "bbb1.c"\r\n'
                      b'\r\nint main(void) { return area(); }\r\n',
            "bbb0.h": GRAPH_H,
            "bbb1.c": MY_C,
        })
        self.assertEqual(self.written(folder, "prog")["main.c"], THREE_DIRECTIVES)

    def test_includes_are_copied_last_first_until_one_is_missing(self):
        for missing, copied in [("prog/graph.h", {"bbb1.c": MY_C}), ("prog/my.c", {})]:
            with self.subTest(missing=missing):
                files = {"prog/main.c": THREE_DIRECTIVES, "prog/graph.h": GRAPH_H, "prog/my.c": MY_C}
                del files[missing]
                result, folder = self.tryout(files, keys=later_message(MISSING_INCLUDE))
                self.assertStatus(result, 0)
                self.assert_later_message(result, MISSING_INCLUDE)
                written = self.written(folder)
                self.assertIn(b'"bbb0.h"', written.pop("main.c"))
                self.assertEqual(written, copied)

    def test_lines(self):
        long_text = "x" * 300
        cases = [
            # (name, source, main file written, {copy: its source file}, extra files)
            ("a < in a comment after a quoted include",
             '#include "a.h" /* not <sys.h> */\n', '#include "a.h" /* not <sys.h> */\n', {}, {}),
            ("# define", "# define NAME 1\n", "# define NAME 1\n", {}, {}),
            ("a name without a point", '#include "plain"\n', '#include "bbb0."\n', {"bbb0.": "plain"}, {}),
            ("an extension cut to four letters or digits", '#include "a.cpp99"\n', '#include "bbb0.cpp9"\n',
             {"bbb0.cpp9": "a.cpp99"}, {}),
            ("an extension that would lead out of the test folder", '#include "sub.d/../../top.h"\n',
             '#include "bbb0.d"\n', {"bbb0.d": "../top.h"}, {"prog/sub.d": None}),
            ("LF-only lines keep their ends", 'int a;\n#include "a.h"\nint b;\n',
             'int a;\n#include "bbb0.h"\nint b;\n', {"bbb0.h": "a.h"}, {}),
            ("CR LF and LF mixed", 'int a;\r\n#include "a.h"\nint b;\r\n',
             'int a;\r\n#include "bbb0.h"\nint b;\r\n', {"bbb0.h": "a.h"}, {}),
            ("a long line and a long directive pass whole",
             f'/* {long_text} */\n#include "a.h" // {long_text}\n',
             f'/* {long_text} */\n#include "bbb0.h" // {long_text}\n', {"bbb0.h": "a.h"}, {}),
            ("a last line without its end is written as it is", 'int a;\n#include "a.h"',
             'int a;\n#include "a.h"', {}, {}),
        ]
        for name, source, expected, copies, extra in cases:
            with self.subTest(name):
                files = {"prog/main.c": source, "prog/a.h": "int a_h;\n", "prog/a.cpp99": "int a_cpp;\n",
                         "prog/plain": "int plain;\n", "top.h": "int top;\n", **extra}
                result, folder = self.tryout(files)
                self.assertStatus(result, 0)
                written = self.written(folder)
                self.assertEqual(written.pop("main.c").decode("cp866"), expected)
                self.assertEqual(written, {copy: read(os.path.join(folder, "prog", src)) for copy, src in copies.items()})
                self.assertEqual(sorted(os.listdir(folder)), ["Sovel.txt", "prog", "test", "top.h"])

    def test_byte_ff_ends_the_main_file_and_is_left_out_of_a_copy(self):
        result, folder = self.tryout({"prog/main.c": b'#include "a.h"\nint a;\n\xff#include "b.h"\n',
                                      "prog/a.h": b"int \xffa;\n", "prog/b.h": b"int b;\n"})
        self.assertStatus(result, 0)
        self.assertEqual(self.written(folder), {"main.c": b'#include "bbb0.h"\nint a;\n', "bbb0.h": b"int a;\n"})

    def test_eleven_directives(self):
        files = {f"prog/h{k}.h": f"int h{k};\n" for k in range(11)}
        files["prog/main.c"] = "".join(f'#include "h{k}.h"\n' for k in range(11))
        result, folder = self.tryout(files)
        self.assertStatus(result, 0)
        written = self.written(folder)
        self.assertEqual(written.pop("main.c").decode(),
                         "".join(f'#include "bbb{k}.h"\n' for k in range(10)) + '#include "h10.h"\n')
        self.assertEqual(written, {f"bbb{k}.h": f"int h{k};\n".encode() for k in range(10)})

    def test_missing_program(self):
        long_name = "n" * 76 + ".c"   # "prog/" and this name: 83 characters, more than a path holds
        for name in ("nosuch.c", "sub.d", long_name):
            with self.subTest(name=name[:20]):
                result, folder = self.tryout({f"prog/{long_name}": THREE_DIRECTIVES, "prog/sub.d": None},
                                             name=name, keys=later_message(MISSING_PROGRAM))
                self.assertStatus(result, 0)
                self.assert_later_message(result, MISSING_PROGRAM)
                self.assertEqual(self.written(folder), {})

    def test_main_file_not_writable_ends_with_1(self):
        for name, test, main in [("no test folder", "missing/", "main.c"),
                                 ("the program itself", "prog/", "main.c"),
                                 ("the program by another path", "./prog/", "main.c")]:
            with self.subTest(name):
                result, folder = self.tryout({"prog/main.c": THREE_DIRECTIVES, "prog/graph.h": GRAPH_H,
                                              "prog/my.c": MY_C}, test=test, main=main, keys="snap:message Enter")
                self.assertStatus(result, 1)
                self.assertIn("Файл для ЗАПИСИ открыть невозможно", result.dump("message"))
                self.assertEqual(self.written(folder, "prog")["main.c"], THREE_DIRECTIVES)
                self.assertEqual(self.written(folder), {})

    def test_test_folder_equal_to_the_program_folder(self):
        result, folder = self.tryout({"prog/main.c": THREE_DIRECTIVES, "prog/graph.h": GRAPH_H, "prog/my.c": MY_C},
                                     test="prog/", main="try.c")
        self.assertStatus(result, 0)
        written = self.written(folder, "prog")
        self.assertEqual(written["main.c"], THREE_DIRECTIVES)
        self.assertIn(b'"bbb1.c"', written["try.c"])
        self.assertEqual((written["bbb0.h"], written["bbb1.c"]), (GRAPH_H, MY_C))

    def test_copy_not_writable(self):
        result, folder = self.tryout({"prog/main.c": THREE_DIRECTIVES, "prog/graph.h": GRAPH_H, "prog/my.c": MY_C,
                                      "test/bbb1.c": None}, keys=later_message(COPY_NOT_WRITTEN))
        self.assertStatus(result, 0)
        self.assert_later_message(result, COPY_NOT_WRITTEN)
        self.assertEqual(list(self.written(folder)), ["main.c"])


def parameters(data):
    """The values of the parameter lines of a parameter file: "║" (byte 0xBA)
    as the 33rd character, the value from the first non-blank after it up to
    a blank."""
    values = []
    for line in data.split(b"\n"):
        if len(line) > 33 and line[32] == 0xBA:
            values.append(line[33:].strip(b" \r").split(b" ")[0].decode("cp866"))
    return values


class CourseExamples(unittest.TestCase):
    """Every example program that a lesson of the installed course links to,
    tried out there and compiled with gcc."""

    def setUp(self):
        source = os.environ.get("SOVEL_COURSE_DIR", "")
        if not os.path.isdir(os.path.join(source, "progr")):
            self.fail(f"no installed course at {source!r}: build the target sovel_course")
        self.course = tempfile.mkdtemp(prefix="tryout-course-")
        self.addCleanup(shutil.rmtree, self.course, True)
        shutil.copytree(source, self.course, dirs_exist_ok=True)
        with open(os.path.join(self.course, "Sovel_ns.txt"), "rb") as file:
            _, lessons, self.ist, self.test, self.main = parameters(file.read())[:5]
        self.links = set()
        for name in os.listdir(os.path.join(self.course, lessons)):
            self.links |= set(re.findall(rb"\x1d([^\x1d\n]+)\x1d", read(os.path.join(self.course, lessons, name))))

    def test_each_example_compiles_after_its_tryout(self):
        self.assertGreaterEqual(len(self.links), 3, self.links)
        for link in sorted(self.links):
            name = link.decode("cp866")
            with self.subTest(example=name):
                test = os.path.join(self.course, self.test)
                shutil.rmtree(test)
                os.makedirs(test)
                result = drive("tryout", self.ist, name, self.test, self.main, cwd=self.course)
                self.assertEqual(result.status, 0, result.context())
                main = read(os.path.join(test, self.main))
                for include in re.findall(rb'#\s*include\s*"([^"]*)"', main):
                    self.assertRegex(include.decode(), r"^bbb[0-9]\.[A-Za-z0-9]{0,4}$")
                    self.assertTrue(os.path.isfile(os.path.join(test, include.decode())), include)
                built = subprocess.run(["gcc", "-o", "example", self.main, "-lm"], cwd=test,
                                       capture_output=True, text=True, errors="replace")
                self.assertEqual(built.returncode, 0, built.stderr)


if __name__ == "__main__":
    unittest.main()
