"""The reader's start-up, key loop and display settings, its way out, its
parameter file, and the files it can't do without."""

import os
import shutil
import tempfile
import unittest

import pcrun
from reader_common import (FAREWELL, HELP_PAGES, MESSAGE_COLUMN, MESSAGE_ROW, WINDOW_ATTR, ReaderTestCase,
                           cp866, data_file, installation, lesson, link, look, messages, param_line)

MELODY_4 = [718, 678, 639, 604, 570]     # g f d s a
MELODY_1 = [678, 639, 678, 718, 678]     # f d f g f
PROMPT = "Задайте через пробел коды фона + символа (0-15) . . . "


def contains_in_order(heard, wanted):
    it = iter(heard)
    return all(any(h == w for h in it) for w in wanted)


class StartAndExit(ReaderTestCase):
    def test_start_up_melody_greeting_and_contents(self):
        contents = lesson("C", 30, {5: link("A.TXT")})
        result = self.run_sovel(installation({"oglav.txt": contents}), look("start", span=3000, step=50),
                                sound_log=True)
        self.assertEqual(messages(result, "start"), ["Автор___"])
        greeting = next(result.dump(n) for n in result.dump_names() if n.startswith("start_")
                        and "MSG Автор___" in result.dump(n))
        self.assertIn("Таблица КОДОВ цветовой гаммы дисплея.", greeting)   # over the colour chart
        self.assertTrue(contains_in_order(result.pitches(), MELODY_4), result.tones())
        screen = result.dump()
        self.assertWindow(screen, contents[:24])
        self.assertColours(screen, 1, 1, 80, attr=WINDOW_ATTR)
        self.assertBar(screen, 25)
        self.assertEqual(screen.cursor, (1, 25))
        self.assertStatus(result, 124)

    def test_alt_f4_leaves_over_the_farewell_with_status_0(self):
        result = self.run_sovel(installation({"oglav.txt": lesson("C", 5)}),
                                "Alt+F4 wait:300 snap:chart", sound_log=True)
        self.assertIn("Таблица КОДОВ цветовой гаммы дисплея.", result.dump("chart"))
        final = result.dump()
        self.assertText(final, 20, 10, FAREWELL)
        self.assertEqual(sum(not final.blank(r) for r in range(1, 26)), 1, final)
        self.assertEqual(result.pitches()[-len(MELODY_1):], MELODY_1)
        self.assertStatus(result, 0)

    def test_esc_never_ends_the_reader(self):
        result = self.run_sovel(installation({"oglav.txt": lesson("C", 5)}), " ".join(["Esc"] * 5))
        self.assertStatus(result, 124)
        self.assertRow(result.dump(), 1, "C 001")


class Keys(ReaderTestCase):
    def test_f1_five_times(self):
        files = installation({"oglav.txt": lesson("C", 5)})
        keys = " ".join(f"F1 snap:help{n} Space" for n in range(1, 6))
        result = self.run_sovel(files, f"snap:start {keys} snap:after")
        one, two = HELP_PAGES["Помощь__"], HELP_PAGES["Помощь_1"]
        for n, page in enumerate([one, two, one, one, two], 1):
            with self.subTest(press=n):
                self.assertText(result.dump(f"help{n}"), 10, 5, page)
        self.assertEqual(result.dump("after").lines, result.dump("start").lines)
        self.assertEqual(result.dump("after").attrs, result.dump("start").attrs)

    def test_f2_window_colours(self):
        cases = [("1 14", 0x1E), ("16 0", 90), ("0 200", 200), ("x y", 90), ("1 14", 0x1E), ("7", None)]
        keys = " ".join(f'F2 "{typed}" snap:typed{n} Enter snap:colour{n}' for n, (typed, _) in enumerate(cases))
        result = self.run_sovel(installation({"oglav.txt": lesson("C", 5)}), keys + " 3 Enter snap:last")
        for n, (typed, attr) in enumerate(cases[:-1]):
            with self.subTest(typed=typed):
                self.assertRow(result.dump(f"typed{n}"), 25, PROMPT + typed)
                screen = result.dump(f"colour{n}")
                self.assertRow(screen, 1, "C 001")
                self.assertColours(screen, 1, 1, 80, attr=attr)
                self.assertColours(screen, 24, 1, 80, attr=attr)
                self.assertBar(screen, 25)
        self.assertColours(result.dump("last"), 1, 1, 80, attr=0x73)   # "7" waits for its second number

    def test_the_key_mode_box_leaves_the_window_colours_as_chosen(self):
        # The box ends in normal intensity; the window drawn after it is still
        # in the colours F2 chose, on every row.
        lines = lesson("C", 60)
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                'F2 "1 14" Enter Shift+F12 "5" "1" PgDn snap:page')
        page = result.dump("page")
        self.assertWindow(page, lines[20:44])
        for row in range(1, 25):
            self.assertColours(page, row, 1, 80, attr=0x1E)
        self.assertBar(page, 25)

    def test_f3_pages_by_40_and_f4_by_20(self):
        lines = lesson("C", 200)
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                "F3 snap:tall PgDn snap:tall40 F4 snap:short PgDn snap:short60")
        tall = result.dump("tall")
        self.assertEqual(tall.rows, 50)
        self.assertWindow(tall, lines[:44])
        self.assertBar(tall, 45)
        for row in range(46, 51):
            self.assertTrue(tall.blank(row), f"row {row}\n{tall}")
        self.assertWindow(result.dump("tall40"), lines[40:84])
        short = result.dump("short")
        self.assertEqual(short.rows, 25)
        self.assertWindow(short, lines[40:64])      # the start line is kept
        self.assertBar(short, 25)
        self.assertWindow(result.dump("short60"), lines[60:84])

    def test_f4_after_the_tall_window_met_the_end_still_pages_on(self):
        # 30 lines fill the 44-line window to the end of the file; back in the
        # 24-line window lines 25-30 lie below it, and PgDn shows them.
        lines = lesson("C", 30)
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                f"F3 snap:tall F4 PgDn {look('pg')} snap:page PgDn {look('end')}")
        self.assertWindow(result.dump("tall"), lines)
        self.assertEqual(messages(result, "pg"), [])
        page = result.dump("page")
        self.assertWindow(page, lines[20:])
        self.assertDots(page, range(11, 25))
        self.assertEqual(messages(result, "end"), ["Дно_Сниз"])

    def test_a_key_while_the_window_is_refilled_is_consumed(self):
        # The lesson's long line holds the refill with its message; a key given
        # then is read and dropped, F1 with a beep of 500 Hz. The key after it
        # is the wait state's: Esc goes back to the contents.
        files = installation({"oglav.txt": ["C 001", link("A.TXT")], "A.TXT": ["A 001", "x" * 85, "A 003"]})
        probe = self.run_sovel(files, f"Up Enter {look('fill', span=4000, step=20)}")
        busy = [n for n in probe.dump_names() if n.startswith("fill_")
                and probe.dump(n).text(MESSAGE_COLUMN, MESSAGE_ROW, 12) == "MSG Прев_дли"]
        self.assertTrue(busy, "the refill showed no message")
        at = (int(busy[len(busy) // 2][5:]) + 1) * 20      # the middle of the message's hold
        for key, beeps in [("F1", True), ("Up", False)]:
            with self.subTest(key):
                result = self.run_sovel(files, f"Up Enter wait:{at} snap:busy {key} snap:after Esc snap:back",
                                        sound_log=True)
                self.assertText(result.dump("busy"), MESSAGE_COLUMN, MESSAGE_ROW, "MSG Прев_дли")
                after = result.dump("after")
                self.assertWindow(after, ["A 001", "x" * 79, "A 003"])
                self.assertBar(after, 25)                # neither a help page nor a move
                self.assertWindow(result.dump("back"), ["C 001", link("A.TXT")])
                long_beeps = [ms for _, hz, ms in result.notes() if hz == 500 and ms >= 300]
                self.assertEqual(len(long_beeps), 1 if beeps else 0, result.tones())
                self.assertStatus(result, 124)


class Parameters(ReaderTestCase):
    def test_values_end_at_a_blank_or_the_line_end(self):
        cases = {
            "tab after the values": [param_line("Contents", "texts/oglav.txt", after="\tcomment"),
                                     param_line("Lessons", "texts/", before="\t", after="\t║")],
            "values to the line end, CR LF": [param_line("Contents", "texts/oglav.txt", after=""),
                                              param_line("Lessons", "texts/", after="")],
            "one parameter, no newline after it: empty prefixes": [param_line("Contents", "texts/oglav.txt")],
        }
        for name, lines in cases.items():
            with self.subTest(name):
                lesson_name = "A.TXT" if len(lines) > 1 else "texts/A.TXT"
                params = cp866(lines, end="\r\n" if "CR LF" in name else "\n")
                if "no newline" in name:
                    params = params.rstrip(b"\n")
                files = installation({"oglav.txt": ["C 001", link(lesson_name)], "A.TXT": ["A 001"]},
                                     params=params)
                result = self.run_sovel(files, "snap:start Up Enter snap:a")
                self.assertRow(result.dump("start"), 1, "C 001")
                self.assertRow(result.dump("a"), 1, "A 001")


class MissingFiles(ReaderTestCase):
    def test_a_file_the_reader_cannot_open_ends_it_with_status_0(self):
        cases = [("Sovel.txt", "Sovel.txt"), ("Sovel_ns.txt", "Sovel_ns.txt"), ("texts/oglav.txt", "texts/oglav.txt")]
        for missing, path in cases:
            with self.subTest(missing):
                files = installation({"oglav.txt": lesson("C", 5)})
                del files[missing]
                result = self.run_sovel(files, "snap:message Space")
                self.assertText(result.dump("message"), 23, 11, f'Не могу открыть файл  "{path}" ')
                self.assertStatus(result, 0)

    def test_a_missing_message_table_ends_the_reader_with_status_1(self):
        files = installation({"oglav.txt": lesson("C", 5)}, data=data_file(skip={"Экран_НЗ"}))
        result = self.run_sovel(files, "Down snap:message Space")
        self.assertText(result.dump("message"), 11, 11, "Таблицы с наименованием     Экран_НЗ    НЕТ !!!")
        self.assertStatus(result, 1)


class ReadOnlyInstallation(ReaderTestCase):
    """An installation the user can't write to is read all the same. As root
    the reader runs as the user nobody, who can't write there either."""

    def test_read_only_installation(self):
        contents = ["C 001", link("A.TXT")]
        files = installation({"oglav.txt": contents, "A.TXT": lesson("A", 5)})
        home = tempfile.mkdtemp(prefix="reader-ro-")
        self.addCleanup(shutil.rmtree, home, True)
        root = os.path.join(home, "tutor")
        pcrun.write_files(root, files)
        for folder, _, names in os.walk(root):
            for name in names:
                os.chmod(os.path.join(folder, name), 0o444)
        for folder, _, _ in os.walk(root):
            os.chmod(folder, 0o555)
        os.chmod(home, 0o755)
        self.addCleanup(lambda: [os.chmod(f, 0o755) for f, _, _ in os.walk(root)])

        result = self.run_sovel(None, "snap:start Up Enter snap:a Esc snap:back", cwd=root, as_nobody=True)
        self.assertEqual(result.status, 124, result.stderr)
        screens = {name: result.dump(name) for name in ("start", "a", "back")}
        self.assertWindow(screens["start"], contents)
        self.assertRow(screens["a"], 1, "A 001")
        self.assertWindow(screens["back"], contents)
        self.assertBar(screens["back"], 2)
        for name, content in files.items():
            with open(os.path.join(root, name), "rb") as kept:
                self.assertEqual(kept.read(), content, name)


if __name__ == "__main__":
    unittest.main()
