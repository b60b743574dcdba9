"""The course the tutor ships with, as the build installed it: its data file,
parameter file, lessons, links, example programs and test folder, the
converter that writes them, and the example programs' try-out under gcc."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pcrun

COURSE = os.environ["SOVEL_COURSE_DIR"]
SOVEL_SOURCE = os.environ["SOVEL_SOURCE"]
CONVERTER = os.environ["COURSE_CP866"]

TEXT_LINK, PROGRAM_LINK = 0x1E, 0x1D
PARAMETER_MARK = 0xBA

# Every table the tutor shows. Labels passed as literals in the tutor's
# sources are added to these, so a table the code starts to show is checked too.
LABELS = ["Автор___", "Помощь__", "Помощь_1", "Половина", "Подкл_ТФ", "Возвр_ТФ",
          "НЕТ_Отка", "НЕТ___ТФ", "НЕТ_подк", "Под_Ф_ск", "НЕТ_СкСт", "ПодНЕзав",
          "Оглавлен", "Экран_СВ", "Экран_НЗ", "Крыша_СВ", "Дно_Сниз", "Прев_дли",
          "Эксп_ПрФ", "НЕТ_ЭтПр", "НЕТ_incl", "НЕ_Запис"]

# Each example program: its runs, what is typed to it and a line it must then print.
MANY_WORDS = " ".join(f"w{k}" for k in range(1, 53))
EXAMPLES = {
    "privet.c": [("", "Здравствуй, мир!")],
    "summa.c": [("7 3\n", "7 / 3 = 2, остаток 1"),
                ("-2147483648 -1\n", "-2147483648 / -1 не помещается в int!")],
    "tablica.c": [("3\n", "|   3   6   9 |")],
    "krug.c": [("1\n", "Длина окружности: 6.283")],
    "slova.c": [("раз два  три\n", "три два раз"),
                (MANY_WORDS + "\n", "Слов: 50\nw50 w49 ")],
    "obmen.c": [("", "После обмена: x = 8, y = 3")],
    "dnevnik.c": [("первая запись\n", "  1: первая запись")],
}


def cp866(text):
    return text.encode("cp866")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def lines_of(data):
    """The lines of a file whose every line ends with a newline, without it."""
    assert data.endswith(b"\n"), "the last line has no newline"
    return data[:-1].split(b"\n")


def installed(*parts):
    return os.path.join(COURSE, *parts)


def parameters():
    """The values of the parameter lines of Sovel_ns.txt, in order: a line whose
    33rd byte is the double bar, the value from the 34th byte on, after spaces,
    up to a space."""
    values = []
    for line in lines_of(read(installed("Sovel_ns.txt"))):
        if len(line) > 32 and line[32] == PARAMETER_MARK:
            values.append(re.match(rb" *([^ \t]*)", line[33:]).group(1).decode("cp866"))
    return values


def link_of(line):
    """(marker, name) of the first link in a line, or (marker, None) when the
    marker has no closing one, or None when the line has no marker."""
    starts = [i for i, b in enumerate(line) if b in (TEXT_LINK, PROGRAM_LINK)]
    if not starts:
        return None
    start = starts[0]
    end = line.find(bytes([line[start]]), start + 1)
    return line[start], None if end < 0 else line[start + 1:end]


def window_lines(data):
    """The lines the window shows, each with the attached "$" lines after it."""
    shown = []
    for number, line in enumerate(lines_of(data), 1):
        if line.startswith(b"$"):
            if not shown:
                raise AssertionError(f"line {number}: a \"$\" line with no line before it")
            shown[-1][2].append(line)
        else:
            shown.append((number, line, []))
    return shown


def quoted_includes(data):
    return re.findall(rb'^[ ]*#[ ]*include[ ]*"([^"]*)"', data, re.MULTILINE)


class DataFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = lines_of(read(installed("Sovel.txt")))
        ends = [i for i, line in enumerate(cls.lines) if line.startswith(cp866("Файл_зак"))]
        cls.end = ends[0] if ends else len(cls.lines)

    def labels(self):
        """LABELS, and every literal of the tutor's sources that reads like a
        label: 8 characters with a Cyrillic letter, other than the markers."""
        found = set(LABELS)
        for name in os.listdir(SOVEL_SOURCE):
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(SOVEL_SOURCE, name), encoding="utf-8") as source:
                    literals = re.findall(r'"([^"\\]{8})"', source.read())
                found |= {text for text in literals if re.search("[А-яЁё]", text)}
        return sorted(found - {"Файл_зак", "Конец_та"})

    def test_ends_with_the_end_of_file_line(self):
        self.assertEqual(self.end, len(self.lines) - 1, "\"Файл_зак\" must be the last line")

    def test_lines_fit_one_read(self):
        for number, line in enumerate(self.lines, 1):
            self.assertLessEqual(len(line), 78, f"Sovel.txt line {number}")

    def test_every_label_has_one_table_that_fits_the_screen(self):
        for label in self.labels():
            with self.subTest(label=label):
                key = cp866(label)
                headers = [i for i in range(self.end) if self.lines[i][:8] == key]
                self.assertEqual(len(headers), 1, "tables with this label")
                self.check_table(headers[0])

    def check_table(self, at):
        header = self.lines[at]
        self.assertGreaterEqual(len(header), 64, "header reaches its 64th character")
        x, y = int(header[29:31]), int(header[37:39])
        self.assertGreaterEqual(min(x, y), 1, "column and row")
        body = []
        for line in self.lines[at + 1:self.end]:
            if line.startswith(cp866("Конец_та")):
                break
            body.append(line)
        else:
            self.fail("no end line before \"Файл_зак\"")
        end_line = self.lines[at + 1 + len(body)]
        self.assertLessEqual(y + len(body) - 1, 25, "last row")
        for line in body:
            # Each line and the zero byte written after it stay on the row.
            self.assertLessEqual(x + len(line), 80, f"width of {line.decode('cp866')!r}")
        if len(end_line) + 1 >= 16:
            fields = [int(end_line[i:i + 2]) for i in range(22, 44, 4)]
            outer_fg, outer_bg, dx, dy, inner_fg, inner_bg = fields
            for colour in (outer_fg, outer_bg, inner_fg, inner_bg):
                self.assertIn(colour, range(16), "colour field")
            self.assertGreaterEqual(min(dx, dy), 0, "inset")


class ParameterFile(unittest.TestCase):
    def test_five_paths_of_the_installation(self):
        values = parameters()
        self.assertGreaterEqual(len(values), 5)
        contents, lessons, programs, tests, main = values[:5]
        self.assertTrue(os.path.isfile(installed(contents)), contents)
        for folder in (lessons, programs, tests):
            self.assertTrue(folder.endswith("/"), folder)
            self.assertTrue(os.path.isdir(installed(folder)), folder)
        self.assertRegex(main, r"^[A-Za-z0-9_]+\.[A-Za-z0-9]{1,4}$")
        self.assertLessEqual(len(tests + main), 80)


class Lessons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.contents, cls.lessons, cls.programs = parameters()[:3]

    def lesson_files(self):
        folder = installed(self.lessons)
        return sorted(self.lessons + name for name in os.listdir(folder))

    def links(self, path):
        """(line number, marker, name) of every link a reader can follow in a lesson."""
        found = []
        for number, line, attached in window_lines(read(installed(path))):
            self.assertLessEqual(len(line), 79, f"{path} line {number}: longer than the window")
            self.assertLessEqual(len(attached), 1, f"{path} line {number}: more than one \"$\" line")
            link = link_of(line)
            if attached:
                self.assertIsNotNone(link, f"{path} line {number}: the bar never stops on a line without a marker")
                link = link_of(attached[0])
                self.assertIsNotNone(link, f"{path} line {number}: a \"$\" line without a link")
            if link is None:
                continue
            marker, name = link
            self.assertIsNotNone(name, f"{path} line {number}: a link without its closing marker")
            self.assertNotEqual(name, b"", f"{path} line {number}: an empty link")
            self.assertFalse(name.startswith(b"$"), f"{path} line {number}")
            found.append((number, marker, name.decode("cp866")))
        return found

    def test_every_link_names_a_file_of_the_installation(self):
        for path in self.lesson_files():
            for number, marker, name in self.links(path):
                with self.subTest(lesson=path, line=number):
                    prefix = self.lessons if marker == TEXT_LINK else self.programs
                    self.assertLessEqual(len(prefix + name), 80)
                    self.assertTrue(os.path.isfile(installed(prefix + name)), prefix + name)

    def test_every_lesson_is_reached_from_the_contents(self):
        reached, todo = {self.contents}, [self.contents]
        while todo:
            for _, marker, name in self.links(todo.pop()):
                if marker == TEXT_LINK and self.lessons + name not in reached:
                    reached.add(self.lessons + name)
                    todo.append(self.lessons + name)
        self.assertEqual(sorted(reached), self.lesson_files())
        self.assertGreaterEqual(len(reached) - 1, 8, "lessons besides the contents")

    def program_links(self):
        return sorted({name for path in self.lesson_files()
                       for _, marker, name in self.links(path) if marker == PROGRAM_LINK})

    def test_example_programs_fit_the_try_out(self):
        programs = self.program_links()
        self.assertGreaterEqual(len(programs), 3)
        self.assertEqual(programs, sorted(EXAMPLES), "every example has its run in EXAMPLES")
        for name in programs:
            with self.subTest(program=name):
                source = read(installed(self.programs + name))
                includes = quoted_includes(source)
                self.assertGreaterEqual(len(includes), 1, "quoted includes")
                self.assertLessEqual(len(includes), 10)
                for line in lines_of(source):
                    self.assertLess(len(line), 80)
                folder = os.path.dirname(installed(self.programs + name))
                for include in includes:
                    self.assertRegex(include.decode(), r"^[A-Za-z0-9_]+\.[A-Za-z0-9]{1,4}$")
                    included = read(os.path.join(folder, include.decode()))
                    self.assertEqual(quoted_includes(included), [], f"{include} includes in quotes")


class Installation(unittest.TestCase):
    def installed_files(self):
        for folder, _, names in os.walk(COURSE):
            for name in names:
                yield os.path.join(folder, name)

    def course_file_times(self, tests):
        return {path: os.stat(path).st_mtime_ns for path in self.installed_files()
                if not path.startswith(os.path.join(tests, ""))}

    def test_no_byte_the_try_out_takes_for_the_end(self):
        # What the reader builds in the test folder is theirs, not the course's.
        tests = os.path.join(installed(parameters()[3]), "")
        for path in self.installed_files():
            if not path.startswith(tests):
                self.assertNotIn(b"\xff", read(path), path)

    def test_rebuild_keeps_the_test_folder_and_rewrites_nothing_unchanged(self):
        tests = installed(parameters()[3])
        self.assertTrue(os.path.isdir(tests))
        build = [os.environ["COURSE_CMAKE"], "--build", os.environ["COURSE_BUILD_DIR"],
                 "--target", "sovel_course"]
        mine = os.path.join(tests, f"kept-by-rebuild-{os.getpid()}.c")
        with open(mine, "w") as f:
            f.write("int main(void) { return 0; }\n")
        try:
            subprocess.run(build, check=True, capture_output=True)
            times = self.course_file_times(tests)
            subprocess.run(build, check=True, capture_output=True)
            self.assertEqual(self.course_file_times(tests), times, "files rewritten by a rebuild")
            self.assertEqual(read(mine), b"int main(void) { return 0; }\n")
        finally:
            os.remove(mine)


class Converter(unittest.TestCase):
    def convert(self, text, *options, old=None):
        work = tempfile.mkdtemp(prefix="course-cp866-")
        self.addCleanup(shutil.rmtree, work)
        source, target = os.path.join(work, "in.txt"), os.path.join(work, "out.txt")
        with open(source, "wb") as f:
            f.write(text.encode("utf-8") if isinstance(text, str) else text)
        if old is not None:
            with open(target, "wb") as f:
                f.write(old)
        done = subprocess.run([CONVERTER, *options, source, target], capture_output=True, text=True)
        written = read(target) if os.path.exists(target) else None
        return done, written

    def test_writes_code_page_866(self):
        done, written = self.convert("▲urok1.txt▲ ↔a.c↔\n║ Ёё\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(written, b"\x1eurok1.txt\x1e \x1da.c\x1d\n\xba \xf0\xf1\n")

    def test_refuses_with_the_place_and_keeps_the_old_output(self):
        cases = [
            ("ab\nc\u00a0d\n", "2:2", "0xFF"),          # no-break space is byte 0xFF
            ("a €\n", "1:3", "does not have"),
            ("a\tb\n", "1:2", "control character"),
            ("a\r\n", "1:2", "control character"),
            ("no newline", "1:11", "no line feed"),
            (b"\xd0\n", "1:1", "malformed UTF-8"),
        ]
        for text, place, reason in cases:
            with self.subTest(text=text):
                done, written = self.convert(text, old=b"old\n")
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"in.txt:{place}: ", done.stderr)
                self.assertIn(reason, done.stderr)
                self.assertEqual(written, b"old\n")

    def test_longest_line(self):
        done, written = self.convert("ёёё\n", "--max-line", "3")
        self.assertEqual((done.returncode, written), (0, b"\xf1\xf1\xf1\n"))
        done, written = self.convert("ёёёё\n", "--max-line", "3")
        self.assertEqual((done.returncode, written), (1, None))
        self.assertIn("1:4: the line is longer than 3 characters", done.stderr)


class Songs(unittest.TestCase):
    """The songs of pesni.txt, played by the song player through the tables'
    driver and heard in its tone log."""

    def play(self, key):
        driver = os.environ.get("TABLES_DRIVER")
        if not driver:
            self.skipTest("no driver of the tutor's tables in this build")
        result = pcrun.run(driver, args=("song", "pesni.txt", f"0x{cp866(key)[0]:02x}"), keys="wait:100000",
                           files={"pesni.txt": read(installed("pesni.txt"))}, sound_log=True)
        self.assertEqual(result.status, 0, result.stderr)
        return [(hz, ms) for _, hz, ms in result.notes()]

    @staticmethod
    def pitch(octave, note):
        return int(5 * 2 ** ((octave * 12 + note) / 12))

    def test_scale_up_and_down(self):
        quarter = (3 * 384 + 32) // 4
        up = [(self.pitch(6, n), quarter) for n in (1, 3, 5, 6, 8, 10, 12)]
        down = [(self.pitch(6, n), quarter // 2) for n in (12, 10, 8, 6, 5, 3)]
        self.assertEqual(self.play("Г"), up + [(self.pitch(7, 1), quarter * 2)] + down
                         + [(self.pitch(6, 1), quarter * 4)])

    def test_tune_plays_to_its_end(self):
        quarter = (4 * 384 + 32) // 4
        heard = self.play("П")
        self.assertEqual(len(heard), 23)
        self.assertIn((self.pitch(6, 8), quarter + quarter // 2), heard)   # the dotted quarter
        self.assertEqual(heard[-1], (self.pitch(6, 1), quarter * 4))


class ContentsPage(unittest.TestCase):
    """The contents keeps its place when the window is filled again: it has no
    attached lines for F2, F3 and F4 to step over, and PgUp undoes PgDn."""

    def test_refills_start_where_the_page_did(self):
        title = "С О В Е Л"
        keys = ('snap:first F2 "7 0" Enter snap:colours PgDn snap:second PgUp snap:back '
                'F3 snap:tall F4 snap:short')
        result = pcrun.run("Sovel", keys=keys, cwd=COURSE)
        self.assertEqual(result.status, 124, result.stderr)
        for name in ("first", "colours", "tall", "short", "back"):
            with self.subTest(snap=name):
                self.assertIn(title, result.dump(name).row(2))
        self.assertNotIn(title, result.dump("second").row(2))


class TryOut(unittest.TestCase):
    """Each example, followed from a lesson line, lands in the test folder,
    compiles with gcc and runs."""

    def install_with_contents(self, link):
        work = tempfile.mkdtemp(prefix="course-tryout-")
        self.addCleanup(shutil.rmtree, work)
        contents, lessons, programs, tests, _ = parameters()[:5]
        for name in ("Sovel.txt", "Sovel_ns.txt"):
            shutil.copy(installed(name), work)
        shutil.copytree(installed(programs), os.path.join(work, programs))
        os.makedirs(os.path.join(work, lessons), exist_ok=True)
        os.makedirs(os.path.join(work, tests))
        with open(os.path.join(work, contents), "wb") as f:
            f.write(b"  " + bytes([PROGRAM_LINK]) + cp866(link) + bytes([PROGRAM_LINK]) + b"\n")
        return work, os.path.join(work, tests)

    def test_each_example_compiles_and_runs_after_its_try_out(self):
        main = parameters()[4]
        for name, runs in sorted(EXAMPLES.items()):
            with self.subTest(program=name):
                work, tests = self.install_with_contents(name)
                result = pcrun.run("Sovel", keys="Up Enter", cwd=work)
                self.assertEqual(result.status, 124, "waits for a key after the try-out")
                copy = read(os.path.join(tests, main))
                for include in quoted_includes(copy):
                    self.assertRegex(include.decode(), r"^bbb[0-9]\.[A-Za-z0-9]{1,4}$")
                    self.assertTrue(os.path.isfile(os.path.join(tests, include.decode())), include)
                subprocess.run(["gcc", "-Wall", "-Wextra", "-Werror", "-finput-charset=CP866",
                                main, "-o", "primer"], cwd=tests, check=True)
                for typed, expected in runs:
                    ran = subprocess.run(["./primer"], cwd=tests, input=typed, capture_output=True,
                                         text=True, timeout=10)
                    self.assertEqual(ran.returncode, 0, f"{typed!r}: {ran.stdout}")
                    self.assertIn(expected, ran.stdout, typed)


if __name__ == "__main__":
    unittest.main()
