"""The reader's text window: filling it from a lesson file, paging, the bar's
jumps from link line to link line, and their messages at the ends."""

import unittest

from reader_common import PROGRAM, TEXT, ReaderTestCase, cp866, installation, lesson, link, look, messages


class Filling(ReaderTestCase):
    def test_short_file_shows_dots_below_in_both_modes(self):
        lines = lesson("C", 10)
        for mode, bottom in [("", 25), ("F3", 45)]:
            with self.subTest(bottom=bottom):
                result = self.run_sovel(installation({"oglav.txt": lines}),
                                        f"{mode} snap:start PgDn {look('pg')} Down {look('down')} snap:after")
                start = result.dump("start")
                self.assertWindow(start, lines)
                self.assertDots(start, range(11, bottom))
                self.assertBar(start, bottom)
                self.assertEqual(messages(result, "pg"), ["Дно_Сниз"])
                self.assertEqual(messages(result, "down"), ["Экран_НЗ"])
                self.assertEqual(result.dump("after").lines, start.lines)
                self.assertBar(result.dump("after"), bottom)
                self.assertStatus(result, 124)

    def test_exactly_24_lines_need_a_second_pgdn_to_reach_the_bottom(self):
        lines = lesson("C", 24)
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                f"PgDn {look('one')} snap:page PgDn {look('two')}")
        self.assertEqual(messages(result, "one"), [])
        page = result.dump("page")
        self.assertWindow(page, lines[20:])
        self.assertDots(page, range(5, 25))
        self.assertEqual(messages(result, "two"), ["Дно_Сниз"])

    def test_attached_lines_are_hidden_and_counted_into_the_start_line(self):
        # "$" line 2 belongs to line 1; the fill counts it, so PgDn starts at 21.
        lines = lesson("C", 60, {2: "$ attached to line 1"})
        result = self.run_sovel(installation({"oglav.txt": lines}), "snap:start PgDn snap:page")
        self.assertWindow(result.dump("start"), [lines[0], *lines[2:25]])
        self.assertWindow(result.dump("page"), lines[21:45])

    def test_attached_line_at_the_top_of_a_window_is_dropped_and_not_counted(self):
        lines = lesson("C", 60, {1: "$ nothing to attach to"})
        result = self.run_sovel(installation({"oglav.txt": lines}), "snap:start PgDn snap:page")
        self.assertWindow(result.dump("start"), lines[1:25])
        self.assertWindow(result.dump("page"), lines[20:44])

    def test_pgup_from_line_10_shows_the_first_page_then_only_reports_the_top(self):
        # Ten "$" lines right after the second page's last line take the start
        # line from 20 to 30; PgUp then goes to 10, and from 10 to 0.
        dollars = {n: f"$ attached {n}" for n in range(45, 55)}
        lines = lesson("C", 70, {3: link("X.TXT"), **dollars})
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                f"PgDn snap:p30 PgUp snap:p10 PgUp {look('first')} snap:p0 Up snap:bar "
                                f"PgUp {look('again')} snap:kept")
        self.assertWindow(result.dump("p30"), lines[20:44])
        self.assertWindow(result.dump("p10"), lines[10:34])
        self.assertEqual(messages(result, "first"), ["Крыша_СВ"])
        self.assertWindow(result.dump("p0"), lines[:24])
        self.assertBar(result.dump("bar"), 3)
        self.assertEqual(messages(result, "again"), ["Крыша_СВ"])
        self.assertBar(result.dump("kept"), 3)    # no refill: the bar stays

    def test_long_line_is_cut_to_79_characters_with_a_message(self):
        long_line = "".join(chr(ord("a") + n % 26) for n in range(85))
        lines = ["C 001", long_line, "C 003"]
        result = self.run_sovel(installation({"oglav.txt": lines}), look("fill"))
        self.assertEqual(messages(result, "fill"), ["Автор___", "Прев_дли"])
        self.assertWindow(result.dump(), ["C 001", long_line[:79], "C 003"])

    def test_last_line_without_a_newline_is_not_shown(self):
        content = cp866(["C 001", "C 002"]) + "C 003 unended".encode("cp866")
        result = self.run_sovel(installation({"oglav.txt": content}))
        self.assertWindow(result.dump(), ["C 001", "C 002"])
        self.assertDots(result.dump(), range(3, 25))

    def test_cr_lf_line_ends_read_as_one_newline(self):
        full = "w" * 79     # 79 characters and CR LF still fit the window
        content = cp866(["C 001", full, link("A.TXT"), f"${TEXT}A.TXT{TEXT}"], end="\r\n")
        files = installation({"oglav.txt": content, "A.TXT": cp866(["A 001"], end="\r\n")})
        result = self.run_sovel(files, f"{look('fill')} snap:start Up Enter snap:a")
        self.assertEqual(messages(result, "fill"), ["Автор___"])
        self.assertWindow(result.dump("start"), ["C 001", full, link("A.TXT")])
        self.assertDots(result.dump("start"), range(4, 25))
        self.assertWindow(result.dump("a"), ["A 001"])


class Bar(ReaderTestCase):
    def test_jumps_between_link_lines(self):
        lines = lesson("C", 30, {3: link("A.TXT"), 7: link("B.TXT"), 9: link("P.C", PROGRAM, text="program")})
        result = self.run_sovel(installation({"oglav.txt": lines}),
                                "Up snap:u1 Up snap:u2 Up snap:u3 Down snap:d1 Down snap:d2")
        for name, row in [("u1", 9), ("u2", 7), ("u3", 3), ("d1", 7), ("d2", 9)]:
            with self.subTest(name):
                self.assertBar(result.dump(name), row)
                self.assertEqual(result.dump(name).cursor, (1, row))

    def test_ends_of_the_screen_with_no_link_on_the_way(self):
        result = self.run_sovel(installation({"oglav.txt": lesson("C", 30)}),
                                f"Down {look('down')} snap:stay Up {look('up')} snap:top "
                                f"Up {look('up2')} Down {look('down2')} snap:bottom")
        self.assertEqual(messages(result, "down"), ["Экран_НЗ"])
        self.assertBar(result.dump("stay"), 25)
        self.assertEqual(messages(result, "up"), ["Экран_СВ"])
        self.assertBar(result.dump("top"), 1)
        self.assertEqual(messages(result, "up2"), ["Экран_СВ"])
        self.assertEqual(messages(result, "down2"), ["Экран_НЗ"])
        self.assertBar(result.dump("bottom"), 25)

    def test_link_on_row_1_stops_the_bar_without_a_message(self):
        result = self.run_sovel(installation({"oglav.txt": lesson("C", 30, {1: link("A.TXT")})}),
                                f"Up {look('up')} snap:top")
        self.assertEqual(messages(result, "up"), [])
        self.assertBar(result.dump("top"), 1)


if __name__ == "__main__":
    unittest.main()
