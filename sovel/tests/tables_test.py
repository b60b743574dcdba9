"""Labelled tables: the painter, the timed message, the table copier, the
labelled line and the file opener, run through the driver under the
headless presenter over a patterned screen (every cell its own character,
every row its own colour)."""

import os
import tempfile
import unittest

import pcrun
from tables_fixture import (FILE_END, TABLE_END, colour_fields, data_file, drive, end_line, header, pattern_attr,
                            pattern_row, table)
from tutor_signal import signal_log

BLANK_ATTR = 0x07


def signal_tones(count, tempo):
    """The tones of the generic signal: count times 250, 500, 1000, 2000 Hz."""
    return [hz for _, hz in signal_log(tempo, count) if hz]


class Painter(unittest.TestCase, pcrun.ScreenAssertions):
    def show(self, data, label="Экран_СВ", keys=""):
        return drive("show", label, "Sovel.txt", keys=keys, files={"Sovel.txt": data})

    def test_table_stands_at_its_column_and_row_over_the_screen(self):
        result = self.show(data_file(table("Экран_СВ", ["Первая строка", "Вторая"], x=20, y=5)))
        self.assertStatus(result, 0)
        screen = result.dump()
        self.assertText(screen, 20, 5, "Первая строка")
        self.assertText(screen, 20, 6, "Вторая")
        # Left of the table, right of its terminator cell, and the rows around
        # it keep what the screen had; without colour fields so do the colours.
        self.assertText(screen, 1, 5, pattern_row(5)[:19])
        self.assertText(screen, 34, 5, pattern_row(5)[33:])
        self.assertRow(screen, 4, pattern_row(4))
        self.assertRow(screen, 7, pattern_row(7))
        self.assertColours(screen, 5, 1, 80, attr=pattern_attr(5))

    def test_clearing_header_leaves_only_the_table(self):
        result = self.show(data_file(table("Экран_СВ", ["Одна"], x=3, y=2, clear=True)))
        screen = result.dump()
        self.assertText(screen, 3, 2, "Одна")
        for row in (1, 3, 25):
            self.assertTrue(screen.blank(row), f"row {row}\n{screen}")
            self.assertColours(screen, row, 1, 80, attr=BLANK_ATTR)

    def test_inset_of_one_gives_a_frame_of_the_outer_colours(self):
        body = ["0123456789"] * 4
        result = self.show(data_file(table("Экран_СВ", body, x=10, y=3, end=end_line(14, 1, 1, 1, 15, 4))))
        screen = result.dump()
        outer, inner = 0x1E, 0x4F
        self.assertColours(screen, 3, 10, 19, attr=outer)
        self.assertColours(screen, 6, 10, 19, attr=outer)
        for row in (4, 5):
            self.assertColours(screen, row, 10, 10, attr=outer)
            self.assertColours(screen, row, 11, 18, attr=inner)
            self.assertColours(screen, row, 19, 19, attr=outer)
        # The terminator cell after each line, and the cells around, are not coloured.
        for row in range(3, 7):
            self.assertColours(screen, row, 9, 9, attr=pattern_attr(row))
            self.assertColours(screen, row, 20, 20, attr=pattern_attr(row))
        self.assertColours(screen, 2, 10, 19, attr=pattern_attr(2))
        self.assertColours(screen, 7, 10, 19, attr=pattern_attr(7))

    def test_thirty_lines_are_cut_at_row_25_and_the_26th_serves_as_end_line(self):
        body = [f"строка {n:02d}" for n in range(1, 26)]
        body.append(colour_fields("строка 26", 14, 1, 0, 0, 14, 1).rstrip("\n"))
        body += [f"строка {n:02d}" for n in range(27, 31)]
        result = self.show(data_file(table("Экран_СВ", body, x=1, y=1)))
        self.assertStatus(result, 0)
        screen = result.dump()
        for row in range(1, 26):
            self.assertText(screen, 1, row, f"строка {row:02d}")
            self.assertColours(screen, row, 1, 9, attr=0x1E)
        self.assertNotIn("строка 26", screen)

    def test_first_of_two_tables_with_one_label_is_shown(self):
        result = self.show(data_file(table("Экран_СВ", ["первая"], x=5, y=5),
                                     table("Экран_СВ", ["вторая"], x=5, y=6)))
        screen = result.dump()
        self.assertText(screen, 5, 5, "первая")
        self.assertNotIn("вторая", screen)

    def test_crlf_data_file_reads_like_lf(self):
        text = data_file(table("Экран_СВ", ["раз", "два"], x=4, y=8, end=end_line(15, 2, 0, 0, 15, 2)))
        lf = self.show(text).dump()
        crlf = self.show(text.replace(b"\n", b"\r\n")).dump()
        self.assertEqual(crlf.lines, lf.lines, f"{crlf}")
        self.assertEqual(crlf.attrs, lf.attrs)
        self.assertColours(crlf, 8, 4, 6, attr=0x2F)

    def test_line_of_79_characters_and_more_goes_on_in_the_next_row(self):
        # One read takes 79 characters: the 79th gives way to the terminator
        # and the rest is a row of its own.
        long_line = "".join(chr(ord("A") + n % 26) for n in range(85))
        result = self.show(data_file(table("Экран_СВ", [long_line], x=1, y=3)))
        screen = result.dump()
        self.assertText(screen, 1, 3, long_line[:78])
        self.assertText(screen, 1, 4, long_line[79:])


class Clipping(unittest.TestCase, pcrun.ScreenAssertions):
    """Fields that would put characters or colours outside the slot."""

    def show(self, *tables):
        return drive("show", "Экран_СВ", "Sovel.txt", files={"Sovel.txt": data_file(*tables)})

    def test_fields_out_of_range_stay_inside_the_screen(self):
        cases = [
            # (header, body, end line, checks: [(column, row, text)], coloured cells [(column, row, attr)])
            ("blank X is 1", header("Экран_СВ", y=3), ["угол"], TABLE_END, [(1, 3, "угол")], []),
            ("zero X and Y are 1", header("Экран_СВ", 0, 0), ["ноль"], TABLE_END, [(1, 1, "ноль")], []),
            ("short header", "Экран_СВ\n", ["коротко"], TABLE_END, [(1, 1, "коротко")], []),
            ("negative X and Y are 1", header("Экран_СВ", -5, -9), ["минус"], TABLE_END,
             [(1, 1, "минус")], []),
            ("past the last row", header("Экран_СВ", 70, 25), ["0123456789ABCDEFGH"],
             end_line(14, 1, -3, 0, 15, 4), [(70, 25, "0123456789A")],
             [(67, 25, 0x4F), (80, 25, 0x4F), (66, 25, pattern_attr(25)), (1, 1, pattern_attr(1))]),
            ("colours stop at the row's end", header("Экран_СВ", 75, 2), ["abcdefghij"],
             end_line(14, 1, 0, 0, 14, 1), [(75, 2, "abcdef"), (1, 3, "ghij")],
             [(80, 2, 0x1E), (1, 3, pattern_attr(3)), (74, 2, pattern_attr(2))]),
            ("negative inset clipped at column 1", header("Экран_СВ", 2, 2), ["xx"],
             end_line(14, 1, -5, -5, 15, 4), [(2, 2, "xx")],
             [(1, 1, 0x4F), (8, 7, 0x4F), (9, 7, pattern_attr(7)), (8, 8, pattern_attr(8))]),
            ("end line fields cut short read as blanks", header("Экран_СВ", 1, 1), ["abc"],
             "Конец_таблицы 1234567890\n", [(1, 1, "abc")], [(1, 1, 0x00)]),
        ]
        for name, head, body, end, texts, colours in cases:
            with self.subTest(name):
                result = self.show(head + "".join(b + "\n" for b in body) + end)
                self.assertStatus(result, 0)
                screen = result.dump()
                for column, row, text in texts:
                    self.assertText(screen, column, row, text)
                for column, row, attr in colours:
                    self.assertColours(screen, row, column, column, attr=attr)


class PainterFailures(unittest.TestCase, pcrun.ScreenAssertions):
    def run_show(self, data, label="Экран_СВ"):
        return drive("show", label, "Sovel.txt", keys="snap:message Enter", files={"Sovel.txt": data},
                     sound_log=True)

    def assert_missing_label(self, result, label="Экран_СВ"):
        self.assertStatus(result, 1)
        screen = result.dump("message")
        self.assertRow(screen, 11, " " * 10 + f"Таблицы с наименованием     {label}    НЕТ !!!")
        self.assertTrue(screen.blank(1) and screen.blank(25), f"{screen}")
        self.assertEqual(result.pitches(), signal_tones(4, 5))

    def test_label_only_after_the_file_end_is_missing(self):
        self.assert_missing_label(self.run_show(data_file() + table("Экран_СВ", ["поздно"]).encode("cp866")))

    def test_file_without_its_end_line_ends_the_search_at_its_end(self):
        self.assert_missing_label(self.run_show(data_file(table("Другая__", ["x"]), closed=False)))

    def test_table_running_into_the_file_end(self):
        for name, data in [
            ("file end line", data_file(table("Экран_СВ", ["начало"], end=""))),
            ("end of the file", data_file(table("Экран_СВ", ["начало"], end=""), closed=False)),
        ]:
            with self.subTest(name):
                result = self.run_show(data)
                self.assertStatus(result, 1)
                screen = result.dump("message")
                self.assertRow(screen, 11, " " * 10 + "Таблица      Экран_СВ   не имеет завершения  -  "
                                           "\"Конец_таблицы\"!!!")
                self.assertEqual(result.pitches(), signal_tones(4, 5))

    def test_missing_data_file(self):
        result = drive("show", "Экран_СВ", "Sovel.txt", keys="snap:message Enter")
        self.assertStatus(result, 0)
        self.assertText(result.dump("message"), 23, 11, "Не могу открыть файл  \"Sovel.txt\" ")


class TimedMessage(unittest.TestCase, pcrun.ScreenAssertions):
    DATA = data_file(table("Подкл_ТФ", ["Подключаю файл"], x=30, y=12, end=end_line(15, 4, 0, 0, 15, 4)))

    def test_message_holds_for_its_time_and_leaves_the_screen_as_it_was(self):
        # Signal 3 x tempo 1: three figures of 118 ms; then the hold of 500
        # DELAY units, until 854 ms: on the screen just before, gone just after.
        result = drive("message", "Подкл_ТФ", "Sovel.txt", "3", "1", "500",
                       keys=pcrun.snaps_at([853, 855], ["held", "after"]), files={"Sovel.txt": self.DATA},
                       sound_log=True)
        self.assertStatus(result, 0)
        self.assertFalse(result.has_dump("after"), "the message held past its time")
        held = result.dump("held")
        self.assertText(held, 30, 12, "Подключаю файл")
        self.assertColours(held, 12, 30, 43, attr=0x4F)
        self.assertEqual(result.pitches(), signal_tones(3, 1))
        last_tone_off = result.tones()[-1][0]
        self.assertEqual(last_tone_off, 3 * 118 - 20)
        final = result.dump()
        for row in range(1, 26):
            self.assertRow(final, row, pattern_row(row))
            self.assertColours(final, row, 1, 80, attr=pattern_attr(row))
        self.assertEqual(result.read_file("result.txt"), "0")

    def test_message_waiting_for_a_key_returns_it(self):
        result = drive("message", "Подкл_ТФ", "Sovel.txt", "1", "1", "500", "g",
                       keys="snap:shown x", files={"Sovel.txt": self.DATA}, sound_log=True)
        self.assertText(result.dump("shown"), 30, 12, "Подключаю файл")
        self.assertEqual(result.read_file("result.txt"), str(ord("x")))
        self.assertRow(result.dump(), 12, pattern_row(12))
        # The key's own tone sounds on for 255 DELAY units, then the speaker is silenced.
        (on, hz), (off, silence) = result.tones()[-2:]
        self.assertEqual((off - on, silence), (255, 0), result.tones())
        self.assertNotEqual(hz, 0)


class Copier(unittest.TestCase, pcrun.ScreenAssertions):
    DATA = data_file(table("Первая__", ["один", "два"]), table("Вторая__", ["три"]),
                     table("Третья__", ["четыре"]))

    def test_two_tables_into_one_receiver_then_a_new_receiver(self):
        result = drive("gather", "r1.txt", "Sovel.txt", "Первая__", "r1.txt", "Sovel.txt", "Вторая__",
                       "r2.txt", "Sovel.txt", "Третья__", files={"Sovel.txt": self.DATA})
        self.assertStatus(result, 0)
        self.assertEqual(result.read_file("r1.txt"), "/*\nодин\nдва\nтри\n")
        self.assertEqual(result.read_file("r2.txt"), "/*\nчетыре\n")

    def test_copy_ends_after_a_body_line_that_begins_with_the_label(self):
        data = data_file(table("Первая__", ["один", "Первая__ ещё раз", "два"]))
        result = drive("gather", "r1.txt", "Sovel.txt", "Первая__", files={"Sovel.txt": data})
        self.assertStatus(result, 0)
        self.assertEqual(result.read_file("r1.txt"), "/*\nодин\nПервая__ ещё раз\n")

    def test_long_receiver_names_sharing_twelve_characters_are_two_receivers(self):
        first, second = "receiver-long-a.txt", "receiver-long-b.txt"
        result = drive("gather", first, "Sovel.txt", "Первая__", second, "Sovel.txt", "Вторая__",
                       files={"Sovel.txt": self.DATA})
        self.assertStatus(result, 0)
        self.assertEqual(result.read_file(first), "/*\nодин\nдва\n")
        self.assertEqual(result.read_file(second), "/*\nтри\n")

    def test_table_without_end_line_keeps_the_screen_and_ends_with_1(self):
        data = data_file(table("Первая__", ["один"], end=""))
        result = drive("gather", "r1.txt", "Sovel.txt", "Первая__", keys="snap:message Enter",
                       files={"Sovel.txt": data})
        self.assertStatus(result, 1)
        self.assertIn("не имеет завершения", result.dump("message").row(11))
        self.assertRow(result.dump(), 11, pattern_row(11))
        self.assertEqual(result.read_file("r1.txt"), "/*\nодин\n" + FILE_END)

    def test_missing_label_ends_with_1(self):
        result = drive("gather", "r1.txt", "Sovel.txt", "Нет_так_", keys="Enter", files={"Sovel.txt": self.DATA})
        self.assertStatus(result, 1)
        self.assertIn("Нет_так_    НЕТ !!!", result.dump().row(11))


class LabelledLine(unittest.TestCase, pcrun.ScreenAssertions):
    DATA = "первая\nМЕТКА___ тут\nстрока после метки\nещё\nХВОСТ___\n".encode("cp866")

    def test_line_after_the_label(self):
        for name, data, label, expected in [
            ("lf", self.DATA, "МЕТКА___", "строка после метки\n"),
            ("crlf", self.DATA.replace(b"\n", b"\r\n"), "МЕТКА___", "строка после метки\n"),
            ("label on the last line", self.DATA, "ХВОСТ___", ""),
        ]:
            with self.subTest(name):
                result = drive("line", label, "lines.txt", files={"lines.txt": data})
                self.assertStatus(result, 0)
                self.assertEqual(result.read_file("result.txt"), expected)

    def test_missing_label(self):
        result = drive("line", "НЕТУ____", "lines.txt", keys="snap:message Enter", files={"lines.txt": self.DATA})
        self.assertStatus(result, 0)
        self.assertRow(result.dump("message"), 11,
                       " " * 10 + "Метка \"НЕТУ____\"  в файле \"lines.txt\" не обнаружена")


class Opener(unittest.TestCase, pcrun.ScreenAssertions):
    def test_text_mode_reads_crlf_as_one_newline_also_after_a_rewind(self):
        data = b"one\r\ntwo\nthree\rfour\r\n"
        result = drive("open", "f.txt", "r", "0", files={"f.txt": data})
        text = b"one\ntwo\nthree\rfour\n"
        self.assertEqual(result.read_file("result.txt", binary=True), b"END=1 file=1\n" + text + text)

    def test_read_only_file_opens_for_reading(self):
        # A file the user may only read: as root, the driver runs as nobody,
        # for whom the permissions hold.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "f.txt")
            with open(path, "wb") as file:
                file.write(b"text\n")
            os.chmod(path, 0o444)
            os.chmod(folder, 0o777)
            result = drive("open", "f.txt", "r", "0", cwd=folder, as_nobody=True)
            self.assertEqual(result.status, 0, result.context())
            self.assertEqual(result.read_file("result.txt"), "END=1 file=1\ntext\ntext\n")

    def test_write_mode_empties_the_file(self):
        result = drive("open", "f.txt", "w", "0", files={"f.txt": b"old\n"})
        self.assertEqual(result.read_file("result.txt"), "END=1 file=1\n")
        self.assertEqual(result.read_file("f.txt"), "")

    def test_failures(self):
        for name, path, err, status, after in [
            ("missing file ends the program", "nothing.txt", "0", 0, None),
            ("a folder can't be opened", "folder", "0", 0, None),
            ("missing file with Err returns no file", "nothing.txt", "1", 0, "END=0 file=0\n"),
        ]:
            with self.subTest(name):
                result = drive("open", path, "r", err, keys="snap:message Enter", files={"folder/x": "x"},
                               sound_log=True)
                self.assertStatus(result, status)
                message = result.dump("message")
                self.assertRow(message, 11, " " * 22 + f"Не могу открыть файл  \"{path}\" ")
                self.assertTrue(message.blank(1) and message.blank(25))
                self.assertEqual(result.pitches(), signal_tones(2, 10))
                if after is None:
                    self.assertFalse(os.path.exists(os.path.join(result.cwd, "result.txt")))
                else:
                    self.assertEqual(result.read_file("result.txt"), after)


if __name__ == "__main__":
    unittest.main()
