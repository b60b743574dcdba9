"""Links and the return stack: Enter on a link line, Esc back to the place
left, F12 to the contents, and what happens when a link or a return fails."""

import os
import unittest

import pcrun
from reader_common import (PROGRAM, TEXT, ReaderTestCase, installation, lesson, link, look, messages,
                           param_file)

DRIVER = os.environ.get("PC_READER_DRIVER", "reader_driver")


class Follow(ReaderTestCase):
    def test_enter_on_a_text_link_and_esc_back_to_the_same_row(self):
        contents = lesson("C", 10, {7: link("A.TXT")})
        a = lesson("A", 30)
        result = self.run_sovel(installation({"oglav.txt": contents, "A.TXT": a}),
                                f"Up Enter {look('go')} snap:a Esc {look('back')} snap:back")
        self.assertEqual(messages(result, "go"), ["Подкл_ТФ"])
        self.assertWindow(result.dump("a"), a[:24])
        self.assertBar(result.dump("a"), 25)
        self.assertEqual(messages(result, "back"), ["Возвр_ТФ"])
        self.assertWindow(result.dump("back"), contents)
        self.assertBar(result.dump("back"), 7)

    def test_esc_back_to_a_window_with_attached_lines_shows_it_as_it_was(self):
        # Every link line of these contents has an attached "$" line: the fill
        # passes them, and the return still starts the window on the same line.
        contents = []
        for n in range(1, 21):
            contents += [link(f"L{n}.TXT"), f"${TEXT}L{n}.TXT{TEXT}"]
        result = self.run_sovel(installation({"oglav.txt": contents, "L20.TXT": lesson("A", 5)}),
                                "Up snap:before Enter snap:a Esc snap:back")
        before, back = result.dump("before"), result.dump("back")
        self.assertWindow(result.dump("a"), lesson("A", 5))
        self.assertEqual(back.lines, before.lines)
        self.assertBar(back, 20)

    def test_esc_straight_after_start_up(self):
        contents = lesson("C", 40)
        result = self.run_sovel(installation({"oglav.txt": contents}),
                                f"Esc {look('esc')} snap:back PgDn Esc snap:again")
        self.assertEqual(messages(result, "esc"), ["Возвр_ТФ", "НЕТ_Отка"])
        for name in ("back", "again"):     # from line 0, whatever page was shown
            self.assertWindow(result.dump(name), contents[:24])
            self.assertBar(result.dump(name), 25)

    def test_what_enter_finds_on_the_bar_line(self):
        b = lesson("B", 5)
        cases = [   # contents line 3, keys that put the bar on it, messages, then the window shows
            ("attached", [f"see below {TEXT}", f"${TEXT}B.TXT{TEXT}"], "Up", ["Под_Ф_ск", "Подкл_ТФ"], b),
            ("markers that differ", [link("B.TXT", closing=PROGRAM)], "Up", ["ПодНЕзав"], None),
            ("empty name", [f"nothing {TEXT}{TEXT}"], "Up", ["Подкл_ТФ", "НЕТ___ТФ"], None),
            ("name of an attached line", [link("$B.TXT")], "Up", ["НЕТ_СкСт"], None),
            ("bottom row", [link("B.TXT")], "", ["НЕТ_подк"], None),
            ("row without a marker", ["C 003"], "Up", ["НЕТ_подк"], None),
            ("name to the line's end", [f"open {TEXT}" + "n" * 70], "Up", ["ПодНЕзав"], None),
            ("closing marker cut off", [f"open {TEXT}" + "n" * 75 + f"{TEXT}.TXT"], "Up", ["ПодНЕзав"], None),
            ("missing lesson", [link("NONE.TXT")], "Up", ["Подкл_ТФ", "НЕТ___ТФ"], None),
            ("missing example program", [link("NONE.C", PROGRAM)], "Up", ["Эксп_ПрФ", "НЕТ_ЭтПр"], None),
        ]
        for name, line3, keys, expected, window in cases:
            with self.subTest(name):
                contents = ["C 001", "C 002", *line3, "C 004"]
                result = self.run_sovel(installation({"oglav.txt": contents, "B.TXT": b}),
                                        f"{keys} {look('keys')} snap:before Enter {look('enter')} snap:after")
                self.assertEqual(messages(result, "enter"), expected)
                before, after = result.dump("before"), result.dump("after")
                if window is None:
                    self.assertEqual(after.lines, before.lines)
                    self.assertEqual(after.attrs, before.attrs)
                else:
                    self.assertWindow(after, window)
                self.assertStatus(result, 124)

    def test_a_prefix_and_name_over_80_characters_are_never_opened_nor_cut(self):
        folder = "texts/" + "d" * 60 + "/"                 # 67 characters
        fits, too_long = "F" * 9 + ".TXT", "F" * 9 + ".TXT.X"   # 80 and 83 characters with the folder
        files = installation({"oglav.txt": ["C 001", link(fits), link(too_long)]},
                             params=param_file(textes=folder))
        files[folder + fits] = "the cut path\n"             # what a cut path would open
        result = self.run_sovel(files, f"Up Enter {look('long')} snap:stay Up Enter snap:fits")
        self.assertEqual(messages(result, "long"), ["Подкл_ТФ", "НЕТ___ТФ"])
        self.assertRow(result.dump("stay"), 1, "C 001")
        self.assertRow(result.dump("fits"), 1, "the cut path")


class ReturnStack(ReaderTestCase):
    def test_31_links_then_31_returns(self):
        names = [f"L{k:02d}" for k in range(1, 32)]
        lessons = {"oglav.txt": ["C 001", link("L01.TXT")]}
        for k, name in enumerate(names):
            following = names[k + 1] + ".TXT" if k + 1 < len(names) else "END.TXT"
            lessons[name + ".TXT"] = [link(following), f"{name} 002"]
        keys = " ".join(["Up Enter"] * 31) + " snap:deepest " + " ".join(f"Esc snap:esc{n}" for n in range(1, 31))
        result = self.run_sovel(installation(lessons), f"{keys} Esc {look('last')} snap:last")
        self.assertRow(result.dump("deepest"), 2, "L31 002")
        for n in range(1, 31):   # L30 back to L01, each with the bar on the link it was left at
            screen = result.dump(f"esc{n}")
            self.assertRow(screen, 2, f"{names[30 - n]} 002")
            self.assertBar(screen, 1)
        self.assertEqual(messages(result, "last"), ["Возвр_ТФ", "НЕТ_Отка"])
        self.assertRows(result.dump("last"), 1, ["C 001"])
        self.assertBar(result.dump("last"), 25)

    def test_f12_from_line_40_then_esc(self):
        contents = lesson("C", 5, {2: link("B.TXT")})
        b = lesson("B", 100, {45: link("C.TXT")})
        result = self.run_sovel(installation({"oglav.txt": contents, "B.TXT": b}),
                                f"Up Enter PgDn PgDn Up snap:b40 F12 {look('f12')} snap:contents Esc snap:back")
        self.assertWindow(result.dump("b40"), b[40:64])
        self.assertBar(result.dump("b40"), 5)
        self.assertEqual(messages(result, "f12"), ["Оглавлен"])
        self.assertWindow(result.dump("contents"), contents)
        self.assertBar(result.dump("contents"), 25)
        self.assertWindow(result.dump("back"), b[:24])      # from line 0, with the bar on its row
        self.assertBar(result.dump("back"), 5)

    def test_missing_lesson_takes_its_record_back(self):
        contents = lesson("C", 5, {2: link("NONE.TXT")})
        result = self.run_sovel(installation({"oglav.txt": contents}),
                                f"Up Enter snap:stay Esc {look('esc')} snap:back")
        self.assertBar(result.dump("stay"), 2)
        self.assertEqual(messages(result, "esc"), ["Возвр_ТФ", "НЕТ_Отка"])
        self.assertBar(result.dump("back"), 25)

    def test_return_from_the_50_line_mode_into_the_25_line_mode(self):
        contents = lesson("C", 60, {40: link("A.TXT")})
        result = self.run_sovel(installation({"oglav.txt": contents, "A.TXT": lesson("A", 5)}),
                                f"F3 Up snap:row40 Enter F4 Esc snap:back Down {look('down')} snap:down Up snap:up")
        self.assertEqual(result.dump("row40").rows, 50)
        self.assertBar(result.dump("row40"), 40)
        back = result.dump("back")
        self.assertEqual(back.rows, 25)
        self.assertWindow(back, contents[:24])
        self.assertBar(back, 25)          # the row left, 40, is past the bottom row
        self.assertEqual(messages(result, "down"), ["Экран_НЗ"])
        self.assertBar(result.dump("down"), 25)
        self.assertBar(result.dump("up"), 1)
        self.assertStatus(result, 124)

    def test_failed_return_keeps_the_file_and_takes_the_failed_place(self):
        # The driver starts the reader with a recorded place (start line 5,
        # row 3) in a lesson file that has gone since.
        contents = lesson("C", 40, {10: link("A.TXT")})
        result = pcrun.run(DRIVER, args=("failed-return",), files=installation({"oglav.txt": contents}),
                           keys=f"snap:start Esc {look('esc')} snap:failed Esc {look('again')} snap:again")
        self.assertWindow(result.dump("start"), contents[:24])
        self.assertEqual(messages(result, "esc"), ["Возвр_ТФ", "НЕТ___ТФ"])
        self.assertWindow(result.dump("failed"), contents[5:29])
        self.assertBar(result.dump("failed"), 3)
        self.assertEqual(messages(result, "again"), ["Возвр_ТФ", "НЕТ_Отка"])
        self.assertWindow(result.dump("again"), contents[:24])


if __name__ == "__main__":
    unittest.main()
