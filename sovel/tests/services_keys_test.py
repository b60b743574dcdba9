"""The tutor's keyboard: key sounds, the key mode box, line entry, the
question line and one edit step, run through the services driver."""

import unittest

from services_common import PatternAssertions, drive, output

CODE_LINE_A = "           ВВедено - [A]      Управляющая -0-]     Код= 65"
ERROR_LINE = "РЕЖИМ  НЕПОНЯТЕН - ПОВТОРИТЕ !!!"


class KeySounds(unittest.TestCase, PatternAssertions):
    def test_mode_1_plays_the_keys_and_cuts_the_last_tone_after_100_ticks(self):
        result = drive("keys", keys="a wait:50 s wait:50 d wait:50 f wait:1000", sound_log=True)
        self.assertStatus(result, 124)
        # Each key: silence, DELAY(10), its pitch; the next key cuts it, and
        # with no key 100 ticks of DELAY(2) do.
        self.assertEqual(result.tones(), [(10, 570), (50, 0), (60, 604), (100, 0), (110, 639),
                                          (150, 0), (160, 678), (360, 0)])

    def test_mode_0_is_silent_for_keys_and_melodies(self):
        result = drive("keys-then-melody", keys="Shift+F12 0 a s Ф F1 Enter", sound_log=True)
        self.assertStatus(result, 0)
        self.assertEqual(result.tones(), [])

    def test_enter_is_silent(self):
        for keys in ("Enter", "Shift+F12 1 Enter", "Shift+F12 2 Enter"):
            with self.subTest(keys=keys):
                result = drive("keys", keys=keys, sound_log=True)
                tones = result.tones()
                before = drive("keys", keys=keys.replace("Enter", ""), sound_log=True).tones()
                self.assertEqual(tones, before)

    def test_mode_2_writes_the_code_line_before_the_tone(self):
        result = drive("keys", keys="Shift+F12 2 A", sound_log=True)
        self.assertRow(result.dump(), 1, CODE_LINE_A)
        *_, (silence, zero), (at, hz) = result.tones()
        self.assertEqual((zero, hz), (0, 42))
        self.assertEqual(at - silence, 110)          # DELAY(10), the code line, DELAY(100)

    def test_extended_and_other_keys_play_their_figures(self):
        # F1 (code 59): f = 600: 1200, 1800, 600 Hz for 15, 10, 20 units.
        # Tab (code 9, in no table): f = 100: 100, 200, 300 Hz with silences.
        # Cyrillic "Ф" (number 14, 44 Hz): 88 Hz, silence, then 44 Hz held.
        for key, figure in (("F1", [(10, 1200), (25, 1800), (35, 600), (55, 0)]),
                            ("Tab", [(10, 100), (50, 0), (60, 200), (80, 0), (90, 300), (110, 0)]),
                            ("Ф", [(10, 88), (50, 0), (70, 44)])):
            with self.subTest(key=key):
                self.assertEqual(drive("keys", keys=key, sound_log=True).tones(), figure)

    def test_polling_returns_at_once_and_leaves_no_key_behind(self):
        result = drive("poll", keys="x")
        self.assertEqual(output(result), ["first=2 ss=~", "second=0 ss=x"])

    def test_musical_key_reader_and_its_f12_switch(self):
        result = drive("kmus", keys="a F12 b F12", sound_log=True)
        # a: 97 * 97 / 8 Hz; F12 silences b; F12 again sounds itself (code
        # -122 as a signed byte, with the extra tone of the upper half).
        self.assertEqual(result.tones(), [(0, 1176), (100, 0), (100, 1860), (140, 0), (180, 1860), (280, 0)])
        self.assertEqual(output(result), ["SS=97 UU=0", "SS=134 UU=1", "SS=98 UU=0", "SS=134 UU=1"])


class ModeBox(unittest.TestCase, PatternAssertions):
    def test_a_wrong_answer_then_2_and_the_screen_comes_back(self):
        result = drive("keys", keys="Shift+F12 snap:box 5 snap:error 2", sound_log=True)
        box = result.dump("box")
        self.assertText(box, 19, 9, "╔══════")
        self.assertText(box, 19, 18, "║   Задайте режим  . . . . . . . . │   ║")
        self.assertTrue(box.blank(1) and box.blank(25))
        error = result.dump("error")
        self.assertText(error, 23, 10, ERROR_LINE)
        self.assertEqual(error.fg(23, 10), 15)
        self.assertText(error, 56, 18, "5")
        self.assertEqual(output(result), ["UU=1 SS=136"])
        screen = result.dump()
        self.assertIn("Управляющая -1-]     Код= -120", screen.row(1))   # mode 2 shows the key itself
        self.assertPattern(screen, range(2, 26))
        self.assertEqual(result.pitches()[:8], [250, 500, 1000, 2000] * 2)   # the error signal, twice 4 tones

    def test_in_the_50_line_mode_rows_26_to_50_stay_as_they_were(self):
        result = drive("keys50", keys="Shift+F12 snap:box 1")
        box = result.dump("box")
        self.assertEqual(box.rows, 50)
        self.assertText(box, 19, 9, "╔══════")
        self.assertPattern(box, range(26, 51))
        self.assertPattern(result.dump(), range(1, 51))


class LineEntry(unittest.TestCase, PatternAssertions):
    def test_fields(self):
        for args, keys, fields in (
                ((5, 10, 3, 80), "a b Backspace c Enter x Enter", ["[ac   ]", "[x    ]"]),
                ((5, 10, 3, 80), "Backspace Enter Enter", ["[     ]", "[     ]"]),
                ((20, 70, 3, 80), "Enter Enter", ["[" + " " * 10 + "]"] * 2),
                ((100, 1, 3, 200), "Enter Enter", ["[" + " " * 80 + "]"] * 2),     # at most 80 cells
                ((5, 10, 3, 5), "a Enter Enter", ["[]", "[]"]),                    # N below X: no cell
                ((2, 10, 3, 80), "F1 b c Enter Enter", ["[;b]", "[  ]"]),           # an extended key's code
        ):
            with self.subTest(args=args, keys=keys):
                result = drive("ws", *args, keys=keys)
                self.assertEqual(output(result), fields)

    def test_the_field_on_the_screen_and_the_warning_at_its_end(self):
        # The warning sweep starts at 800 Hz and stops at the next key, which
        # the field then reads: here in the middle of its second tone.
        result = drive("ws", 2, 10, 3, 80, keys="a b snap:full c wait:200 Backspace Enter Enter",
                       sound_log=True)
        full = result.dump("full")
        self.assertText(full, 10, 3, "ab")
        self.assertEqual(full.cursor, (12, 3))
        tones = result.tones()
        start = tones.index(next(t for t in tones if t[1] == 800))
        t0 = tones[start][0]
        self.assertEqual(tones[start + 1:start + 3], [(t0 + 160, 0), (t0 + 160, 600)])
        self.assertEqual(tones[start + 3][1], 0)
        self.assertLess(tones[start + 3][0], t0 + 280)
        self.assertEqual(output(result), ["[a ]", "[  ]"])


class QuestionLine(unittest.TestCase, PatternAssertions):
    def test_answers(self):
        for keys, answer in (("y", "Y"), ("n", "N"), ("Y", "Y"), ("7", "7"), ("x z y", "Y")):
            with self.subTest(keys=keys):
                result = drive("cmt", "Продолжить?", keys=keys)
                self.assertEqual(output(result), [f"answer={answer} text=Продолжить? cursor=7,9"])
                self.assertRow(result.dump(), 1, "Продолжить?" + keys[-1])
                self.assertEqual(result.dump().fg(1, 1), 7)

    def test_a_wrong_key_shows_the_error_line_and_asks_again(self):
        result = drive("cmt", "Продолжить?", keys="x snap:error z snap:again y")
        error = result.dump("error")
        self.assertRow(error, 1, "    ВВЕДЕННЫЙ СИМВОЛ {x} не из групп {Y,N};{y,n}.     Нажмите любую клавишу")
        self.assertEqual(error.fg(5, 1), 15)
        self.assertRow(result.dump("again"), 1, "Продолжить?")

    def test_the_default_question_leaves_the_callers_text(self):
        result = drive("cmt", "~", keys="y")
        self.assertEqual(output(result), ["answer=Y text=~ cursor=7,9"])
        self.assertRow(result.dump(), 1, "            Комментарии отсутствуют !!!y")


class EditStep(unittest.TestCase, PatternAssertions):
    def test_keys_on_a_text(self):
        # is, Md, text ("-" empty), terminated, uu, ss
        for args, keys, text in (
                ((5, 5, "ab", "t", 0, ord("c")), "", "[abc]"),
                ((5, 5, "ab", "t", 0, 8), "", "[a]"),
                ((5, 5, "ab", "t", 1, ord("K")), "", "[a]"),
                ((5, 5, "-", "t", 0, 8), "", "[]"),
                ((5, 5, "abcde", "t", 0, ord("x")), "", "[abcde]"),
                ((5, 5, "abcde", "u", 0, ord("x")), "y", "[abcde]"),    # no terminator: cut to the field
                ((3, 5, "ab", "t", 0, ord("c")), "y", "[abc]"),          # the field is narrowed to the text
                ((3, 5, "abc", "t", 0, ord("d")), "y", "[abc]"),
        ):
            with self.subTest(args=args):
                result = drive("wws", *args, keys=keys)
                self.assertStatus(result, 0)
                self.assertEqual(output(result), [text])
                self.assertText(result.dump(), 5, 10, text[1:-1].ljust(min(args[0], args[1])))

    def test_the_two_questions(self):
        for args, question in (
                ((3, 5, "ab", "t", 0, 99), "Масс.строки в программе меньше области редактирования. WWS_go  {точка 1}"),
                ((5, 5, "abcde", "u", 0, 99), "Отсутствует ограничитель строки - ' 0'. П/п WWS_go  {точка 2}")):
            with self.subTest(question=question):
                result = drive("wws", *args, keys="snap:question y")
                self.assertRow(result.dump("question"), 1, question)


class CodeExplorer(unittest.TestCase, PatternAssertions):
    def test_sum_line_codes_and_list(self):
        result = drive("kod", keys="snap:sum x a snap:code ~ snap:list y")
        self.assertText(result.dump("sum"), 11, 8, "Сумма кодов BIOS = нет данных")
        self.assertText(result.dump("sum"), 23, 11, "Клавишу нажми !!!")
        code = result.dump("code")
        self.assertText(code, 11, 11, "Код клавиши:      uu = 0       Символ = a  Дес.эквив. = 97")
        self.assertText(code, 16, 15, "Выход - '~'. Клавиша . . . ")
        listing = result.dump("list")
        self.assertText(listing, 1, 1, "-127 ")
        self.assertText(listing, 71, 5, "127 ")
        self.assertIn("26 ***", listing)
        self.assertIn("65 A", listing)
        self.assertEqual(output(result), ["result=0"])


if __name__ == "__main__":
    unittest.main()
