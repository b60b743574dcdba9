"""The tutor's screen services on the cell memory, run through the services
driver: save levels and slots, colouring, texts, the highlight and the chart."""

import unittest

from services_common import PatternAssertions, drive, output, pattern_row


class SaveLevels(unittest.TestCase, PatternAssertions):
    def test_levels_pair_and_slot_0_comes_back(self):
        # Past level 7 the level keeps counting but keeps nothing, and no byte
        # past slot 7 is touched.
        for saves, levels in ((2, "2 3 2 1"), (6, "2 3 4 5 6 7 6 5 4 3 2 1"),
                              (8, "2 3 4 5 6 7 8 9 8 7 6 5 4 3 2 1")):
            with self.subTest(saves=saves):
                result = drive("levels", saves)
                self.assertEqual(output(result), [f"levels={levels} ", "slot0 as at first save: yes",
                                                  "past slot 7 untouched: yes"])
                self.assertPattern(result.dump(), range(1, 26))

    def test_50_line_mode(self):
        self.assertEqual(output(drive("tall")), [
            "level save keeps rows 26-50: yes", "level restore gives the screen back: yes",
            "slot 1 save keeps rows 26-50: yes", "slot 1 restore gives the screen back: yes"])


class Drawing(unittest.TestCase, PatternAssertions):
    def test_rectangle_over_the_whole_screen_keeps_the_characters(self):
        screen = drive("przw").dump()
        for row in range(1, 26):
            self.assertEqual(screen.row(row), pattern_row(row)[0])
            self.assertColours(screen, row, 1, 80, attr=0x1E)

    def test_text_at_the_cursor_leaves_the_cursor(self):
        screen = drive("e").dump()
        self.assertText(screen, 5, 3, "AB")
        self.assertEqual((screen.attr(5, 3), screen.attr(6, 3), screen.attr(7, 3)), (0x1F, 0x1F, 0x07))
        self.assertEqual(screen.cursor, (5, 3))

    def test_writes_past_the_end_of_the_memory_are_cut(self):
        result = drive("clipped")
        self.assertStatus(result, 0)
        self.assertEqual(output(result), ["last byte 30, slot 7 first attribute 30",
                                          "from before the start: first 50, last 50",
                                          "one column: rows 1 and 205 84 84, beside it 50",
                                          "huge: first 118, last 118"])

    def test_highlight_gives_back(self):
        result = drive("wy")
        self.assertEqual(output(result), [
            "first: 4F 4B",                                # 0x8F and 0x1B on background 4
            "second gives the first back: yes", "second: 12",
            "A gives the second back: yes", "A with nothing saved changes nothing: yes",
            "blinking white on black with foreground 2: 82"])

    def test_colour_chart(self):
        screen = drive("chart").dump()
        self.assertRow(screen, 1, "                    Таблица КОДОВ цветовой гаммы дисплея.")
        labels = "        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F"
        self.assertRow(screen, 3, labels)
        self.assertRow(screen, 22, labels)
        self.assertRow(screen, 24, "           char huge *E = (char *) 0xb8000000; // Адрес видеокадра")
        self.assertRow(screen, 25, "   *(E+{Строка}*160+{Позиция})={Символ}; *(E+{Стр}*160+{Поз}+1) = {Цвет,Фон}")
        for row in (1, 3, 22, 24, 25):
            self.assertColours(screen, row, 1, 80, attr=0x07)
        for b in range(16):
            for f in range(16):
                column, row = 4 * b + 9, f + 5
                self.assertEqual((screen.text(column, row, 1), screen.attr(column, row)),
                                 ("0123456789ABCDEF"[f], b * 16 + f), f"cell of background {b}, foreground {f}")


if __name__ == "__main__":
    unittest.main()
